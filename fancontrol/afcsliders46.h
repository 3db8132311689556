#pragma once

#include "fancontrol/common/slider46.h"

#include <functional>

namespace shell {
class ChipWindow;
}

namespace fancontrol {

class GraphGeometry;

// What the sliders of the second family's basic fan control window do. The display handler
// places the slider's marker and label on its tab's graph and lays out that tab's curve; the
// commit handler, unless the window is refreshing, shows the value and writes it to the output
// (PWM 1..3) or channel (local, remote 1, remote 2) of the slider's own tab.
class AfcSliders46 {
public:
    AfcSliders46(const AfcControls& controls, const GraphGeometry& geometry, const shell::ChipWindow& window,
                 std::function<void(int)> drawTransferCurve);

    // index: the slider's element and tab, 0..2; others are ignored.
    void display(Slider46 slider, int index);
    void commit(Slider46 slider, int index);

    instruments::GSlider* slider(Slider46 slider, int index) const {
        return slider46(m_controls, slider, index);
    }

private:
    void showTrangeHyst(int t);

    const AfcControls& m_controls;
    const GraphGeometry& m_geometry;
    const shell::ChipWindow& m_window;
    std::function<void(int)> m_draw;
};

} // namespace fancontrol
