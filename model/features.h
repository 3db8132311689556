#pragma once

class Fan;
class PWM;
class Temp46;
class Temperature;

// The chip-feature objects by index, in the order every window lists them: fans 1 to 4, PWM
// outputs 1 to 3, temperature channels local, remote 1, remote 2 (the tabs, columns and gauges).
// An index outside the range gives the last object, as a window's last tab does.
namespace features {

inline constexpr int FanCount = 4;
// Fan 4 has no PWM output of its own.
inline constexpr int PwmOutputCount = 3;
inline constexpr int TemperatureChannelCount = 3;

// The windows' temperature channel indexes.
inline constexpr int Local = 0;
inline constexpr int Remote1 = 1;
inline constexpr int Remote2 = 2;

// Index 0 is Fan1.
Fan& fan(int index);
// Index 0 is PWM 1, Fan1's output.
PWM& pwm(int index);
// IntTemp, ExtTemp1, ExtTemp2.
Temperature& temperature(int channel);
// The second family's options of the channel: IntTempEx, ExtTemp1Ex, ExtTemp2Ex.
Temp46& temperatureOptions(int channel);

} // namespace features
