#pragma once

#include "fancontrol/afccontrols.h"

namespace fancontrol {

// Reads the windows share: each reads a value, then stores it into its control; a control whose
// read failed keeps what it showed.

// A fan tab's Max PWM and Min PWM duty and its fan behaviour, in that order.
void loadPwmLimitsAndBehavior(const AfcControls& controls, int tab);
// A channel's Tmin, into its slider (shown, not written back).
void loadTmin(const AfcControls& controls, int channel);

} // namespace fancontrol
