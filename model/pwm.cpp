/*
 * Reads and writes the registers of one PWM output. Duty cycles and the frequency code go straight
 * between caller and chip, while the configuration byte passes through member fields:
 * ReadPWMConfig splits it, WritePWMConfig joins it again, and a field's setter does both around
 * its one change. An output number outside 1 to 3 makes reg give 0, which the methods take as the
 * sign to transfer nothing.
 */
#include "model/pwm.h"

#include "bus/transfers.h"
#include "model/chipfacts.h"
#include "model/chipio.h"

using chipio::address;

namespace {
constexpr uint8_t DutyCycle1 = 0x30;
constexpr uint8_t MaxDutyCycle1 = 0x38;
constexpr uint8_t MinDutyCycle1 = 0x64;
constexpr uint8_t Config1 = 0x5C;
constexpr uint8_t Frequency1 = 0x5F;
} // namespace

// The outputs' registers are consecutive: output 3 has its configuration byte at 0x5C + 3 - 1 =
// 0x5E.
uint8_t PWM::reg(uint8_t output1) const {
    return m_number >= 1 && m_number <= 3 ? static_cast<uint8_t>(output1 + m_number - 1) : 0;
}

uint8_t PWM::PWMDutyCycle() {
    const uint8_t r = reg(DutyCycle1);
    return r ? chipio::read(address(), r) : 0;
}

void PWM::SetPWMDutyCycle(int duty) {
    if (const uint8_t r = reg(DutyCycle1))
        chipio::write(address(), r, duty);
}

uint8_t PWM::MaxPWMDutyCycle() {
    const uint8_t r = reg(MaxDutyCycle1);
    return r ? chipio::read(address(), r) : 0;
}

void PWM::SetMaxPWMDutyCycle(int duty) {
    if (const uint8_t r = reg(MaxDutyCycle1))
        chipio::write(address(), r, duty);
}

uint8_t PWM::MinPWMDutyCycle() {
    const uint8_t r = reg(MinDutyCycle1);
    return r ? chipio::read(address(), r) : 0;
}

void PWM::SetMinPWMDutyCycle(int duty) {
    if (const uint8_t r = reg(MinDutyCycle1))
        chipio::write(address(), r, duty);
}

bool PWM::ReadPWMConfig() {
    const uint8_t r = reg(Config1);
    if (!r)
        return false;
    // A failed read gives 0, decoded like any byte, so a get never shows an older value.
    bool failed = false;
    const uint8_t b = ReadByte(address(), r, &failed);
    // Byte 0x72 gives behaviour 3, inversion on, slow ramp-up off and timeout 2.
    m_fanSpinupTimeout = b & 0x07;
    m_slowRampUp = (b & 0x08) != 0;
    m_invertPWM = (b & 0x10) != 0;
    m_fanBehavior = (b & 0xE0) >> 5;
    return !failed;
}

void PWM::WritePWMConfig() {
    if (const uint8_t r = reg(Config1))
        chipio::write(address(), r,
                      m_fanBehavior << 5 | (m_invertPWM ? 0x10 : 0) | (m_slowRampUp ? 0x08 : 0) |
                          m_fanSpinupTimeout);
}

template <typename Change> void PWM::changeConfig(Change change) {
    // The chip's other fields are read first, so a set never undoes a change made elsewhere.
    if (!ReadPWMConfig())
        return;
    // Must follow the read, which overwrites all four fields and would undo the change.
    change();
    WritePWMConfig();
}

int PWM::FanBehavior() {
    ReadPWMConfig();
    // Without registers the read returns early and leaves the field as it was, so the result is
    // forced to 0.
    return reg(Config1) ? m_fanBehavior : 0;
}

void PWM::SetFanBehavior(int behavior) {
    if (!reg(Config1))
        return;
    chipio::checkCode(behavior, 7);
    changeConfig([&] { m_fanBehavior = behavior; });
}

bool PWM::InvertPWM() {
    ReadPWMConfig();
    return reg(Config1) && m_invertPWM;
}

void PWM::SetInvertPWM(bool invert) {
    if (reg(Config1))
        changeConfig([&] { m_invertPWM = invert; });
}

int PWM::FanSpinupTimeout() {
    ReadPWMConfig();
    return reg(Config1) ? m_fanSpinupTimeout : 0;
}

void PWM::SetFanSpinupTimeout(int timeout) {
    if (!reg(Config1))
        return;
    // Checked before the fields are joined: a timeout of 8 would land in bit 3, the slow ramp-up
    // flag.
    chipio::checkCode(timeout, 7);
    changeConfig([&] { m_fanSpinupTimeout = timeout; });
}

int PWM::Frequency() {
    const uint8_t r = reg(Frequency1);
    return r ? chipio::read(address(), r) & 0x07 : 0;
}

void PWM::SetFrequency(int code) {
    if (const uint8_t r = reg(Frequency1)) {
        chipio::checkCode(code, 7);
        // Only the low three bits may change, because bits 7:4 of this register hold a temperature
        // channel's Trange_ code.
        chipio::update(address(), r, 0x07, static_cast<uint8_t>(code));
    }
}

bool PWM::HighFreqModeEnabled() {
    const uint8_t r = reg(Frequency1);
    // A chip without the mode gives false with no transfer.
    return r && foundChipFacts().highFrequencyMode && chipio::bitSet(address(), r, 3);
}

void PWM::SetHighFreqModeEnabled(bool enabled) {
    if (const uint8_t r = reg(Frequency1); r && foundChipFacts().highFrequencyMode)
        chipio::updateBit(address(), r, 3, enabled);
}
