#pragma once

#include "fancontrol/common/afccontrols.h"

namespace fancontrol {

// The six slider arrays of the second family's fan control windows: two per PWM output, four per
// temperature channel.
enum class Slider46 { MaxPWM, MinPWM, Tmin, Therm, Trange, Thyst };

// Element index of a slider array.
instruments::GSlider* slider46(const AfcControls& controls, Slider46 kind, int index);
// Writes a slider's value with one property write: a PWM slider's to PWM output index + 1, a
// temperature slider's to channel index (the temperatures less the temperature offset).
void writeSlider46(Slider46 kind, int index, double value);

} // namespace fancontrol
