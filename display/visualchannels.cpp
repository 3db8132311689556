#include "display/visualchannels.h"

#include "bus/chipstate.h"
#include "model/globals.h"

namespace display {

bool lacksExtraVoltages() {
    return Chip().Is5231() || Chip().Is5243() || Chip().Is5245();
}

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
        return {0.0146, 0.0146 * 255, " V", GaugeLayout::TwoLimit, 3};
    case 10:
        return {0.0214, 0.0214 * 255, " V", GaugeLayout::TwoLimit, 3};
    default:
        return {0.013, 3.3267, " V", GaugeLayout::TwoLimit, 3};
    }
}

Temperature* temperatureOf(int channel) {
    switch (channel) {
    case 0:
        return &IntTemp();
    case 1:
        return &ExtTemp1();
    case 2:
        return &ExtTemp2();
    default:
        return nullptr;
    }
}

Fan* fanOf(int channel) {
    switch (channel) {
    case 3:
        return &Fan1();
    case 4:
        return &Fan2();
    case 5:
        return &Fan3();
    case 6:
        return &Fan4();
    default:
        return nullptr;
    }
}

Voltage* voltageOf(int channel) {
    switch (channel) {
    case 7:
        return &V5();
    case 8:
        return &V12();
    case 9:
        return &Vccp();
    case 10:
        return &Vcc();
    case 11:
        return &V25();
    default:
        return nullptr;
    }
}

} // namespace display
