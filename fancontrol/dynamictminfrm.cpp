#include "fancontrol/dynamictminfrm.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/channelsliderload.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/tabcontrol.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/xfcerror.h"
#include "shell/progresssteps.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <algorithm>

namespace fancontrol {

namespace {

// Only a tick counts: a cleared or greyed box stands for False.
bool ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

bool validIndex(int index) {
    return index >= 0 && index <= 2;
}

} // namespace

DynamicTminFRM::DynamicTminFRM() : ChipWindow(Name), m_sliders(m_controls, *this) {
    buildDesign();
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = QPoint(LeftTwips, TopTwips)});
    connectControls();
}

DynamicTminFRM::~DynamicTminFRM() = default;

void DynamicTminFRM::connectControls() {
    wireSliders(*this, m_controls, m_sliders, m_sliders);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // A box or list changed by the load counts as the user's choice: it writes the value back.
        onChoice(*this, m_controls.EnableDynamicTminCHK[u], &QCheckBox::stateChanged,
                 [this, i] { EnableDynamicTminCHK_Click(i); });
        onChoice(*this, m_own.CopyOpPtCHK[u], &QCheckBox::stateChanged, [this, i] { CopyOpPtCHK_Click(i); });
        onChoice(*this, m_own.AllowPWMOffCHK[u], &QCheckBox::stateChanged,
                 [this, i] { AllowPWMOffCHK_Click(i); });
        onChoice(*this, m_controls.FanBehaviorCOMBO[u], &QComboBox::currentIndexChanged,
                 [this, i] { FanBehaviorCOMBO_Click(i); });
    }
    // Choosing a fan tab reads and shows nothing; choosing a channel tab reads everything again.
    onBusEvent(m_own.TempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    // MainTimer's ticks do nothing.
}

void DynamicTminFRM::loadFromChip() {
    m_mainTimer->start();
    load();
}

void DynamicTminFRM::load() {
    SetControlBackColors();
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

void DynamicTminFRM::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
}

void DynamicTminFRM::LoadSlidersFromDevice() {
    setTemperatureTops(m_controls);
    shell::ProgressSteps progress(ChannelSliderLoad::ProgressMax);
    ChannelSliderLoad(m_controls, m_own.CopyOpPtCHK, m_own.AllowPWMOffCHK).run(progress);
    SlideValues();
}

void DynamicTminFRM::SlideValues() {
    RefreshingScope refreshing(*this);
    for (int c = 0; c < 3; ++c)
        for (const TempSlider s : TemperatureSliderOrder)
            m_sliders.display(s, c);
    const int f = m_controls.FanTab->Tab();
    if (validIndex(f)) {
        m_sliders.display(PwmSlider::Max, f);
        m_sliders.display(PwmSlider::Min, f);
    }
}

void DynamicTminFRM::SetDefaultSliderValues() {
    AfcControls& k = m_controls;
    for (std::size_t i = 0; i < 3; ++i) {
        k.MaxPWMSlider[i]->setValue(200);
        k.MaxTempLimitSlider[i]->setValue(0);
        k.MinTempLimitSlider[i]->setValue(0);
        k.OpPointSlider[i]->setValue(0);
        k.TMINSlider[i]->setValue(100);
        k.TTHERMSlider[i]->setValue(250);
        k.TRangeSlider[i]->setValue(15);
        k.THYSTSlider[i]->setValue(10);
        k.MinPWMSlider[i]->setValue(50);
    }
}

double DynamicTminFRM::GetTrangeSlope(uint8_t Index) const {
    if (!validIndex(Index))
        throw XfcError(xfcerr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return ramp::slopeOfCode(chipio::roundHalfEven(m_controls.TRangeSlider[Index]->value()));
}

int DynamicTminFRM::TempAtPWM(int Tmin, int MinPWM, int PWM, uint8_t Channel) const {
    return ramp::tempAtPwm(Tmin, MinPWM, PWM, GetTrangeSlope(Channel));
}

int DynamicTminFRM::PWMAtTemp(int Tmin, int T, int MinPWM, uint8_t Channel) const {
    return ramp::pwmAtTemp(Tmin, T, MinPWM, GetTrangeSlope(Channel));
}

uint8_t DynamicTminFRM::TempChannelForFan() const {
    const int tab = std::clamp(m_controls.FanTab->Tab(), 0, 2);
    switch (m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(tab)]->currentIndex()) {
    case 0:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

void DynamicTminFRM::EnableDynamicTminCHK_Click(int Index) {
    if (validIndex(Index))
        temperatureChannel(Index).SetDynamicTminEnabled(
            ticked(m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(Index)]));
}

void DynamicTminFRM::CopyOpPtCHK_Click(int Index) {
    if (validIndex(Index))
        temperatureChannel(Index).SetCopyTempToOpPt(
            ticked(m_own.CopyOpPtCHK[static_cast<std::size_t>(Index)]));
}

void DynamicTminFRM::AllowPWMOffCHK_Click(int Index) {
    if (validIndex(Index))
        acousticsOfFan(Index).SetEnableTmin_HystBelow(
            ticked(m_own.AllowPWMOffCHK[static_cast<std::size_t>(Index)]));
}

void DynamicTminFRM::FanBehaviorCOMBO_Click(int Index) {
    if (!validIndex(Index))
        return;
    // Only a fan behaviour fits the field; no choice writes nothing.
    const int behavior = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex();
    if (behavior >= 0 && behavior <= 7)
        pwmOutput(Index).SetFanBehavior(behavior);
}

void DynamicTminFRM::closeIdle(QCloseEvent* event) {
    // Only its own timer: the activity flag belongs to the advanced windows.
    m_mainTimer->stop();
    event->accept();
}

} // namespace fancontrol
