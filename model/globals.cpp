/*
 * Owns the chip-feature objects and the few values that the temperature channels share, all in one
 * struct with a single instance. Each object accessor hands its slot to lazy, which builds the
 * object on the first call and returns the same one afterwards. The shared values are read through
 * free functions and written through those in modelstate.
 */
#include "model/globals.h"

#include "model/sharedstate.h"

#include <memory>

namespace {

struct ModelState {
    std::unique_ptr<Fan> fans[4];
    // Slots run remote 1, local, remote 2, as in extraRes, while tempsEx starts with local, so an
    // index for one does not fit the other.
    std::unique_ptr<Temperature> temps[3];
    std::unique_ptr<Voltage> voltages[5];
    std::unique_ptr<Temp46> tempsEx[3];
    std::unique_ptr<Interrupt> interrupt;
    bool extendedTempRange = false;
    double extraRes[3] = {0, 0, 0};
};

ModelState& state() {
    static ModelState s;
    return s;
}

template <typename T> T& lazy(std::unique_ptr<T>& slot) {
    if (!slot)
        slot = std::make_unique<T>();
    return *slot;
}

} // namespace

Fan& Fan1() {
    return lazy(state().fans[0]);
}
Fan& Fan2() {
    return lazy(state().fans[1]);
}
Fan& Fan3() {
    return lazy(state().fans[2]);
}
Fan& Fan4() {
    return lazy(state().fans[3]);
}
Temperature& ExtTemp1() {
    return lazy(state().temps[0]);
}
Temperature& IntTemp() {
    return lazy(state().temps[1]);
}
Temperature& ExtTemp2() {
    return lazy(state().temps[2]);
}
Voltage& Vcc() {
    return lazy(state().voltages[0]);
}
Voltage& Vccp() {
    return lazy(state().voltages[1]);
}
Voltage& V25() {
    return lazy(state().voltages[2]);
}
Voltage& V5() {
    return lazy(state().voltages[3]);
}
Voltage& V12() {
    return lazy(state().voltages[4]);
}
Temp46& IntTempEx() {
    return lazy(state().tempsEx[0]);
}
Temp46& ExtTemp1Ex() {
    return lazy(state().tempsEx[1]);
}
Temp46& ExtTemp2Ex() {
    return lazy(state().tempsEx[2]);
}
Interrupt& InterruptStatus() {
    return lazy(state().interrupt);
}

bool ExtendedTempRange() {
    return state().extendedTempRange;
}
double ExtraResRemote1() {
    return state().extraRes[0];
}
double ExtraResLocal() {
    return state().extraRes[1];
}
double ExtraResRemote2() {
    return state().extraRes[2];
}

// Moves a fresh state over the old one, which deletes the objects; the next accessor call builds a
// new one whose register numbers must be set again.
void resetModelState() {
    state() = ModelState{};
}

namespace modelstate {

void setExtendedTempRange(bool extended) {
    state().extendedTempRange = extended;
}

void setExtraRes(double remote1, double local, double remote2) {
    state().extraRes[0] = remote1;
    state().extraRes[1] = local;
    state().extraRes[2] = remote2;
}

} // namespace modelstate
