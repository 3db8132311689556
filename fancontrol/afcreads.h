#pragma once

#include "fancontrol/afccontrols.h"

namespace shell {
class ChipWindow;
}

namespace fancontrol {

// Reads the windows share: each reads a value, then stores it into its control unless the window
// closed during the read; they give false when it did.

// A fan tab's Max PWM and Min PWM duty and its fan behaviour, in that order.
bool loadPwmLimitsAndBehavior(const AfcControls& controls, int tab, const shell::ChipWindow& window);
// A channel's Tmin, into its slider (shown, not written back).
bool loadTmin(const AfcControls& controls, int channel, const shell::ChipWindow& window);

} // namespace fancontrol
