#pragma once

#include <QString>
#include <array>
#include <span>

namespace fancontrol {

// Temperature sliders hold degrees plus this offset: 64 while the chip codes temperatures with
// an offset (-64..191), 127 while it codes them as sign and magnitude (-127..127).
int temperatureOffset();
// The coldest and hottest temperature the coding in force can hold.
int lowestTemperature();
int highestTemperature();

// A number in its shortest decimal form as a single-precision value, e.g. "6.67", "40", "-23".
QString shortestNumber(double value);
// The same with one blank in front when it is 0 or more, e.g. " 25", "-3".
QString withLeadingBlank(double value);
// The signed text of a value: as withLeadingBlank, but a value between -1 and 1 has no zero
// before its decimal point, e.g. " .25", "-.75", " 0", " 25.5".
QString signedText(double value);

// "Tmin (40C)": the prefix, the temperature, "C)".
QString temperatureCaption(const QString& prefix, double degrees);
// "Trange: 6.67C, Thyst: 4C".
QString trangeHystCaption(float rangeDegrees, double hysteresis);
// "Max PWM:78% 0xC8": the prefix, the percentage rounded down, "% 0x", the byte in hexadecimal.
QString pwmValueText(const QString& prefix, double value);
// "PWM 3 Duty Cycle: 50%" for output 3 and duty byte 128.
QString dutyCycleText(int output, int duty);
// "IntTemp:  25C": the channel's prefix, the temperature with a leading blank, "C".
QString currentTemperatureText(const QString& prefix, int degrees);

// The readings' prefixes of the temperature channels: "Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: ".
extern const std::array<const char*, 3> ReadingPrefix;

// The eight fan behaviours of a PWM output, by their 3-bit code.
extern const std::array<const char*, 8> FanBehaviorTexts;
// The temperature channels that drive an output of this fan behaviour, in the order their curves
// are laid out; none for the full-speed, disabled and manual codes and for no choice (-1).
std::span<const int> drivingChannels(int behavior);

} // namespace fancontrol
