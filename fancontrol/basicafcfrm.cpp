#include "fancontrol/basicafcfrm.h"
#include "fancontrol/afcreads.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/guard.h"
#include "shell/progresssteps.h"
#include "shell/readcheck.h"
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
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = QPoint(LeftTwips, TopTwips)});
    connectControls();
}

BasicAFCFRM::~BasicAFCFRM() = default;

void BasicAFCFRM::connectControls() {
    wireSliders(*this, m_controls, m_temperatureSliders, m_pwmSliders);
    for (int t = 0; t < 3; ++t)
        onChoice(*this, m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(t)], &QCheckBox::toggled,
                 [this, t] { EnableDynamicTminCHK_Click(t); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onTick(m_mainTimer, [this] {
        if (Startup().BasicAFCActive)
            UpdateCurrentReadings();
    });
}

void BasicAFCFRM::loadFromChip() {
    // A load that failed leaves the readings running all the same.
    winui::guardClick(this, [this] { load(); });
    m_mainTimer->start();
}

void BasicAFCFRM::load() {
    SetControlBackColors();
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();

    // PWM 1 by remote 1, PWM 2 by remote 2, PWM 3 by local; each write keeps the output's other
    // bits. A list shows its behaviour only when it was written.
    constexpr std::array<int, 3> Behavior = {0, 2, 1};
    for (int t = 0; t < 3; ++t) {
        const shell::ReadCheck check;
        pwmOutput(t).SetFanBehavior(Behavior[static_cast<std::size_t>(t)]);
        if (check.ok())
            m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(t)]->setCurrentIndex(
                Behavior[static_cast<std::size_t>(t)]);
    }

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
    setTemperatureTops(m_controls);
    const int t = m_controls.FanTab->Tab();
    const int c = channelOfTab(t);
    const auto ut = static_cast<std::size_t>(t);
    const auto uc = static_cast<std::size_t>(c);
    ::PWM& P = pwmOutput(t);
    Temperature& C = temperatureChannel(c);
    AfcControls& k = m_controls;
    shell::ProgressSteps progress(11);

    if (const auto maxDuty = shell::readOrNone([&] { return P.MaxPWMDutyCycle(); }))
        k.MaxPWMSlider[ut]->setValue(*maxDuty);
    progress.setValue(1);
    if (const auto minDuty = shell::readOrNone([&] { return P.MinPWMDutyCycle(); }))
        k.MinPWMSlider[ut]->setValue(*minDuty);
    progress.setValue(2);
    // A change of the box counts as its click, which writes the setting back.
    if (const auto dynamicTmin = shell::readOrNone([&] { return C.DynamicTminEnabled(); }))
        k.EnableDynamicTminCHK[ut]->setChecked(*dynamicTmin);
    progress.setValue(3);
    if (const auto behavior = shell::readOrNone([&] { return P.FanBehavior(); }))
        k.FanBehaviorCOMBO[ut]->setCurrentIndex(*behavior);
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
        if (const auto value = shell::readOrNone(read))
            slider->setValue(*value);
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

    // A reading that failed leaves its line and label as they were.
    if (const auto T =
            shell::readOrNone([&] { return chipio::roundHalfEven(temperatureChannel(c).ValueTemp()); })) {
        const int ReadingValue = *T + temperatureOffset();
        TwipsLine* tempLine = k.CurrentTempLine[uc];
        tempLine->setX1(m_graph.XCord(static_cast<float>(ReadingValue)));
        tempLine->setX2(tempLine->x1());
        k.CurrentTempLBL[uc]->setCaption(currentTemperatureText(QLatin1String(channelPrefix(c)), *T));
        k.CurrentTempLBL[uc]->setLeft(tempLine->x1() - 500);
    }

    if (const auto duty = shell::readOrNone([&] { return pwmOutput(t).PWMDutyCycle(); })) {
        const int ReadingValue = *duty;
        TwipsLine* dutyLine = k.CurrentPWMLine[ut];
        dutyLine->setY1(m_graph.YCord(static_cast<float>(ReadingValue)));
        dutyLine->setY2(dutyLine->y1());
        k.CurrentPWMLBL[ut]->setCaption(dutyCycleText(t + 1, ReadingValue));
        k.CurrentPWMLBL[ut]->setTop(dutyLine->y2());
    }

    // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
    if (k.EnableDynamicTminCHK[ut]->isChecked())
        loadTmin(k, c);
    RefreshSliderDisplays();
}

void BasicAFCFRM::EnableDynamicTminCHK_Click(int Index) {
    if (Index < 0 || Index > 2)
        return;
    const bool ticked = m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(Index)]->isChecked();
    temperatureChannel(channelOfTab(Index)).SetDynamicTminEnabled(ticked);
}

void BasicAFCFRM::closeIdle(QCloseEvent* event) {
    Startup().BasicAFCActive = false;
    m_mainTimer->stop();
    event->accept();
}

} // namespace fancontrol
