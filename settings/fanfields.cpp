/*
 * Turns slider values into register bytes, and pin list choices into the text and colour of a
 * state label.
 */
#include "settings/fanfields.h"

#include <algorithm>
#include <cmath>

namespace settings {

int FanFields::sliderByte(double value) {
    // NaN passes through std::clamp unchanged and has no int value, so it is caught first.
    if (std::isnan(value))
        return 0;
    // Halves round away from zero: 127.5 gives 128, while 300 gives 255 and -4 gives 0.
    return static_cast<int>(std::clamp(std::round(value), 0.0, 255.0));
}

PinState FanFields::pwm2State(int index) {
    // Any index but 0 reads as disabled, including the -1 of a list with no selection.
    if (index == 0)
        return {QStringLiteral("PWM 2 output is Enabled"), green()};
    return {QStringLiteral("PWM 2 output is Disabled"), darkRed()};
}

PinState FanFields::tach4State(int index) {
    if (index == 0)
        return {QStringLiteral("TACH4 input is enabled"), green()};
    return {QStringLiteral("TACH4 input has been disabled"), darkRed()};
}

} // namespace settings
