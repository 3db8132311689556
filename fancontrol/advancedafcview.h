#pragma once

#include "fancontrol/common/afccontrols.h"

namespace fancontrol {

// Which curves, markers and lines of the advanced window's one graph show for a PWM output, by
// the output's fan behaviour. Visibility only; it never reaches the chip.
class AdvancedAfcView {
public:
    explicit AdvancedAfcView(const AfcControls& controls);

    void HideCurrentLines();
    // The lines, curves and markers of fan tab f's output, by its fan behaviour list.
    void ShowCurvesForFan(int fan);
    // "Tmin" (6) and "THERM " (7): all three channels' lines follow the box.
    void DisplayGraphCHK_Click(int index);

private:
    const AfcControls& m_controls;
};

} // namespace fancontrol
