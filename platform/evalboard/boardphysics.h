#pragma once

#include <array>

namespace evalboard {

// What happens on the board outside the chip: the temperatures of the two remote transistors
// and of the chip itself, and the speeds of the three driven fans. Each temperature settles
// towards ambient plus its heat (its own share, plus heater power when its heater is on and
// connected) divided by a conductance that the fans' airflow raises; each fan settles towards a
// speed proportional to the duty it is driven with.
class BoardPhysics {
public:
    static constexpr double MaxRpm = 5000.0;   // a fan at full duty
    static constexpr double StallDuty = 16.0;  // below this duty a fan stands still
    static constexpr double HeaterRise = 40.0; // degrees a heater adds with the fans stopped

    // Starts from these temperatures and speeds and takes them as the board's settled state.
    void start(const std::array<double, 3>& temperatures, const std::array<double, 3>& rpm,
               const std::array<bool, 3>& heating);

    // Moves time on by dt seconds. drive: effective duty 0 to 255 each fan is driven with.
    void step(double dt, const std::array<bool, 3>& heating, const std::array<double, 3>& drive);

    double temperature(int channel) const { return m_temperature[channel]; }
    void setTemperature(int channel, double degrees) { m_temperature[channel] = degrees; }
    double rpm(int fan) const { return m_rpm[fan]; }

    // Held temperatures stay where they are set.
    void setHeld(bool held) { m_held = held; }
    bool held() const { return m_held; }
    double ambient() const { return m_ambient; }
    void setAmbient(double degrees) { m_ambient = degrees; }

private:
    double conductance() const;

    std::array<double, 3> m_temperature{25, 25, 25};
    std::array<double, 3> m_rpm{};
    std::array<double, 3> m_ownHeat{};
    double m_ambient = 20.0;
    bool m_held = false;
};

} // namespace evalboard
