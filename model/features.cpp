/*
 * Turns a numeric index into the matching global model object, so that callers can loop over fans
 * or channels. An index out of range selects the last entry instead of failing: fan(-1) and fan(9)
 * both give Fan4.
 */
#include "model/features.h"

#include "model/globals.h"

namespace features {

namespace {

constexpr Fan& (*Fans[FanCount])() = {Fan1, Fan2, Fan3, Fan4};
constexpr Temperature& (*Temperatures[TemperatureChannelCount])() = {IntTemp, ExtTemp1, ExtTemp2};
constexpr Temp46& (*TemperatureOptions[TemperatureChannelCount])() = {IntTempEx, ExtTemp1Ex, ExtTemp2Ex};

// The index itself inside 0..count - 1, otherwise the last index.
int orLast(int index, int count) {
    return index >= 0 && index < count ? index : count - 1;
}

} // namespace

Fan& fan(int index) {
    return Fans[orLast(index, FanCount)]();
}

// The output count limits the index before fan() applies its own limit, so a large index ends at
// the last output.
PWM& pwm(int index) {
    return fan(orLast(index, PwmOutputCount)).PWM();
}

Temperature& temperature(int channel) {
    return Temperatures[orLast(channel, TemperatureChannelCount)]();
}

Temp46& temperatureOptions(int channel) {
    return TemperatureOptions[orLast(channel, TemperatureChannelCount)]();
}

} // namespace features
