/*
 * Simulates the chip by rewriting its register file in small time steps. A step drives the fans
 * with the duties already in the registers, moves the physics, writes back the temperatures and
 * lets the fan loop choose new duties from them; it then writes voltages and tach counts and
 * latches status from those results. The register file belongs to the caller, so limits and
 * configuration changed between advances count from the next step on. Reading through read() can
 * change state, while indexing the registers directly cannot.
 */
#include "platform/evalboard/chipsimulation.h"

#include <algorithm>
#include <cmath>

namespace evalboard {

namespace {
constexpr double NominalCount = 192.0; // a supply at its nominal voltage reads three quarters of full scale
constexpr double VoltageNoise = 0.35;  // counts
constexpr double TemperatureNoise = 0.08; // degrees
constexpr double TachNoise = 0.003;       // share of the speed

bool isTachLow(uint8_t p) {
    return p >= reg::TachLow && p < reg::TachLow + 8 && (p - reg::TachLow) % 2 == 0;
}
bool isTachHigh(uint8_t p) {
    return p > reg::TachLow && p < reg::TachLow + 8 && (p - reg::TachLow) % 2 == 1;
}
} // namespace

ChipSimulation::ChipSimulation(ChipModel model, RegisterFile& regs)
    : m_layout(chipLayout(model)), m_regs(regs), m_loop(m_layout.family) {}

// Heat reaches a channel only when the microcontroller's heater bit and the matching bit of switch
// 4A are both set. Entry 1 is never heated.
std::array<bool, 3> ChipSimulation::heating(const BoardWiring& wiring) const {
    return {(wiring.micro0 & 0x01) && (wiring.switch4A & 0x01), false,
            (wiring.micro0 & 0x02) && (wiring.switch4A & 0x08)};
}

double ChipSimulation::noise(double sigma) {
    if (!m_noise)
        return 0.0;
    // A fresh distribution for each call carries no spare value over, so what follows a reseed
    // depends on the seed alone.
    std::normal_distribution<double> normal(0.0, sigma);
    return normal(m_rng);
}

void ChipSimulation::start(const BoardWiring& wiring) {
    if (m_running)
        return;
    const bool sm = signMagnitudeCoding(m_regs);
    std::array<double, 3> temps{};
    // Each channel has two quarter-degree bits, starting at bit 2: a value byte decoding to 25
    // with extra bits 3 gives 25.75.
    for (int c = 0; c < 3; ++c)
        temps[c] = decodeTemperature(m_regs[reg::TempValue + c], sm) +
                   ((m_regs[reg::ExtraRes2] >> (2 + 2 * c)) & 3) * 0.25;
    std::array<double, 3> rpm{};
    for (int f = 0; f < 3; ++f) {
        const int count = m_regs[reg::TachLow + 2 * f] | m_regs[reg::TachLow + 2 * f + 1] << 8;
        // Count and speed are reciprocal: 5400 means 1000 RPM. A count of 0 would divide by zero,
        // and 0xFFFF is what writeTachs stores for a standing fan.
        rpm[f] = (count == 0 || count == 0xFFFF) ? 0.0 : 5400000.0 / count;
        m_drive[f] = m_regs[reg::Duty + f];
    }
    m_physics.start(temps, rpm, heating(wiring));
    m_readings = temps;
    m_loop.reset(m_regs, temps);
    m_running = true;
}

void ChipSimulation::advance(double seconds, const BoardWiring& wiring) {
    start(wiring);
    // A span that is not finite, or is zero, still starts the chip but moves no time.
    if (!std::isfinite(seconds))
        return;
    // Long spans take longer steps; the model's exponential steps stay stable at any length.
    const double longest = std::max(StepSeconds, seconds / 100000.0);
    // Repeated subtraction leaves a rounding remainder; the threshold keeps it from becoming an
    // extra step. Up to 10000 seconds the steps are 0.1 s, while 1000000 seconds take steps of 10
    // s.
    while (seconds > 1e-9) {
        const double dt = std::min(seconds, longest);
        step(dt, wiring);
        seconds -= dt;
    }
}

void ChipSimulation::step(double dt, const BoardWiring& wiring) {
    m_elapsed += dt;
    // Each fan follows its output as the last control step left it; an inverted output drives
    // its fan with the complement, and the board can cut the PWM 2 drive.
    for (int out = 0; out < 3; ++out) {
        const uint8_t duty = m_regs[reg::Duty + out];
        m_drive[out] = (m_regs[reg::PwmConfig + out] & 0x10) ? 255 - duty : duty;
    }
    // Comes after the inversion, so the cut drive is 0 for an inverted output too.
    if (wiring.switch4B & 0x02)
        m_drive[1] = 0;
    m_physics.step(dt, heating(wiring), m_drive);

    writeTemperatures();
    const std::array<uint8_t, 3> duties = m_loop.run(m_regs, m_readings);
    // An output in manual mode keeps the duty last written to it.
    for (int out = 0; out < 3; ++out)
        if (!FanLoop::manual(m_regs, out))
            m_regs[reg::Duty + out] = duties[out];
    writeVoltages();
    writeTachs(wiring);

    if (m_loop.anyThermAsserted())
        m_thermSeconds += dt;
    const int counts = int(m_thermSeconds / ThermTimerStep);
    // While THERM is asserted the count is at least 1, even for a step too short to fill one: 0.01
    // s gives 0, shown as 1. One step of 0.1 s gives 4, and the register stops at 255.
    m_regs[reg::ThermTimer] = uint8_t(std::min(255, std::max(counts, m_loop.anyThermAsserted() ? 1 : 0)));
    latchStatus();
}

void ChipSimulation::writeTemperatures() {
    const bool sm = signMagnitudeCoding(m_regs);
    uint8_t extra = m_regs[reg::ExtraRes2] & 0x03;
    for (int c = 0; c < 3; ++c) {
        const double t = m_physics.temperature(c) + (m_physics.held() ? 0.0 : noise(TemperatureNoise));
        const double r = std::clamp(t, lowestTemperature(sm), highestTemperature(sm));
        // Rounds down below zero as well: -3.3 becomes -4 plus two quarters, read as -3.5.
        const double whole = std::floor(r);
        // For a tiny negative value the difference can round to exactly 1.0; without the limit, 4
        // quarters would spill into the next channel's bits.
        const int quarters = std::min(3, int((r - whole) * 4));
        m_readings[c] = whole + quarters * 0.25;
        m_regs[reg::TempValue + c] = encodeTemperature(int(whole), sm);
        extra |= uint8_t(quarters << (2 + 2 * c));
    }
    m_regs[reg::ExtraRes2] = extra;
}

void ChipSimulation::writeVoltages() {
    for (const VoltageInput& v : m_layout.voltages) {
        // 255.75 is the most that eight bits and two quarter bits can hold. A count of 191.6 is
        // stored as 191 with extra bits 2.
        const double count = std::clamp(NominalCount + noise(VoltageNoise), 0.0, 255.75);
        const double whole = std::floor(count);
        const int extra = std::min(3, int((count - whole) * 4));
        m_regs[v.value] = uint8_t(whole);
        m_regs[v.extraRegister] =
            uint8_t((m_regs[v.extraRegister] & ~(3 << v.extraShift)) | (extra << v.extraShift));
    }
}

void ChipSimulation::writeTachs(const BoardWiring& wiring) {
    for (int f = 0; f < 4; ++f) {
        uint16_t count = 0xFFFF;
        if (f < 3) {
            const double rpm = m_physics.rpm(f) * (1.0 + noise(TachNoise));
            // Below about 82.4 RPM the count would not fit 16 bits, so it stays 0xFFFF; the test
            // also keeps a standing fan from dividing by zero.
            if (rpm > 5400000.0 / 0xFFFF)
                count = uint16_t(std::clamp(std::lround(5400000.0 / rpm), 1L, 0xFFFFL));
        } else if ((m_regs[reg::Config4] & 0x03) == 0 && (wiring.switch4B & 0x80)) {
            // Pin 9 is TACH 4 and the board connects its fan circuit.
            count = Fan4Count;
        }
        m_regs[reg::TachLow + 2 * f] = uint8_t(count & 0xFF);
        m_regs[reg::TachLow + 2 * f + 1] = uint8_t(count >> 8);
    }
}

uint16_t ChipSimulation::tachCount(int fan) const {
    return uint16_t(m_regs[reg::TachLow + 2 * fan] | m_regs[reg::TachLow + 2 * fan + 1] << 8);
}

uint8_t ChipSimulation::status1Conditions() const {
    const bool sm = signMagnitudeCoding(m_regs);
    uint8_t bits = 0;
    for (int c = 0; c < 3; ++c) {
        const int t = decodeTemperature(m_regs[reg::TempValue + c], sm);
        // Limits are decoded before comparing because raw bytes do not order correctly across zero
        // in both codings. A reading equal to a limit is within it.
        if (t < decodeTemperature(m_regs[reg::TempLowLimit + 2 * c], sm) ||
            t > decodeTemperature(m_regs[reg::TempLowLimit + 2 * c + 1], sm))
            bits |= uint8_t(0x10 << c);
    }
    for (const VoltageInput& v : m_layout.voltages)
        if (v.statusRegister == reg::Status1 &&
            (m_regs[v.value] < m_regs[v.lowLimit] || m_regs[v.value] > m_regs[v.highLimit]))
            bits |= uint8_t(1 << v.statusBit);
    if (m_layout.thermStatus1Bit >= 0 && m_loop.anyThermAsserted())
        bits |= uint8_t(1 << m_layout.thermStatus1Bit);
    return bits;
}

uint8_t ChipSimulation::status2Conditions() const {
    const bool sm = signMagnitudeCoding(m_regs);
    uint8_t bits = 0;
    for (const VoltageInput& v : m_layout.voltages)
        if (v.statusRegister == reg::Status2 &&
            (m_regs[v.value] < m_regs[v.lowLimit] || m_regs[v.value] > m_regs[v.highLimit]))
            bits |= uint8_t(1 << v.statusBit);
    // Unlike the high limit in status1Conditions, reaching the THERM limit exactly already counts.
    for (int c = 0; c < 3; ++c)
        if (decodeTemperature(m_regs[reg::TempValue + c], sm) >=
            decodeTemperature(m_regs[reg::Therm + c], sm))
            bits |= 0x02; // OVT
    for (int f = 0; f < 4; ++f) {
        const int limit = m_regs[reg::TachLimitLow + 2 * f] | m_regs[reg::TachLimitLow + 2 * f + 1] << 8;
        // A larger count is a slower fan, so the limit is a minimum speed; a limit of 0xFFFF can
        // never be exceeded.
        if (tachCount(f) > limit)
            bits |= uint8_t(0x04 << f);
    }
    return bits;
}

// Bit 7 of status 1 tells whether status 2 holds any bit, so this must follow every change to
// either register here.
void ChipSimulation::updateOutOfLimit() {
    m_regs[reg::Status1] = uint8_t((m_regs[reg::Status1] & 0x7F) | (m_regs[reg::Status2] ? 0x80 : 0));
}

void ChipSimulation::latchStatus() {
    // Bits are only added, so a short excursion stays visible until its register is read.
    m_regs[reg::Status1] |= status1Conditions();
    m_regs[reg::Status2] |= status2Conditions();
    updateOutOfLimit();
}

uint8_t ChipSimulation::read(uint8_t pointer) {
    // Taken before the side effects, so the reader still gets the bits that this read clears.
    const uint8_t value = m_regs[pointer];
    if (!m_running)
        return value;
    if (pointer == reg::Status1) {
        // Cleared by the read; a condition that persists keeps its bit.
        m_regs[reg::Status1] = status1Conditions();
        updateOutOfLimit();
    } else if (pointer == reg::Status2) {
        m_regs[reg::Status2] = status2Conditions();
        updateOutOfLimit();
    } else if (pointer == reg::ThermTimer) {
        m_thermSeconds = 0.0;
        m_regs[reg::ThermTimer] = m_loop.anyThermAsserted() ? 1 : 0;
    } else if (isTachLow(pointer)) {
        // Keeps both bytes from one count if a step comes between the reads. Going from 0x14FF to
        // 0x1500, unpaired reads could give 0x15FF.
        m_latchedHigh[(pointer - reg::TachLow) / 2] = m_regs[pointer + 1];
    } else if (isTachHigh(pointer)) {
        auto& latched = m_latchedHigh[(pointer - reg::TachLow) / 2];
        if (latched) {
            const uint8_t high = *latched;
            latched.reset();
            return high;
        }
    }
    return value;
}

bool ChipSimulation::acceptsWrite(uint8_t pointer) const {
    if (m_running && pointer >= reg::Duty && pointer < reg::Duty + 3)
        return FanLoop::manual(m_regs, pointer - reg::Duty);
    return true;
}

} // namespace evalboard
