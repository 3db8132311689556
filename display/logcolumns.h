#pragma once

#include <array>
#include <vector>

namespace display {

// One column of the log: its check box's caption and frame, and its name in the header line.
struct LogColumn {
    const char* caption;
    const char* frame;
    const char* header;
};

inline constexpr int LogColumnCount = 22;

// clang-format off
inline constexpr std::array<LogColumn, LogColumnCount> LogColumns = {{
    {"Internal Temperature",      "Temperature", "IntTemp.ValueTemp"},
    {"Remote Temperature 1",      "Temperature", "ExtTemp1.ValueTemp"},
    {"Remote Temperature 2",      "Temperature", "ExtTemp2.ValueTemp"},
    {"PWM 1",                     "Fans",        "Fan1.pwm.pwmdutycycle"},
    {"PWM 2",                     "Fans",        "Fan2.pwm.pwmdutycycle"},
    {"PWM 3",                     "Fans",        "Fan3.pwm.pwmdutycycle"},
    {"Tach 1",                    "Fans",        "Fan1.FanSpeed"},
    {"Tach 2",                    "Fans",        "Fan2.FanSpeed"},
    {"Tach 3",                    "Fans",        "Fan3.FanSpeed"},
    {"Tach 4",                    "Fans",        "Fan4.FanSpeed"},
    {"Tmin Local",                "Temperature", "Tmin Local"},
    {"Tmin Remote 1",             "Temperature", "Tmin Remote1"},
    {"Tmin Remote 2",             "Temperature", "Tmin Remote 2"},
    {"Operating Point Local",     "Temperature", "Operating Point Local"},
    {"Operating Point Remote  1", "Temperature", "Operating Point Remote 1"},
    {"Operating Point Remote 2",  "Temperature", "Operating Point Remote 2"},
    {"Vccp",                      "Voltage",     "Vccp.Value"},
    {"Vcc",                       "Voltage",     "Vcc.Value"},
    {"5V",                        "Voltage",     "V5.Value"},
    {"12V",                       "Voltage",     "V12.Value"},
    {"2.5V",                      "Voltage",     "V25.Value"},
    {"Status Registers",          "Other",       "Status Reg 1&2"},
}};
// clang-format on

// The columns the identified chip model logs, in ascending order; a column outside the set is
// never written, checked or not.
std::vector<int> logColumnSet();
// Whether column k's check box is shown for the identified chip model.
bool logBoxShown(int column);

} // namespace display
