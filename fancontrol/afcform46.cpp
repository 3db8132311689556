#include "fancontrol/afcform46.h"

#include "fancontrol/common/afccurve46.h"
#include "fancontrol/common/afcload.h"
#include "fancontrol/common/afcramp46.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

namespace {

constexpr std::array<Slider46, 6> DisplayOrder = {Slider46::MaxPWM, Slider46::MinPWM, Slider46::Tmin,
                                                  Slider46::Therm,  Slider46::Trange, Slider46::Thyst};

// Fan behaviour written at load by tab: local, remote 1, remote 2.
constexpr std::array<int, 3> BehaviorOfTab = {1, 0, 2};

// The THERM full-speed box, then the tab in view: its output's limits and fan behaviour, its
// channel's sliders.
constexpr LoadRow TabRows[] = {
    {AfcItem::FullOnTherm}, {AfcItem::MaxPWM}, {AfcItem::MinPWM}, {AfcItem::FanBehavior},
    {AfcItem::Tmin},        {AfcItem::Therm},  {AfcItem::Trange}, {AfcItem::Thyst},
};

} // namespace

AFCForm46::AFCForm46()
    : AfcTabWindow(Name, {"Automatic Fan Control", WidthTwips, HeightTwips, QPoint(LeftTwips, TopTwips),
                          "AFCTimer", 300}),
      m_sliders(m_controls, m_geometry, *this,
                [this](int t) { DrawTransferCurve(static_cast<uint8_t>(t)); }) {
    buildDesign();
    connectControls();
}

AFCForm46::~AFCForm46() = default;

void AFCForm46::connectControls() {
    wireSliders46(*this, m_controls, DisplayOrder, m_sliders);
    onChoice(
        *this, m_controls.FTHERMCHK, &QCheckBox::toggled, [this] { FTHERMCHK_Click(); },
        [this] { DrawTransferCurve(static_cast<uint8_t>(m_controls.FanTab->Tab())); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { FanTab_Click(); });
    // Skipped while a load, tab reload, commit or earlier tick of the window is on the bus.
    readOnTicks();
}

void AFCForm46::load() {
    SetControlBackColors();
    const TwipsShape* graph = m_controls.Graph[0];
    m_geometry = GraphGeometry(graph->left(), graph->top(), graph->width(), graph->height());
    FillTrangeTable();
    IntTemp().ReadUpdateTempRange();
    // The top position stands for 128 C in sign-and-magnitude coding, which the chip cannot hold.
    const double top = ExtendedTempRange() ? 255 : 254;
    for (int t = 0; t < 3; ++t) {
        m_sliders.slider(Slider46::Tmin, t)->setMaximum(top);
        m_sliders.slider(Slider46::Therm, t)->setMaximum(top);
    }
    forceFanBehaviors(BehaviorOfTab);
    {
        RefreshingScope refreshing(*this);
        LoadSlidersFromDevice();
    }
    DrawTransferCurve(static_cast<uint8_t>(m_controls.FanTab->Tab()));
}

void AFCForm46::LoadSlidersFromDevice() {
    // A change of the box counts as its click, which writes the setting back.
    const int t = m_controls.FanTab->Tab();
    AfcLoad(m_controls, t, t).run(TabRows);
    RefreshSliderDisplays();
}

void AFCForm46::RefreshSliderDisplays() {
    // Counted: a refresh inside the load leaves the load's own mark in place.
    RefreshingScope refreshing(*this);
    for (int t = 0; t < 3; ++t)
        for (const Slider46 kind : DisplayOrder)
            m_sliders.display(kind, t);
}

void AFCForm46::FTHERMCHK_Click() {
    Fan1().SetFanSpeedAt100POnTHERM(m_controls.FTHERMCHK->isChecked());
}

void AFCForm46::FanTab_Click() {
    LoadSlidersFromDevice();
    DrawTransferCurve(static_cast<uint8_t>(m_controls.FanTab->Tab()));
}

double AFCForm46::GetTrangeSlope(uint8_t Index) const {
    if (Index > 2)
        return 0;
    return ramp46::slope(m_controls.MinPWMSlider[Index]->value(),
                         chipio::roundHalfEven(m_controls.TRangeSlider[Index]->value()));
}

void AFCForm46::DrawTransferCurve(uint8_t Index) {
    if (Refreshing() || Index > 2 || !m_geometry.isSet())
        return;
    showRangeTexts46(m_controls, Index);
    const std::span<TwipsLine* const> lines(m_heating.data() + 13u * Index, TransferCurve46::Segments);
    layoutCurveLines46(m_controls, m_geometry, Index, Index, lines, CurveVisibility46::AllSegments);
}

} // namespace fancontrol
