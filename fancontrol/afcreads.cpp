/*
 * Fills a tab's duty sliders and behaviour list, and a channel's Tmin slider, from the chip model,
 * wrapping each read separately so that one failure does not stop the reads after it.
 */
#include "fancontrol/afcreads.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/readcheck.h"

#include <QComboBox>

namespace fancontrol {

void loadPwmLimitsAndBehavior(const AfcControls& controls, int tab) {
    const auto u = static_cast<std::size_t>(tab);
    ::PWM& P = pwmOutput(tab);
    if (const auto maxDuty = shell::readOrNone([&] { return P.MaxPWMDutyCycle(); }))
        controls.MaxPWMSlider[u]->setValue(*maxDuty);
    if (const auto minDuty = shell::readOrNone([&] { return P.MinPWMDutyCycle(); }))
        controls.MinPWMSlider[u]->setValue(*minDuty);
    if (const auto behavior = shell::readOrNone([&] { return P.FanBehavior(); }))
        controls.FanBehaviorCOMBO[u]->setCurrentIndex(*behavior);
}

void loadTmin(const AfcControls& controls, int channel) {
    // The slider holds Tmin plus temperatureOffset(); AfcSliders46::display() subtracts the same
    // offset again for its caption.
    if (const auto tmin = shell::readOrNone([&] { return temperatureChannel(channel).Tmin(); }))
        controls.TMINSlider[static_cast<std::size_t>(channel)]->setValue(*tmin + temperatureOffset());
}

} // namespace fancontrol
