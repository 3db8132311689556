/*
 * Maps a slider kind and an index to the slider widget and to the model property behind it. Both
 * functions switch over the same enum, so a new kind needs a case in each. The value to write
 * comes from the caller; the slider is not read here.
 */
#include "fancontrol/common/slider46.h"

#include "fancontrol/common/afctexts.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"

namespace fancontrol {

instruments::GSlider* slider46(const AfcControls& controls, Slider46 kind, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (kind) {
    case Slider46::MaxPWM:
        return controls.MaxPWMSlider[i];
    case Slider46::MinPWM:
        return controls.MinPWMSlider[i];
    case Slider46::Tmin:
        return controls.TMINSlider[i];
    case Slider46::Therm:
        return controls.TTHERMSlider[i];
    case Slider46::Trange:
        return controls.TRangeSlider[i];
    // Thyst leaves the switch for the return below it, so that every path through the function
    // returns a slider.
    case Slider46::Thyst:
        break;
    }
    return controls.THYSTSlider[i];
}

void writeSlider46(Slider46 kind, int index, double value) {
    switch (kind) {
    case Slider46::MaxPWM:
        features::pwm(index).SetMaxPWMDutyCycle(chipio::roundHalfEven(value));
        break;
    case Slider46::MinPWM:
        features::pwm(index).SetMinPWMDutyCycle(chipio::roundHalfEven(value));
        break;
    case Slider46::Tmin:
        // The offset comes off before rounding: with an offset of 64, a slider at 100 sets 36.
        features::temperature(index).SetTmin(chipio::roundHalfEven(value - temperatureOffset()));
        break;
    case Slider46::Therm:
        // THERM is passed on as a float without rounding, unlike the other five.
        features::temperature(index).SetTHERM(static_cast<float>(value - temperatureOffset()));
        break;
    case Slider46::Trange:
        features::temperature(index).SetTrange_(chipio::roundHalfEven(value));
        break;
    case Slider46::Thyst:
        features::temperature(index).SetThyst(chipio::roundHalfEven(value));
        break;
    }
}

} // namespace fancontrol
