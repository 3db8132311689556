#pragma once

#include "fancontrol/afccontrols.h"

#include <array>
#include <functional>
#include <vector>

namespace shell {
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
// (4 steps). Each step reads, then stores what it read; a control whose read failed keeps what it
// showed. The progress counts each channel's steps from 1 again and the fan tab's on from 9.
class ChannelSliderLoad {
public:
    using Boxes = std::array<QCheckBox*, 3>;

    ChannelSliderLoad(AfcControls& controls, const Boxes& copyOpPt, const Boxes& allowPwmOff);

    // The progress maximum the load counts up to.
    static constexpr int ProgressMax = 13;

    // Steps progress (made with ProgressMax) along.
    void run(ProgressSteps& progress);

private:
    using Steps = std::vector<std::function<void()>>;

    // A step that reads a value, then sets the slider or box to it when the read did not fail.
    static std::function<void()> sliderStep(instruments::GSlider* slider, std::function<double()> read);
    static std::function<void()> boxStep(QCheckBox* box, std::function<bool()> read);
    Steps channelSteps(int c) const;
    Steps fanSteps(int f) const;
    // Runs the steps, counting on from step.
    static void runSteps(const Steps& steps, int step, ProgressSteps& progress);

    AfcControls& m_controls;
    const Boxes& m_copyOpPt;
    const Boxes& m_allowPwmOff;
};

} // namespace fancontrol
