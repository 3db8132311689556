/*
 * Fills the window's sliders from the chip and sends user changes back through m_sliders. The
 * constructor builds the controls before wiring them; showing the window, choosing a channel tab
 * or calling ReloadSettings can then lead to LoadSlidersFromDevice, which loads the values first
 * and runs the display handlers afterwards. The Tmin and PWM conversions take their slope from the
 * slider on screen, not from the chip.
 */
#include "fancontrol/dynamictminfrm.h"

#include "fancontrol/common/tabcontrol.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/xfcerror.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

DynamicTminFRM::DynamicTminFRM()
    : AfcWindow(Name,
                {"Dynamic Tmin", WidthTwips, HeightTwips, QPoint(LeftTwips, TopTwips), "MainTimer", 200}),
      m_sliders(m_controls, *this) {
    // m_sliders already holds a reference to m_controls, but the slider pointers in it are usable
    // only after buildDesign has filled them.
    buildDesign();
    connectControls();
}

DynamicTminFRM::~DynamicTminFRM() = default;

void DynamicTminFRM::connectControls() {
    wireSliders(*this, m_controls, m_sliders, m_sliders);
    wireBoxesAndLists(&QCheckBox::stateChanged);
    // Choosing a fan tab reads and shows nothing; choosing a channel tab reads everything again.
    onBusEvent(m_controls.TempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    // MainTimer's ticks do nothing.
}

void DynamicTminFRM::loadFromChip() {
    timer()->start();
    load();
}

void DynamicTminFRM::load() {
    SetControlBackColors();
    // Without a request the colours are set but the sliders are not loaded; the timer is already
    // running by then.
    if (!Startup().DynamicTminRequested)
        return;
    IntTemp().ReadUpdateTempRange();
    LoadSlidersFromDevice();
    Startup().DynamicTminRequested = true;
}

void DynamicTminFRM::ReloadSettings() {
    // Like a channel tab's choice: waits for an operation on the bus instead of being dropped.
    queueOnBus(QStringLiteral("ReloadSettings"), [this] { LoadSlidersFromDevice(); });
}

void DynamicTminFRM::LoadSlidersFromDevice() {
    loadChannelsAndFanTab();
    SlideValues();
}

void DynamicTminFRM::SlideValues() {
    slideValues(m_sliders, m_sliders);
}

double DynamicTminFRM::GetTrangeSlope(uint8_t Index) const {
    // The index is checked before it selects a slider; the value is then rounded to a whole code,
    // so 4.5 gives code 4.
    if (Index > 2)
        throw XfcError(xfcerr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return ramp::slopeOfCode(chipio::roundHalfEven(m_controls.TRangeSlider[Index]->value()));
}

int DynamicTminFRM::TempAtPWM(int Tmin, int MinPWM, int PWM, uint8_t Channel) const {
    return ramp::tempAtPwm(Tmin, MinPWM, PWM, GetTrangeSlope(Channel));
}

int DynamicTminFRM::PWMAtTemp(int Tmin, int T, int MinPWM, uint8_t Channel) const {
    return ramp::pwmAtTemp(Tmin, T, MinPWM, GetTrangeSlope(Channel));
}

} // namespace fancontrol
