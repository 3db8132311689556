/*
 * Simulates fan speeds and temperatures as first-order lags: start() works out the heat that
 * explains the given state, and step() moves each value towards the point where drive, heat and
 * airflow would settle it.
 */
#include "platform/evalboard/boardphysics.h"

#include <algorithm>
#include <cmath>

namespace evalboard {

namespace {
constexpr double StillAirConductance = 1.0;
constexpr double AirflowConductance = 2.0;            // added at full speed of all three fans
constexpr double ThermalTime[3] = {20.0, 40.0, 20.0}; // seconds: remote transistors, the chip
constexpr double FanTime = 1.5;                       // seconds for a fan to follow its drive
} // namespace

double BoardPhysics::conductance() const {
    const double airflow = (m_rpm[0] + m_rpm[1] + m_rpm[2]) / (3 * MaxRpm);
    return StillAirConductance + AirflowConductance * std::clamp(airflow, 0.0, 1.0);
}

void BoardPhysics::start(const std::array<double, 3>& temperatures, const std::array<double, 3>& rpm,
                         const std::array<bool, 3>& heating) {
    m_temperature = temperatures;
    m_rpm = rpm;
    // Ambient drops to the coldest channel if that is lower, so no channel needs negative heat.
    m_ambient = std::min(m_ambient, *std::min_element(temperatures.begin(), temperatures.end()));
    const double g = conductance();
    for (int c = 0; c < 3; ++c) {
        const double heater = heating[c] ? HeaterRise * StillAirConductance : 0.0;
        // Inverts the settled formula in step(): 45 degrees at 20 ambient, with fans stopped and
        // heater off, gives 25, so the channel stays at 45.
        m_ownHeat[c] = std::max(0.0, (temperatures[c] - m_ambient) * g - heater);
    }
}

void BoardPhysics::step(double dt, const std::array<bool, 3>& heating, const std::array<double, 3>& drive) {
    for (int f = 0; f < 3; ++f) {
        const double target = drive[f] < StallDuty ? 0.0 : MaxRpm * drive[f] / 255.0;
        // The exponential form cannot overshoot, however large dt is, and two half steps equal one
        // whole step while the drive is constant.
        m_rpm[f] += (target - m_rpm[f]) * (1.0 - std::exp(-dt / FanTime));
    }
    // Holding freezes only the temperatures; the fans have already moved.
    if (m_held)
        return;
    const double g = conductance();
    for (int c = 0; c < 3; ++c) {
        const double heat = m_ownHeat[c] + (heating[c] ? HeaterRise * StillAirConductance : 0.0);
        const double settled = m_ambient + heat / g;
        m_temperature[c] += (settled - m_temperature[c]) * (1.0 - std::exp(-dt / ThermalTime[c]));
    }
}

} // namespace evalboard
