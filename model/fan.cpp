/*
 * Turns one fan's register contents into speeds, limits and flags, and back. The fan number and
 * register pointers must be set first: the number picks bits in shared configuration registers,
 * the pointers pick the count bytes. Speeds pass through readSpeed and CountToRpm, limits go out
 * through RpmToCount, and the bit setters use read-modify-write so that the other fans' bits
 * survive.
 */
#include "model/fan.h"

#include "model/chipio.h"

#include <cmath>

using chipio::addr;
using chipio::address;

namespace {
constexpr double TachClock = 5400000.0;
constexpr uint8_t Config1 = 0x73;
constexpr uint8_t Mask2 = 0x75;
constexpr uint8_t Config3 = 0x78;
constexpr uint8_t PulsesRegister = 0x7B;
constexpr uint8_t Config4 = 0x7D;
} // namespace

// The leading :: is needed because the accessors Acoustics() and PWM() hide the class names inside
// Fan.
Fan::Fan() : m_acoustics(std::make_unique<::Acoustics>()), m_pwm(std::make_unique<::PWM>()) {}

Fan::~Fan() = default;

// The numbers must change together, since the acoustics object chooses its register bits by its
// own copy.
void Fan::SetFanNumber(uint8_t number) {
    m_number = number;
    m_acoustics->SetFanNumber(number);
    m_pwm->SetFanNumber(number);
}

float Fan::CountToRpm(int count) {
    if (count <= 0)
        count = 1;
    return static_cast<float>(std::floor(TachClock / count));
}

// Both conversions round down, so a limit may not read back exactly: 7000 RPM becomes count 771,
// which gives 7003 RPM.
int Fan::RpmToCount(float rpm) {
    double whole = std::floor(static_cast<double>(rpm));
    if (!(whole > 0)) // also NaN
        whole = 1;
    const double count = std::floor(TachClock / whole);
    // A limit below 83 RPM takes the largest count rather than wrapping to a high speed.
    return count > 65535 ? 65535 : static_cast<int>(count);
}

// Register 0 stands for an unset pointer and ends the call without a transfer. Otherwise lowFirst
// says whether the first read is the low byte: 0x15 high and 0x18 low make 21 * 256 + 24 = 5400,
// or 1000 RPM.
float Fan::readSpeed(uint8_t first, uint8_t second, bool lowFirst) {
    if (!first || !second)
        return 0;
    const int a = chipio::read(addr(), first);
    const int b = chipio::read(addr(), second);
    return CountToRpm(lowFirst ? b * 256 + a : a * 256 + b);
}

float Fan::FanSpeed() {
    return readSpeed(m_low, m_high, true);
}

float Fan::Limit() {
    return readSpeed(m_highLimit, m_lowLimit, false);
}

void Fan::SetLimit(float rpm) {
    if (!m_lowLimit || !m_highLimit)
        return;
    const int count = RpmToCount(rpm);
    chipio::write(addr(), m_highLimit, count >> 8);
    chipio::write(addr(), m_lowLimit, count & 0xFF);
}

// The register is fixed, so it is read even for a fan without a number; only the field is missing.
uint8_t Fan::PulsesPerRev() {
    const uint8_t value = chipio::read(addr(), PulsesRegister);
    if (!valid())
        return 0;
    const int shift = 2 * (m_number - 1);
    return static_cast<uint8_t>(((value >> shift) & 0x03) + 1);
}

// The code is one less than what PulsesPerRev returns, so the getter's result must not be passed
// back unchanged. Fan 3 uses shift 4: code 1 is written as 0x10 under mask 0x30.
void Fan::SetPulsesPerRev(int code) {
    if (!valid()) {
        chipio::read(addr(), PulsesRegister);
        return;
    }
    chipio::checkCode(code, 3);
    const int shift = 2 * (m_number - 1);
    chipio::update(addr(), PulsesRegister, static_cast<uint8_t>(0x03 << shift),
                   static_cast<uint8_t>(code << shift));
}

// Fans 1 to 4 use bits 2 to 5 of the mask register.
bool Fan::MaskInterrupt() {
    return valid() && chipio::bitSet(address(), Mask2, m_number + 1);
}

void Fan::SetMaskInterrupt(bool masked) {
    if (valid())
        chipio::updateBit(address(), Mask2, m_number + 1, masked);
}

bool Fan::Enable2WireMeasurement() {
    return valid() && !chipio::bitSet(address(), Config1, m_number - 1);
}

void Fan::SetEnable2WireMeasurement(bool enabled) {
    if (valid())
        chipio::updateBit(address(), Config1, m_number - 1, !enabled);
}

// Like PulsesPerRev, a fan without a number still reads the fixed register, then has no bit in it.
bool Fan::EnableContinuousTACHMeasurement() {
    const uint8_t value = chipio::read(address(), Config3);
    return valid() && ((value >> (m_number + 3)) & 1);
}

// Fans 1 to 4 use bits 4 to 7, just above the shared fast-measurement bit 3.
void Fan::SetEnableContinuousTACHMeasurement(bool enabled) {
    if (valid())
        chipio::updateBit(address(), Config3, m_number + 3, enabled);
    else
        chipio::read(address(), Config3);
}

bool Fan::EnableFastTachMeasurements() {
    return chipio::bitSet(address(), Config3, 3);
}

void Fan::SetEnableFastTachMeasurements(bool enabled) {
    chipio::updateBit(address(), Config3, 3, enabled);
}

bool Fan::FanSpeedAt100POnTHERM() {
    return !chipio::bitSet(address(), Config4, 3);
}

void Fan::SetFanSpeedAt100POnTHERM(bool enabled) {
    chipio::updateBit(address(), Config4, 3, !enabled);
}

int Fan::InputThreshold() {
    return (chipio::read(address(), Config4) & 0x0C) >> 2;
}

void Fan::SetInputThreshold(int threshold) {
    chipio::checkCode(threshold, 3);
    chipio::update(address(), Config4, 0x0C, static_cast<uint8_t>(threshold << 2));
}
