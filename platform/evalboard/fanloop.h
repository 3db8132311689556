#pragma once

#include "platform/evalboard/chiplayout.h"

#include <array>
#include <cstdint>

namespace evalboard {

// The chip's automatic fan control: from the three measured temperatures and the control
// registers it gives the duty of each PWM output, with the transfer curve of the chip's family,
// the THERM override and the switch-off hysteresis below Tmin. Dynamic Tmin is not run.
class FanLoop {
public:
    explicit FanLoop(Family family) : m_family(family) {}

    // Takes the starting states from the temperatures, as a chip that has just measured them.
    void reset(const RegisterFile& regs, const std::array<double, 3>& temperatures);

    // One control step. Manual outputs (code 7) keep the duty that their register holds.
    std::array<uint8_t, 3> run(const RegisterFile& regs, const std::array<double, 3>& temperatures);

    bool thermAsserted(int channel) const { return m_therm[channel]; }
    bool anyThermAsserted() const { return m_therm[0] || m_therm[1] || m_therm[2]; }

    static int behaviour(const RegisterFile& regs, int output) { return regs[reg::PwmConfig + output] >> 5; }
    static bool manual(const RegisterFile& regs, int output) { return behaviour(regs, output) == 7; }

private:
    uint8_t channelDuty(const RegisterFile& regs, int output, int channel, double t) const;
    void updateStates(const RegisterFile& regs, const std::array<double, 3>& temperatures);

    Family m_family;
    std::array<bool, 3> m_therm{};                      // per channel: THERM asserted
    std::array<std::array<bool, 3>, 3> m_switchedOff{}; // per output and channel: below Tmin - Thyst
};

// The channel's settings as the chip decodes them.
struct ChannelSettings {
    double tmin;
    double therm;
    double trange;
    int thyst;
};
ChannelSettings channelSettings(const RegisterFile& regs, int channel);

} // namespace evalboard
