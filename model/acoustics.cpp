/*
 * Maps one output's acoustic settings onto bits of two shared registers. The output number, set
 * beforehand, chooses the bits through the Rampup table or by offset, and setters change only
 * their own field so that the other outputs keep theirs.
 */
#include "model/acoustics.h"

#include "model/chipio.h"

using chipio::address;

namespace {
constexpr uint8_t Enhance1 = 0x62;
constexpr uint8_t Enhance2 = 0x63;

struct Place {
    uint8_t reg;
    int shift;
};
// Where each output keeps its ramp-up enable bit and, below it, its 3-bit ramp rate code.
constexpr Place Rampup[3] = {{Enhance1, 0}, {Enhance2, 4}, {Enhance2, 0}};
} // namespace

// The bit is stored inverted; output 1 uses bit 5 and output 3 bit 7.
bool Acoustics::EnableTmin_HystBelow() {
    return valid() && !chipio::bitSet(address(), Enhance1, 4 + m_number);
}

void Acoustics::SetEnableTmin_HystBelow(bool enabled) {
    if (valid())
        chipio::updateBit(address(), Enhance1, 4 + m_number, !enabled);
}

bool Acoustics::SyncFanSpeedMeasurements() {
    return chipio::bitSet(address(), Enhance1, 4);
}

void Acoustics::SetSyncFanSpeedMeasurements(bool enabled) {
    chipio::updateBit(address(), Enhance1, 4, enabled);
}

bool Acoustics::EnablePWMRampup() {
    if (!valid())
        return false;
    const Place& p = Rampup[m_number - 1];
    return chipio::bitSet(address(), p.reg, p.shift + 3);
}

void Acoustics::SetEnablePWMRampup(bool enabled) {
    if (!valid())
        return;
    const Place& p = Rampup[m_number - 1];
    chipio::updateBit(address(), p.reg, p.shift + 3, enabled);
}

int Acoustics::PWMRampup() {
    if (!valid())
        return 0;
    const Place& p = Rampup[m_number - 1];
    return (chipio::read(address(), p.reg) >> p.shift) & 0x07;
}

// Output 2 with code 5 updates register 0x63 with mask 0x70 and bits 0x50. An invalid output
// returns before the code is checked, so even code 9 raises nothing there.
void Acoustics::SetPWMRampup(int code) {
    if (!valid())
        return;
    chipio::checkCode(code, 7);
    const Place& p = Rampup[m_number - 1];
    chipio::update(address(), p.reg, static_cast<uint8_t>(0x07 << p.shift),
                   static_cast<uint8_t>(code << p.shift));
}
