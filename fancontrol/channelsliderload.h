#pragma once

#include "fancontrol/afccontrols.h"

#include <array>
#include <functional>
#include <vector>

namespace shell {
class ChipWindow;
class ProgressSteps;
}

namespace instruments {
class GSlider;
}

namespace fancontrol {

using shell::ProgressSteps;

// Reads the first family's automatic fan control settings into a window's controls: per channel
// the dynamic Tmin box, the five temperature sliders, Trange, hysteresis and the copy-to-operating-
// point box (9 steps each), then the shown fan tab's duty limits, fan behaviour and switch-off box
// (4 steps). Each step reads, then stores unless the window closed meanwhile; the progress counts
// each channel's steps from 1 again and the fan tab's on from 9, and the load stops as soon as the
// window is closing.
class ChannelSliderLoad {
public:
    using Boxes = std::array<QCheckBox*, 3>;

    ChannelSliderLoad(AfcControls& controls, const Boxes& copyOpPt, const Boxes& allowPwmOff,
                      const shell::ChipWindow& window);

    // The progress maximum the load counts up to.
    static constexpr int ProgressMax = 13;

    // Steps progress (made with ProgressMax) along; gives true when every step ran, false when the
    // window closed on the way.
    bool run(ProgressSteps& progress);

private:
    using Steps = std::vector<std::function<void()>>;

    // A step that reads a value, then sets the slider or box to it unless the window closed.
    std::function<void()> sliderStep(instruments::GSlider* slider, std::function<double()> read) const;
    std::function<void()> boxStep(QCheckBox* box, std::function<bool()> read) const;
    Steps channelSteps(int c) const;
    Steps fanSteps(int f) const;
    // Runs the steps, counting on from step; false when the window closed on the way.
    bool runSteps(const Steps& steps, int step, ProgressSteps& progress) const;

    AfcControls& m_controls;
    const Boxes& m_copyOpPt;
    const Boxes& m_allowPwmOff;
    const shell::ChipWindow& m_window;
};

} // namespace fancontrol
