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
    : FirstFamilyTabWindow(
          Name, {"AFC/Dynamic Tmin Control", WidthTwips, HeightTwips, std::nullopt, "AFCTimer", 300},
          TabbedAfcVariant, PwmSliders::Curves::OwnTab) {
    buildDesign();
    connectTabControls();
}

AFCForm::~AFCForm() = default;

void AFCForm::load() {
    openTabs(ForcedBehavior);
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
