/*
 * Loads the settings of the three temperature channels, then those of the fan tab in view, into
 * the window's controls, and moves a progress display on after each read. channelSteps() and
 * fanSteps() only build lists of closures; nothing is read until runSteps() calls them in list
 * order. A failed read leaves its control as it was, and still counts as a step.
 */
#include "fancontrol/channelsliderload.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/tabcontrol.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/progresssteps.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QComboBox>

namespace fancontrol {

namespace {

// Must equal the number of entries channelSteps() returns, since the fan tab's four steps count on
// from it, as 10 to 13.
constexpr int ChannelSteps = 9;

} // namespace

ChannelSliderLoad::ChannelSliderLoad(AfcControls& controls, const Boxes& copyOpPt, const Boxes& allowPwmOff)
    : m_controls(controls), m_copyOpPt(copyOpPt), m_allowPwmOff(allowPwmOff) {}

void ChannelSliderLoad::run(ProgressSteps& progress) {
    // Every channel counts the same nine steps again; the fan tab's follow on from the ninth.
    for (int c = 0; c < 3; ++c)
        runSteps(channelSteps(c), 0, progress);
    // With a tab outside 0 to 2 the fan steps are skipped and the count ends at nine.
    const int f = m_controls.FanTab->Tab();
    if (f >= 0 && f <= 2)
        runSteps(fanSteps(f), ChannelSteps, progress);
}

// step is the number already done, raised before it is reported: starting from 0, the first read
// reports 1.
void ChannelSliderLoad::runSteps(const Steps& steps, int step, ProgressSteps& progress) {
    for (const auto& read : steps) {
        read();
        progress.setValue(++step);
    }
}

// The closure runs after this call has returned, so it keeps its own copy of read; the slider is
// held by pointer and must still exist then.
std::function<void()> ChannelSliderLoad::sliderStep(instruments::GSlider* slider,
                                                    std::function<double()> read) {
    return [slider, read] {
        if (const auto v = shell::readOrNone(read))
            slider->setValue(*v);
    };
}

std::function<void()> ChannelSliderLoad::boxStep(QCheckBox* box, std::function<bool()> read) {
    return [box, read] {
        if (const auto on = shell::readOrNone(read))
            box->setChecked(*on);
    };
}

ChannelSliderLoad::Steps ChannelSliderLoad::channelSteps(int c) const {
    const AfcControls& k = m_controls;
    const auto u = static_cast<std::size_t>(c);
    Temperature* C = &temperatureChannel(c);
    // Shifts a temperature into the slider's units. Trange_() and Thyst() are stored as read,
    // without the offset.
    const auto temperature = [](double t) { return t + temperatureOffset(); };
    return {
        boxStep(k.EnableDynamicTminCHK[u], [C] { return C->DynamicTminEnabled(); }),
        sliderStep(k.MaxTempLimitSlider[u], [C, temperature] { return temperature(C->HighLimitTemp()); }),
        sliderStep(k.MinTempLimitSlider[u], [C, temperature] { return temperature(C->LowLimitTemp()); }),
        sliderStep(k.OpPointSlider[u], [C, temperature] { return temperature(C->OperatingPoint()); }),
        sliderStep(k.TMINSlider[u], [C, temperature] { return temperature(C->Tmin()); }),
        sliderStep(k.TTHERMSlider[u], [C] { return C->THERM() + static_cast<float>(temperatureOffset()); }),
        sliderStep(k.TRangeSlider[u], [C] { return C->Trange_(); }),
        sliderStep(k.THYSTSlider[u], [C] { return C->Thyst(); }),
        boxStep(m_copyOpPt[u], [C] { return C->CopyTempToOpPt(); }),
    };
}

ChannelSliderLoad::Steps ChannelSliderLoad::fanSteps(int f) const {
    const AfcControls& k = m_controls;
    const auto u = static_cast<std::size_t>(f);
    ::PWM* P = &pwmOutput(f);
    // Copied into a local so that the step below can capture the pointer by value; k and u are
    // gone by the time it runs.
    QComboBox* behaviorList = k.FanBehaviorCOMBO[u];
    return {
        sliderStep(k.MaxPWMSlider[u], [P] { return P->MaxPWMDutyCycle(); }),
        sliderStep(k.MinPWMSlider[u], [P] { return P->MinPWMDutyCycle(); }),
        [P, behaviorList] {
            // A list set to a value its read did not give would write that value back.
            if (const auto v = shell::readOrNone([P] { return P->FanBehavior(); }))
                behaviorList->setCurrentIndex(*v);
        },
        boxStep(m_allowPwmOff[u], [f] { return acousticsOfFan(f).EnableTmin_HystBelow(); }),
    };
}

} // namespace fancontrol
