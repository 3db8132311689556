#include "fancontrol/afcform.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afcreads.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/guard.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <functional>

namespace fancontrol {

namespace {

// The fan behaviour forced on PWM output t + 1: driven by channel t.
constexpr std::array<int, 3> ForcedBehavior = {1, 0, 2};
constexpr std::array<const char*, 3> ReadingPrefix = {"Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: "};

} // namespace

AFCForm::AFCForm()
    : ChipWindow(Name), m_graph(m_controls, TabbedAfcVariant),
      m_temperatureSliders(m_controls, m_graph, *this),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::OwnTab) {
    buildDesign();
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = std::nullopt});
    connectControls();
}

AFCForm::~AFCForm() = default;

void AFCForm::connectControls() {
    wireSliders(*this, m_controls, m_temperatureSliders, m_pwmSliders);
    for (int t = 0; t < 3; ++t)
        onChoice(*this, m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(t)], &QCheckBox::toggled,
                 [this, t] { EnableDynamicTminCHK_Click(t); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    // The tick runs in the window's bus scope: it is skipped while a load, reload or commit waits.
    onTick(m_afcTimer, [this] { UpdateCurrentReadings(); });
}

void AFCForm::loadFromChip() {
    // A load that failed leaves the readings running all the same.
    winui::guardClick(this, [this] { load(); });
    m_afcTimer->start();
}

void AFCForm::load() {
    SetControlBackColors();
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();

    // Each write keeps the output's other configuration bits; a list shows its behaviour only
    // when it was written.
    std::array<bool, 3> written{};
    for (std::size_t t = 0; t < 3; ++t) {
        const shell::ReadCheck check;
        pwmOutput(static_cast<int>(t)).SetFanBehavior(static_cast<uint8_t>(ForcedBehavior[t]));
        written[t] = check.ok();
    }
    for (std::size_t t = 0; t < 3; ++t)
        if (written[t])
            m_controls.FanBehaviorCOMBO[t]->setCurrentIndex(ForcedBehavior[t]);

    RefreshingScope refreshing(*this);
    LoadSlidersFromDevice();
}

void AFCForm::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
    for (TwipsCanvas* f : m_frames)
        f->setBackColor(back);
}

void AFCForm::LoadSlidersFromDevice() {
    setTemperatureTops(m_controls);
    const int t = m_controls.FanTab->Tab();
    if (t < 0 || t > 2)
        return;
    const auto ut = static_cast<std::size_t>(t);
    Temperature& C = temperatureChannel(t);
    AfcControls& k = m_controls;

    loadPwmLimitsAndBehavior(k, t);
    // A change of the box counts as its click, which writes the setting back.
    if (const auto dynamicTmin = shell::readOrNone([&] { return C.DynamicTminEnabled(); }))
        k.EnableDynamicTminCHK[ut]->setChecked(*dynamicTmin);

    const std::array<std::pair<instruments::GSlider*, std::function<double()>>, 7> rows = {{
        {k.MaxTempLimitSlider[ut], [&] { return C.HighLimitTemp() + temperatureOffset(); }},
        {k.MinTempLimitSlider[ut], [&] { return C.LowLimitTemp() + temperatureOffset(); }},
        {k.OpPointSlider[ut], [&] { return C.OperatingPoint() + temperatureOffset(); }},
        {k.TMINSlider[ut], [&] { return C.Tmin() + temperatureOffset(); }},
        {k.TTHERMSlider[ut], [&] { return C.THERM() + static_cast<float>(temperatureOffset()); }},
        {k.TRangeSlider[ut], [&] { return C.Trange_(); }},
        {k.THYSTSlider[ut], [&] { return C.Thyst(); }},
    }};
    for (const auto& [slider, read] : rows)
        if (const auto value = shell::readOrNone(read))
            slider->setValue(*value);
    RefreshSliderDisplays();
}

void AFCForm::RefreshSliderDisplays() {
    // Nesting-safe: a refresh inside the load leaves the load's Refreshing in force.
    RefreshingScope refreshing(*this);
    for (int i = 0; i < 3; ++i) {
        m_pwmSliders.display(PwmSlider::Max, i);
        m_pwmSliders.display(PwmSlider::Min, i);
        for (const TempSlider s : TemperatureSliderOrder)
            m_temperatureSliders.display(s, i);
    }
}

void AFCForm::UpdateCurrentReadings() {
    const int t = m_controls.FanTab->Tab();
    if (t < 0 || t > 2)
        return;
    const auto ut = static_cast<std::size_t>(t);
    AfcControls& k = m_controls;

    // A reading that failed leaves its line and label as they were.
    if (const auto T =
            shell::readOrNone([&] { return chipio::roundHalfEven(temperatureChannel(t).ValueTemp()); })) {
        const int ReadingValue = *T + temperatureOffset();
        TwipsLine* tempLine = k.CurrentTempLine[ut];
        tempLine->setX1(m_graph.XCord(static_cast<float>(ReadingValue)));
        tempLine->setX2(tempLine->x1());
        k.CurrentTempLBL[ut]->setCaption(currentTemperatureText(QLatin1String(ReadingPrefix[ut]), *T));
        k.CurrentTempLBL[ut]->setLeft(tempLine->x1() - 500);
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
        loadTmin(k, t);
    RefreshSliderDisplays();
}

void AFCForm::EnableDynamicTminCHK_Click(int Index) {
    if (Index < 0 || Index > 2)
        return;
    const bool ticked = m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(Index)]->isChecked();
    temperatureChannel(Index).SetDynamicTminEnabled(ticked);
}

void AFCForm::closeIdle(QCloseEvent* event) {
    m_afcTimer->stop();
    event->accept();
}

} // namespace fancontrol
