#pragma once

#include "fancontrol/common/afccontrols.h"
#include "fancontrol/common/pwmsliders.h"
#include "fancontrol/common/temperaturesliders.h"

namespace shell {
class ChipWindow;
}

namespace fancontrol {

// What the nine slider arrays of the Dynamic Tmin window do. Only Min PWM shows its value (as its
// caption); the others show nothing. A commit, unless the window is refreshing, writes the slider's
// value with one property write: a temperature slider to the channel of its own index, clamped to
// what the coding in force holds, a PWM slider to the output of its own index (PWM index + 1).
class DynamicTminSliders {
public:
    DynamicTminSliders(const AfcControls& controls, const shell::ChipWindow& window);

    // index: the channel (0 local, 1 remote 1, 2 remote 2) or fan tab (0..2); others do nothing.
    void display(TempSlider slider, int index);
    void display(PwmSlider slider, int index);
    void commit(TempSlider slider, int index);
    void commit(PwmSlider slider, int index);

private:
    const AfcControls& m_controls;
    const shell::ChipWindow& m_window;
};

} // namespace fancontrol
