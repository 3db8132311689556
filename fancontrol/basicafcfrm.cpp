#include "fancontrol/basicafcfrm.h"
#include "fancontrol/afcreads.h"
#include "fancontrol/designparts.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/busqueue.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/fixedframe.h"
#include "shell/progresssteps.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/twips.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <functional>

namespace fancontrol {

namespace {

constexpr std::array<int, 3> ChannelOfTab = {1, 2, 0};
const char* channelPrefix(int c) {
    switch (c) {
    case 0:
        return "IntTemp: ";
    case 1:
        return "ExtTemp1: ";
    default:
        return "ExtTemp2: ";
    }
}

} // namespace

int BasicAFCFRM::channelOfTab(int tab) {
    return ChannelOfTab.at(static_cast<std::size_t>(tab));
}

BasicAFCFRM::BasicAFCFRM()
    : ChipWindow(Name), m_graph(m_controls, BasicAfcVariant),
      m_temperatureSliders(m_controls, m_graph, *this),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::ByFanBehavior) {
    buildDesign();
    m_queue = new BusQueue(*this);
    connectControls();
    {
        BusScope scope(*this);
        runGuarded([this] { load(); });
    }
    m_mainTimer->start();
}

BasicAFCFRM::~BasicAFCFRM() = default;

void BasicAFCFRM::connectControls() {
    wireSliders(*this, m_controls, *m_queue, m_temperatureSliders, m_pwmSliders);
    for (int t = 0; t < 3; ++t) {
        const auto ut = static_cast<std::size_t>(t);
        queueOnSignal(*this, *m_queue, m_controls.EnableDynamicTminCHK[ut], &QCheckBox::toggled,
                      parts::indexed("EnableDynamicTminCHK", t),
                      [this, t] { EnableDynamicTminCHK_Click(t); });
    }
    queueOnSignal(*this, *m_queue, m_controls.FanTab, &TabControl::Click, QStringLiteral("FanTab"),
                  [this] { LoadSlidersFromDevice(); });
    onTick(m_mainTimer, [this] {
        if (Startup().BasicAFCActive)
            UpdateCurrentReadings();
    });
}

void BasicAFCFRM::load() {
    SetControlBackColors();
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();
    // The top position stands for a temperature that only the offset coding holds.
    const double top = ExtendedTempRange() ? 255 : 254;
    for (const TempSlider s : {TempSlider::Tmin, TempSlider::Therm, TempSlider::OpPoint,
                               TempSlider::MinTempLimit, TempSlider::MaxTempLimit})
        for (int c = 0; c < 3; ++c)
            temperatureSlider(m_controls, s, c)->setMaximum(top);

    // PWM 1 by remote 1, PWM 2 by remote 2, PWM 3 by local; each write keeps the output's other bits.
    Fan1().PWM().SetFanBehavior(0);
    Fan2().PWM().SetFanBehavior(2);
    Fan3().PWM().SetFanBehavior(1);
    m_controls.FanBehaviorCOMBO[0]->setCurrentIndex(0);
    m_controls.FanBehaviorCOMBO[1]->setCurrentIndex(2);
    m_controls.FanBehaviorCOMBO[2]->setCurrentIndex(1);

    LoadSlidersFromDevice();
    // The local channel's sliders are not read yet: its curve is shown, and nothing is written.
    m_temperatureSliders.display(TempSlider::Tmin, 0);
}

void BasicAFCFRM::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
    for (TwipsCanvas* f : m_frames)
        f->setBackColor(back);
}

void BasicAFCFRM::LoadSlidersFromDevice() {
    const int t = m_controls.FanTab->Tab();
    const int c = channelOfTab(t);
    const auto ut = static_cast<std::size_t>(t);
    const auto uc = static_cast<std::size_t>(c);
    ::PWM& P = pwmOutput(t);
    Temperature& C = temperatureChannel(c);
    AfcControls& k = m_controls;
    shell::ProgressSteps progress(11);

    const uint8_t maxDuty = P.MaxPWMDutyCycle();
    if (closing())
        return;
    k.MaxPWMSlider[ut]->setValue(maxDuty);
    progress.setValue(1);
    const uint8_t minDuty = P.MinPWMDutyCycle();
    if (closing())
        return;
    k.MinPWMSlider[ut]->setValue(minDuty);
    progress.setValue(2);
    const bool dynamicTmin = C.DynamicTminEnabled();
    if (closing())
        return;
    // A change of the box counts as its click, which writes the setting back.
    k.EnableDynamicTminCHK[ut]->setChecked(dynamicTmin);
    if (closing())
        return;
    progress.setValue(3);
    const int behavior = P.FanBehavior();
    if (closing())
        return;
    k.FanBehaviorCOMBO[ut]->setCurrentIndex(behavior);
    progress.setValue(4);

    const std::array<std::pair<instruments::GSlider*, std::function<double()>>, 7> rows = {{
        {k.MaxTempLimitSlider[uc], [&] { return C.HighLimitTemp() + temperatureOffset(); }},
        {k.MinTempLimitSlider[uc], [&] { return C.LowLimitTemp() + temperatureOffset(); }},
        {k.OpPointSlider[uc], [&] { return C.OperatingPoint() + temperatureOffset(); }},
        {k.TMINSlider[uc], [&] { return C.Tmin() + temperatureOffset(); }},
        {k.TTHERMSlider[uc], [&] { return C.THERM() + static_cast<float>(temperatureOffset()); }},
        {k.TRangeSlider[uc], [&] { return C.Trange_(); }},
        {k.THYSTSlider[uc], [&] { return C.Thyst(); }},
    }};
    int step = 4;
    for (const auto& [slider, read] : rows) {
        const double value = read();
        if (closing())
            return;
        slider->setValue(value);
        progress.setValue(++step);
    }
    RefreshSliderDisplays();
}

void BasicAFCFRM::RefreshSliderDisplays() {
    RefreshingScope refreshing(*this);
    const int ShownTab = m_controls.FanTab->Tab();
    const int c = channelOfTab(ShownTab);
    for (const TempSlider s : TemperatureSliderOrder)
        m_temperatureSliders.display(s, c);
    const int t = m_controls.FanTab->Tab();
    m_pwmSliders.display(PwmSlider::Max, t);
    m_pwmSliders.display(PwmSlider::Min, t);
}

void BasicAFCFRM::UpdateCurrentReadings() {
    const int t = m_controls.FanTab->Tab();
    const int c = channelOfTab(t);
    const auto ut = static_cast<std::size_t>(t);
    const auto uc = static_cast<std::size_t>(c);
    AfcControls& k = m_controls;

    const int T = chipio::roundHalfEven(temperatureChannel(c).ValueTemp());
    if (closing())
        return;
    int ReadingValue = T + temperatureOffset();
    TwipsLine* tempLine = k.CurrentTempLine[uc];
    tempLine->setX1(m_graph.XCord(static_cast<float>(ReadingValue)));
    tempLine->setX2(tempLine->x1());
    k.CurrentTempLBL[uc]->setCaption(currentTemperatureText(QLatin1String(channelPrefix(c)), T));
    k.CurrentTempLBL[uc]->setLeft(tempLine->x1() - 500);

    const uint8_t duty = pwmOutput(t).PWMDutyCycle();
    if (closing())
        return;
    ReadingValue = duty;
    TwipsLine* dutyLine = k.CurrentPWMLine[ut];
    dutyLine->setY1(m_graph.YCord(static_cast<float>(ReadingValue)));
    dutyLine->setY2(dutyLine->y1());
    k.CurrentPWMLBL[ut]->setCaption(dutyCycleText(t + 1, ReadingValue));
    k.CurrentPWMLBL[ut]->setTop(dutyLine->y2());

    // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
    if (k.EnableDynamicTminCHK[ut]->isChecked() && !loadTmin(k, c, *this))
        return;
    RefreshSliderDisplays();
}

void BasicAFCFRM::EnableDynamicTminCHK_Click(int Index) {
    if (Index < 0 || Index > 2)
        return;
    const bool ticked = m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(Index)]->isChecked();
    temperatureChannel(channelOfTab(Index)).SetDynamicTminEnabled(ticked);
}

bool BasicAFCFRM::event(QEvent* event) {
    m_fixedFrame.parentChanged(event);
    return ChipWindow::event(event);
}

void BasicAFCFRM::showEvent(QShowEvent* event) {
    ChipWindow::showEvent(event);
    m_fixedFrame.shown(frame());
}

void BasicAFCFRM::closeIdle(QCloseEvent* event) {
    Startup().BasicAFCActive = false;
    stopAndAccept(m_mainTimer, event);
}

} // namespace fancontrol
