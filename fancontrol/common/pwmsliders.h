#pragma once

#include "fancontrol/common/afccontrols.h"

namespace shell {
class ChipWindow;
}

namespace fancontrol {

class AfcGraph;

// The two duty-cycle sliders of a fan tab.
enum class PwmSlider { Max, Min };

// What the Max PWM and Min PWM sliders of the first-family fan control windows do. The display
// handler moves the tab's PWM line and label and lays out the curves the value shapes; the commit
// handler, unless the window is refreshing, shows the value and writes it to the PWM output of the
// slider's own tab.
class PwmSliders {
public:
    // Which curves a PWM slider lays out again.
    enum class Curves {
        ByFanBehavior, // those of the channels that drive the visible tab's output; captions follow
        OwnTab,        // the curve of the slider's own tab; the slider's caption is left alone
        // The driving channels' curves on the one graph they share; the value shows only as the
        // slider's caption, and the Min PWM level is moved before any curve is laid out.
        SharedGraph,
    };

    PwmSliders(const AfcControls& controls, AfcGraph& graph, const shell::ChipWindow& window, Curves curves);

    // index: the fan tab, 0 to 2 for PWM 1 to 3.
    void display(PwmSlider slider, int index);
    void commit(PwmSlider slider, int index);

private:
    void displayShared(PwmSlider slider, int index);

    const AfcControls& m_controls;
    AfcGraph& m_graph;
    const shell::ChipWindow& m_window;
    Curves m_curves;
};

} // namespace fancontrol
