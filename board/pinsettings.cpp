/*
 * Works out, without touching the chip, which register bits a control owns, which pin 9 controls
 * show and which U3 switches follow the pin 9 entry.
 */
#include "board/pinsettings.h"

namespace board {

RegisterField thermDirectionField(int channel, bool inConfig5) {
    if (inConfig5) {
        // Channel 1 gets bit 5, mask 0x20. The index is not checked, so callers must pass 0 to 2.
        constexpr int Bits[3] = {6, 5, 7};
        const int bit = Bits[channel];
        return {0x7C, static_cast<uint8_t>(1u << bit), bit};
    }
    constexpr uint8_t Registers[3] = {0x60, 0x5F, 0x61};
    return {Registers[channel], 0x08, 3};
}

RegisterField thermOutputField(int box) {
    const int bit = 5 + box;
    return {0x7C, static_cast<uint8_t>(1u << bit), bit};
}

Pin9Display pin9Display(BoardWindowKind window, int tachIndex, int therm5vIndex, int gpioDirIndex) {
    Pin9Display d;
    const bool first = window == BoardWindowKind::First;
    if (tachIndex == Therm) {
        d.therm5v = first;
        d.line9[2] = d.line9[5] = true;
        d.line9[1] = first;
        d.thermDirection = first && therm5vIndex == 1;
    } else if (tachIndex == Gpio) {
        d.gpioDir = true;
        d.gpioPol = gpioDirIndex == 1;
        d.line9[1] = d.line9[2] = d.line9[5] = true;
        d.line9[3] = d.line9[4] = d.gpioPol;
    }
    return d;
}

TachSwitches tachSwitches(int tachIndex) {
    if (tachIndex == Tach4)
        return {true, true, false};
    if (tachIndex == Therm)
        return {true, false, true};
    // The default has set false, which tells the caller to leave U3 alone.
    return {};
}

} // namespace board
