#pragma once

#include "fancontrol/common/afccontrols.h"

namespace fancontrol {

// Puts a fan tab's Max PWM and Min PWM labels beside their lines, 100 twips above each. Two levels
// closer than a line of text would print one caption over the other: then the label of the lower
// level goes one line below the other one.
void placePwmLabels(const AfcControls& controls, int tab);

} // namespace fancontrol
