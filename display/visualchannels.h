#pragma once

#include <array>

class Fan;
class Temperature;
class Voltage;

namespace display {

// The twelve measurement channels of the visual display: three temperatures, four fan speeds,
// five supply voltages. The index is the row's label and lamp index.
enum class ChannelGroup { Temperature, Fan, Voltage };

struct VisualChannel {
    const char* caption;
    int rowTopTwips;
    ChannelGroup group;
    int trace;     // on the temperature-and-fan chart, or on the voltage chart
    bool optional; // 5V, 12V, 2.5V: absent on the XFC5231, XFC5243 and XFC5245
};

inline constexpr int ChannelCount = 12;
// The first fan and the first voltage channel.
inline constexpr int FirstFanChannel = 3;
inline constexpr int FirstVoltageChannel = 7;

// clang-format off
inline constexpr std::array<VisualChannel, ChannelCount> VisualChannels = {{
    {"Local",    240,  ChannelGroup::Temperature, 0, false},
    {"Remote 1", 480,  ChannelGroup::Temperature, 1, false},
    {"Remote 2", 720,  ChannelGroup::Temperature, 2, false},
    {"Fan 1 ",   960,  ChannelGroup::Fan,         3, false},
    {"Fan 2 ",   1200, ChannelGroup::Fan,         4, false},
    {"Fan 3",    1440, ChannelGroup::Fan,         5, false},
    {"Fan 4 ",   1680, ChannelGroup::Fan,         6, false},
    {"5V",       2400, ChannelGroup::Voltage,     3, true},
    {"12V",      2640, ChannelGroup::Voltage,     4, true},
    {"Vccp",     1920, ChannelGroup::Voltage,     1, false},
    {"Vcc",      2160, ChannelGroup::Voltage,     0, false},
    {"2.5V",     2880, ChannelGroup::Voltage,     2, true},
}};
// clang-format on

inline bool validChannel(int channel) {
    return channel >= 0 && channel < ChannelCount;
}

// The gauge's pointer layouts: both limits and both zones, or the low limit pointer alone.
enum class GaugeLayout { None, TwoLimit, SingleLimit };

// How the gauge shows a channel: its scale, unit, layout and pointer decimals.
struct GaugeScale {
    double minimum = 0;
    double maximum = 0;
    const char* unit = "";
    GaugeLayout layout = GaugeLayout::None;
    int decimals = 0;
};

// The temperature scale follows the coding: -64..191 with the extended range, otherwise
// -127..127 (a limit of -128 has no sign-and-magnitude code).
GaugeScale gaugeScale(int channel, bool extendedRange);

// The channel's feature object, or null when the channel is of another group.
Temperature* temperatureOf(int channel);
Fan* fanOf(int channel);
Voltage* voltageOf(int channel);

} // namespace display
