#include "model/temp46.h"

#include "model/chipio.h"

using chipio::address;

namespace {
constexpr uint8_t Config1 = 0x73;
constexpr uint8_t Config3 = 0x78;
constexpr uint8_t Config5 = 0x7C;
constexpr uint8_t PWMConfig1 = 0x5C;

struct Place {
    uint8_t reg;
    int shift;
};
// The smoothing enable bit of each channel, with its 3-bit ramp time code below it.
constexpr Place Ramp[3] = {{0x62, 0}, {0x63, 4}, {0x63, 0}};
} // namespace

bool Temp46::THERMTempLimitEnabled() {
    return valid() && chipio::bitSet(address(), Config5, 4 + m_number);
}

// Runs the other way on its set side: True clears the channel's bit (the board window passes
// True for a THERM output box that is not ticked).
void Temp46::SetTHERMTempLimitEnabled(bool enabled) {
    if (valid())
        chipio::updateBit(address(), Config5, 4 + m_number, !enabled);
}

void Temp46::SetTHERMTimerEnabled(bool enabled) {
    chipio::updateBit(address(), Config3, 1, enabled);
}

bool Temp46::SlowBit() {
    return valid() && chipio::bitSet(address(), static_cast<uint8_t>(PWMConfig1 + m_number - 1), 3);
}

void Temp46::SetSlowBit(bool slow) {
    if (valid())
        chipio::updateBit(address(), static_cast<uint8_t>(PWMConfig1 + m_number - 1), 3, slow);
}

bool Temp46::AveragingOn() {
    return chipio::bitSet(address(), Config1, 4);
}

void Temp46::SetAveragingOn(bool on) {
    chipio::updateBit(address(), Config1, 4, on);
}

bool Temp46::EnableSlowTempRamp() {
    if (!valid())
        return false;
    const Place& p = Ramp[m_number - 1];
    return chipio::bitSet(address(), p.reg, p.shift + 3);
}

void Temp46::SetEnableSlowTempRamp(bool enabled) {
    if (!valid())
        return;
    const Place& p = Ramp[m_number - 1];
    chipio::updateBit(address(), p.reg, p.shift + 3, enabled);
}

int Temp46::TempRampupTime() {
    if (!valid())
        return 0;
    const Place& p = Ramp[m_number - 1];
    return (chipio::read(address(), p.reg) >> p.shift) & 0x07;
}

void Temp46::SetTempRampupTime(int code) {
    if (!valid())
        return;
    chipio::checkCode(code, 7);
    const Place& p = Ramp[m_number - 1];
    chipio::update(address(), p.reg, static_cast<uint8_t>(0x07 << p.shift),
                   static_cast<uint8_t>(code << p.shift));
}
