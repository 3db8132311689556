#include "fancontrol/basicafcfrm.h"

#include "fancontrol/common/afcload.h"
#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/tabcontrol.h"
#include "model/globals.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

namespace {

constexpr std::array<int, 3> ChannelOfTab = {1, 2, 0};
constexpr std::array<const char*, 3> ReadingPrefixOfChannel = {"IntTemp: ", "ExtTemp1: ", "ExtTemp2: "};
// PWM 1 by remote 1, PWM 2 by remote 2, PWM 3 by local.
constexpr std::array<int, 3> ForcedBehavior = {0, 2, 1};

// The tab in view: its output's limits, the dynamic Tmin box, the fan behaviour, then its
// channel's sliders.
constexpr LoadRow TabRows[] = {
    {AfcItem::MaxPWM, 1},      {AfcItem::MinPWM, 2},       {AfcItem::DynamicTminOnFanTab, 3},
    {AfcItem::FanBehavior, 4}, {AfcItem::MaxTempLimit, 5}, {AfcItem::MinTempLimit, 6},
    {AfcItem::OpPoint, 7},     {AfcItem::Tmin, 8},         {AfcItem::Therm, 9},
    {AfcItem::Trange, 10},     {AfcItem::Thyst, 11},
};
constexpr int TabSteps = 11;

} // namespace

int BasicAFCFRM::channelOfTab(int tab) const {
    return ChannelOfTab.at(static_cast<std::size_t>(tab));
}

BasicAFCFRM::BasicAFCFRM()
    : FirstFamilyTabWindow(Name,
                           {"Basic AFC ", WidthTwips, HeightTwips, QPoint(LeftTwips, TopTwips), "MainTimer",
                            200, &StartupState::BasicAFCActive},
                           BasicAfcVariant, PwmSliders::Curves::ByFanBehavior) {
    buildDesign();
    connectTabControls();
}

BasicAFCFRM::~BasicAFCFRM() = default;

void BasicAFCFRM::load() {
    openTabs(ForcedBehavior);
    LoadSlidersFromDevice();
    // The local channel's sliders are not read yet: its curve is shown, and nothing is written.
    m_temperatureSliders.display(TempSlider::Tmin, 0);
}

void BasicAFCFRM::LoadSlidersFromDevice() {
    setTemperatureTops(m_controls);
    const int t = m_controls.FanTab->Tab();
    AfcLoad(m_controls, channelOfTab(t), t, TabSteps).run(TabRows);
    RefreshSliderDisplays();
}

void BasicAFCFRM::RefreshSliderDisplays() {
    RefreshingScope refreshing(*this);
    const int t = m_controls.FanTab->Tab();
    const int c = channelOfTab(t);
    for (const TempSlider s : TemperatureSliderOrder)
        m_temperatureSliders.display(s, c);
    m_pwmSliders.display(PwmSlider::Max, t);
    m_pwmSliders.display(PwmSlider::Min, t);
}

QString BasicAFCFRM::readingPrefix(int channel) const {
    return QLatin1String(ReadingPrefixOfChannel.at(static_cast<std::size_t>(channel)));
}

} // namespace fancontrol
