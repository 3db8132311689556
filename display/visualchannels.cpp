/*
 * Turns a channel number into what a gauge or its caller needs: the scale to draw, or the feature
 * object behind the channel. Both paths check the number before they index VisualChannels, so an
 * invalid channel gives an empty GaugeScale or a null pointer.
 */
#include "display/visualchannels.h"

#include "model/features.h"
#include "model/globals.h"

namespace display {

GaugeScale gaugeScale(int channel, bool extendedRange) {
    if (!validChannel(channel))
        return {};
    switch (VisualChannels[static_cast<size_t>(channel)].group) {
    case ChannelGroup::Temperature:
        return extendedRange ? GaugeScale{-64, 191, " C", GaugeLayout::TwoLimit, 0}
                             : GaugeScale{-127, 127, " C", GaugeLayout::TwoLimit, 0};
    case ChannelGroup::Fan:
        return {0, 14000, " RPM", GaugeLayout::SingleLimit, 0};
    case ChannelGroup::Voltage:
        break;
    }
    // The voltage bounds are the window's own constants, not the inputs' volts per count.
    switch (channel) {
    case 7:
        return {0.026, 6.6634, " V", GaugeLayout::TwoLimit, 3};
    case 8:
        return {0.0625, 15.9843, " V", GaugeLayout::TwoLimit, 3};
    case 9:
        // The top is 255 steps of the lower bound: 0.0146 * 255 = 3.723 V.
        return {0.0146, 0.0146 * 255, " V", GaugeLayout::TwoLimit, 3};
    case 10:
        return {0.0214, 0.0214 * 255, " V", GaugeLayout::TwoLimit, 3};
    default:
        // Channel 11 is the one that ends up here.
        return {0.013, 3.3267, " V", GaugeLayout::TwoLimit, 3};
    }
}

namespace {
bool ofGroup(int channel, ChannelGroup group) {
    return validChannel(channel) && VisualChannels[static_cast<size_t>(channel)].group == group;
}

// The voltage channels' inputs, from FirstVoltageChannel on.
constexpr Voltage& (*VoltageInputs[])() = {V5, V12, Vccp, Vcc, V25};
} // namespace

Temperature* temperatureOf(int channel) {
    return ofGroup(channel, ChannelGroup::Temperature) ? &features::temperature(channel) : nullptr;
}

Fan* fanOf(int channel) {
    // Fans count from 0: channel 5 is fan 5 - 3 = 2.
    return ofGroup(channel, ChannelGroup::Fan) ? &features::fan(channel - FirstFanChannel) : nullptr;
}

Voltage* voltageOf(int channel) {
    // The array order must follow the channel order: channel 9 takes element 2, Vccp.
    return ofGroup(channel, ChannelGroup::Voltage) ? &VoltageInputs[channel - FirstVoltageChannel]()
                                                   : nullptr;
}

} // namespace display
