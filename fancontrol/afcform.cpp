#include "fancontrol/afcform.h"

#include "fancontrol/common/afcload.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/tabcontrol.h"
#include "model/globals.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

namespace {

// The fan behaviour forced on PWM output t + 1: driven by channel t.
constexpr std::array<int, 3> ForcedBehavior = {1, 0, 2};

// The tab in view: its output's limits and fan behaviour, the dynamic Tmin box, then its
// channel's sliders.
constexpr LoadRow TabRows[] = {
    {AfcItem::MaxPWM},       {AfcItem::MinPWM},       {AfcItem::FanBehavior}, {AfcItem::DynamicTminOnFanTab},
    {AfcItem::MaxTempLimit}, {AfcItem::MinTempLimit}, {AfcItem::OpPoint},     {AfcItem::Tmin},
    {AfcItem::Therm},        {AfcItem::Trange},       {AfcItem::Thyst},
};

} // namespace

AFCForm::AFCForm()
    : AfcTabWindow(Name,
                   {"AFC/Dynamic Tmin Control", WidthTwips, HeightTwips, std::nullopt, "AFCTimer", 300}),
      m_graph(m_controls, TabbedAfcVariant), m_temperatureSliders(m_controls, m_graph, *this),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::OwnTab) {
    buildDesign();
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
    onTick(timer(), [this] { UpdateCurrentReadings(); });
}

void AFCForm::load() {
    SetControlBackColors();
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();
    forceFanBehaviors(ForcedBehavior);
    RefreshingScope refreshing(*this);
    LoadSlidersFromDevice();
}

void AFCForm::LoadSlidersFromDevice() {
    setTemperatureTops(m_controls);
    const int t = m_controls.FanTab->Tab();
    AfcLoad(m_controls, t, t).run(TabRows);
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

} // namespace fancontrol
