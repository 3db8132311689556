#include "fancontrol/afcreads.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"

#include <QComboBox>

namespace fancontrol {

bool loadPwmLimitsAndBehavior(const AfcControls& controls, int tab, const shell::ChipWindow& window) {
    const auto u = static_cast<std::size_t>(tab);
    ::PWM& P = pwmOutput(tab);
    const uint8_t maxDuty = P.MaxPWMDutyCycle();
    if (window.closing())
        return false;
    controls.MaxPWMSlider[u]->setValue(maxDuty);
    const uint8_t minDuty = P.MinPWMDutyCycle();
    if (window.closing())
        return false;
    controls.MinPWMSlider[u]->setValue(minDuty);
    const int behavior = P.FanBehavior();
    if (window.closing())
        return false;
    controls.FanBehaviorCOMBO[u]->setCurrentIndex(behavior);
    return true;
}

bool loadTmin(const AfcControls& controls, int channel, const shell::ChipWindow& window) {
    const int tmin = temperatureChannel(channel).Tmin();
    if (window.closing())
        return false;
    controls.TMINSlider[static_cast<std::size_t>(channel)]->setValue(tmin + temperatureOffset());
    return true;
}

} // namespace fancontrol
