/*
 * Turns three temperatures and the register file into three PWM duties. Each step first moves the
 * latched THERM and switch-off states, then computes each output's duty from the channels that its
 * behaviour code selects. Those latches are the only thing kept between steps; limits and curve
 * settings are decoded from the registers again each time, so a register write counts from the
 * next step. The latches should be given their starting values by reset before the first step.
 */
#include "platform/evalboard/fanloop.h"

#include <algorithm>
#include <cmath>

namespace evalboard {

// Trange uses only the high nibble of its register. Hysteresis is packed in nibbles: 0x42 in
// Hyst12 gives channel 0 four degrees and channel 1 two.
ChannelSettings channelSettings(const RegisterFile& regs, int channel) {
    const bool sm = signMagnitudeCoding(regs);
    ChannelSettings s;
    s.tmin = decodeTemperature(regs[reg::Tmin + channel], sm);
    s.therm = decodeTemperature(regs[reg::Therm + channel], sm);
    s.trange = trangeDegrees(regs[reg::Trange + channel] >> 4);
    switch (channel) {
    case 0:
        s.thyst = regs[reg::Hyst12] >> 4;
        break;
    case 1:
        s.thyst = regs[reg::Hyst12] & 0x0F;
        break;
    default:
        s.thyst = regs[reg::Hyst3] >> 4;
        break;
    }
    return s;
}

void FanLoop::reset(const RegisterFile& regs, const std::array<double, 3>& temperatures) {
    for (int c = 0; c < 3; ++c) {
        const ChannelSettings s = channelSettings(regs, c);
        // Hysteresis plays no part here: a channel starting between its release point and its
        // limit starts released.
        m_therm[c] = temperatures[c] >= s.therm;
        for (int out = 0; out < 3; ++out)
            m_switchedOff[out][c] = temperatures[c] < s.tmin;
    }
}

void FanLoop::updateStates(const RegisterFile& regs, const std::array<double, 3>& temperatures) {
    for (int c = 0; c < 3; ++c) {
        const ChannelSettings s = channelSettings(regs, c);
        const double t = temperatures[c];
        // THERM asserts at its limit and releases Thyst below it.
        if (!m_therm[c] && t >= s.therm)
            m_therm[c] = true;
        else if (m_therm[c] && t < s.therm && t <= s.therm - s.thyst)
            m_therm[c] = false;
        // Below Tmin an output switches off under Tmin - Thyst and on again at Tmin.
        for (int out = 0; out < 3; ++out) {
            bool& off = m_switchedOff[out][c];
            if (!off && t < s.tmin - s.thyst)
                off = true;
            else if (off && t >= s.tmin)
                off = false;
        }
    }
}

uint8_t FanLoop::channelDuty(const RegisterFile& regs, int output, int channel, double t) const {
    const ChannelSettings s = channelSettings(regs, channel);
    const double minDuty = regs[reg::MinDuty + output];
    const double maxDuty = regs[reg::MaxDuty + output];
    // THERM comes before the curve and the switch-off state, so an asserted channel cannot yield 0
    // through the Tmin branch.
    if (m_therm[channel]) {
        if (m_family == Family::Second && !(regs[reg::Config4] & 0x08))
            return 255;
        return uint8_t(maxDuty);
    }
    // Between Tmin - Thyst and Tmin the latch decides. With Tmin 50 and Thyst 4, a cooling output
    // keeps Min PWM at 47, while one that went off at 45 stays at 0 until 50.
    if (t < s.tmin) {
        const bool holdMin = regs[reg::Acoustics1] & (0x20 << output);
        return (holdMin || !m_switchedOff[output][channel]) ? uint8_t(minDuty) : 0;
    }
    // First family: 160 steps over Trange; second: from Min PWM to full duty over Trange.
    const double slope = m_family == Family::First ? 160.0 / s.trange : (255.0 - minDuty) / s.trange;
    // First family, Min PWM 128, Trange 32: the slope is 5 per degree, so 10 degrees above Tmin
    // give 178.
    const double duty = std::min(minDuty + slope * (t - s.tmin), maxDuty);
    return uint8_t(std::clamp(std::nearbyint(duty), 0.0, 255.0));
}

std::array<uint8_t, 3> FanLoop::run(const RegisterFile& regs, const std::array<double, 3>& temperatures) {
    // Must come first, since channelDuty only reads the latches.
    updateStates(regs, temperatures);
    std::array<uint8_t, 3> duties{};
    for (int out = 0; out < 3; ++out) {
        const auto duty = [&](int c) { return channelDuty(regs, out, c, temperatures[c]); };
        switch (behaviour(regs, out)) {
        case 0:
        case 1:
        case 2:
            duties[out] = duty(behaviour(regs, out));
            break;
        case 3:
            duties[out] = 255;
            break;
        case 4:
            duties[out] = 0;
            break;
        case 5: // the faster of local and remote 2
            duties[out] = std::max(duty(1), duty(2));
            break;
        case 6: // the fastest of all three channels
            duties[out] = std::max({duty(0), duty(1), duty(2)});
            break;
        default: // manual: the register is the duty
            duties[out] = regs[reg::Duty + out];
            break;
        }
    }
    return duties;
}

} // namespace evalboard
