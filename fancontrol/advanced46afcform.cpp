/*
 * Runs the advanced fan control window: it loads the controls from the chip, draws the transfer
 * curves on one graph and writes committed changes back. load() sets up the graph geometry, the
 * Trange table and the temperature coding first, because slider loads and drawing depend on them.
 * The temperature tab and the fan tab in view then act as the selection that
 * LoadSlidersFromDevice() works on. display() updates captions and marker lines, and commit() does
 * the same before it writes. ShowCurvesForFan() picks the channels whose lines are visible, and
 * RedrawCurvesForFan() lays out their curves.
 */
#include "fancontrol/advanced46afcform.h"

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
#include "shell/readcheck.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace fancontrol {

namespace {

constexpr std::array<Slider46, 6> AllSliders = {Slider46::Tmin,  Slider46::Therm,  Slider46::Trange,
                                                Slider46::Thyst, Slider46::MinPWM, Slider46::MaxPWM};

// Channels, outputs and tabs all count from 0 to 2; any other number would index outside the
// three-element control arrays.
bool inRange(int i) {
    return i >= 0 && i <= 2;
}

// Each channel in view in turn: its sliders; then the fan tab in view: its output's limits, fan
// behaviour (a change of the list counts as its click, which writes the behaviour back) and
// switch-off box.
constexpr LoadRow ChannelRows[] = {{AfcItem::Tmin}, {AfcItem::Therm}, {AfcItem::Trange}, {AfcItem::Thyst}};
constexpr LoadRow FanTabRows[] = {
    {AfcItem::MaxPWM}, {AfcItem::MinPWM}, {AfcItem::FanBehavior}, {AfcItem::AllowPWMOff}};

} // namespace

Advanced46AFCForm::Advanced46AFCForm()
    : AfcWindow(Name, {"Advanced AFC", ClientWidthTwips, ClientHeightTwips, std::nullopt, "MainTimer", 200,
                       &StartupState::AdvancedAFCActive}) {
    // Must come before connectControls(), which uses the control pointers that are filled in here.
    buildDesign();
    connectControls();
}

Advanced46AFCForm::~Advanced46AFCForm() = default;

void Advanced46AFCForm::connectControls() {
    wireSliders46(*this, m_controls, AllSliders, *this);
    for (int f = 0; f < 3; ++f) {
        onChoice(
            *this, m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(f)], &QComboBox::currentIndexChanged,
            [this, f] { FanBehaviorCOMBO_Click(f); }, [this, f] { showFanBehavior(f); });
        onChoice(
            *this, m_controls.AllowPWMOffCHK[static_cast<std::size_t>(f)], &QCheckBox::toggled,
            [this, f] { AllowPWMOffCHK_Click(f); }, [this] { RedrawCurvesForFan(); });
    }
    // These boxes only show or hide lines, so they use onEvent, while the tab and refresh
    // handlers, which read the chip, use onBusEvent.
    for (int i = 0; i < 8; ++i)
        onEvent(m_controls.DisplayGraphCHK[static_cast<std::size_t>(i)], &QCheckBox::toggled,
                [this, i] { DisplayGraphCHK_Click(i); });
    onChoice(
        *this, m_controls.FTHERMCHK, &QCheckBox::toggled, [this] { FTHERMCHK_Click(); },
        [this] { RedrawCurvesForFan(); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { FanTab_Click(); });
    onBusEvent(m_controls.TempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onBusEvent(m_refresh, &QPushButton::clicked, [this] { LoadSlidersFromDevice(); });
    readOnTicks();
}

void Advanced46AFCForm::loadFromChip() {
    // The timer runs from here on, but AdvancedAFCActive is not set until load() has filled the
    // controls.
    timer()->start();
    load();
}

void Advanced46AFCForm::load() {
    const TwipsShape* graph = m_controls.Graph[0];
    // DrawTransferCurve() returns at once until this geometry is set, so it is taken from the
    // graph shape before any slider is loaded.
    m_geometry = GraphGeometry(graph->left(), graph->top(), graph->width(), graph->height());
    // Needed before the first slider load, whose Trange captions look up Startup().TrangeTable.
    FillTrangeTable();
    static constexpr LoadRow FullOnThermRow[] = {{AfcItem::FullOnTherm}};
    // This setting belongs to no channel or output, hence -1 for both.
    AfcLoad(m_controls, -1, -1).run(FullOnThermRow);
    // Has to run before the code below asks ExtendedTempRange() and before temperatures become
    // slider positions.
    IntTemp().ReadUpdateTempRange();
    // The top position stands for 128 C in sign-and-magnitude coding, which the chip cannot hold.
    const double top = ExtendedTempRange() ? 255 : 254;
    // With 255 standing for 128 C, a top of 254 ends the sliders at 127 C.
    for (std::size_t c = 0; c < 3; ++c) {
        m_controls.TMINSlider[c]->setMaximum(top);
        m_controls.TTHERMSlider[c]->setMaximum(top);
    }
    for (const int c : {0, 1, 2}) {
        // LoadSlidersFromDevice() reads the channel whose tab is in view, so each tab is selected
        // in turn to load all three.
        m_controls.TempTab->setTab(c);
        LoadSlidersFromDevice();
    }
    m_controls.TempTab->setTab(0);
    RedrawCurvesForFan();
    Startup().AdvancedAFCActive = true;
    SetControlBackColors();
}

void Advanced46AFCForm::LoadSlidersFromDevice() {
    AfcControls& k = m_controls;
    const int c = k.TempTab->Tab();
    const int f = k.FanTab->Tab();
    AfcLoad load(k, c, f);
    load.run(ChannelRows);
    if (inRange(c)) {
        // A loaded value equal to the old one raises no display: show it all the same.
        for (const Slider46 kind : {Slider46::Tmin, Slider46::Therm, Slider46::Trange, Slider46::Thyst})
            display(kind, c);
    }
    if (!inRange(f))
        return;
    load.run(FanTabRows);
    display(Slider46::MinPWM, f);
    display(Slider46::MaxPWM, f);
}

void Advanced46AFCForm::HideCurrentLines() {
    for (TwipsLine* l : m_controls.CurrentPWMLine)
        l->setVisible(false);
    for (TwipsLine* l : m_controls.CurrentTempLine)
        l->setVisible(false);
}

void Advanced46AFCForm::HideAllCurves() {
    for (TwipsLine* l : m_heating)
        l->setVisible(false);
}

// Makes the lines that concern output a visible: its own PWM line, and the temperature line and
// curve of each channel that drives it. The limit lines then follow the curves.
void Advanced46AFCForm::ShowCurvesForFan(int a) {
    if (!inRange(a))
        return;
    const auto ua = static_cast<std::size_t>(a);
    AfcControls& k = m_controls;
    HideCurrentLines();
    k.CurrentPWMLine[ua]->setVisible(true);
    const int L = k.FanBehaviorCOMBO[ua]->currentIndex();
    // Without a selection the index is -1, and the curves keep the visibility they had.
    if (L >= 0 && L <= 7) {
        const std::span<const int> driving = drivingChannels(L);
        std::array<bool, 3> drives{};
        for (const int c : driving)
            drives[static_cast<std::size_t>(c)] = true;
        for (std::size_t c = 0; c < 3; ++c)
            if (drives[c])
                k.CurrentTempLine[c]->setVisible(true);
        // Thirteen segments belong to each channel, so element 20 falls to channel 20 / 13 = 1.
        for (std::size_t i = 0; i < m_heating.size(); ++i)
            m_heating[i]->setVisible(drives[i / 13]);
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // Elements 12, 24 and 36 lie in the blocks of channels 0, 1 and 2 (0..12, 13..25, 26..38),
        // so each answers for its own channel.
        const bool shown = m_heating[12 * (c + 1)]->isVisible();
        k.TminLine[c]->setVisible(shown);
        k.TTHERMLine[c]->setVisible(shown);
    }
}

void Advanced46AFCForm::RedrawCurvesForFan() {
    const int f = m_controls.FanTab->Tab();
    if (!inRange(f))
        return;
    const int L = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(f)]->currentIndex();
    // These behaviours draw no transfer curve, so whatever an earlier behaviour left on the graph
    // is hidden.
    if (L == 3 || L == 4 || L == 7) {
        HideAllCurves();
        return;
    }
    for (const int c : drivingChannels(L))
        DrawTransferCurve(c, f);
}

void Advanced46AFCForm::DrawTransferCurve(int channel, int fan) {
    // Nothing is drawn during a refresh or before load() has set the geometry.
    if (Refreshing() || !m_geometry.isSet())
        return;
    const AfcControls& k = m_controls;
    // The range labels are written whatever the channel and tab.
    showRangeTexts46(k, 0);
    if (!inRange(channel) || !inRange(fan))
        return;
    const auto f = static_cast<std::size_t>(fan);
    TwipsLine* minLine = k.MinPWMLine[f];
    // The line is placed from the slider again here, so the curve below starts from the present
    // minimum even if display() has not run for this output.
    minLine->setY1(YCord(static_cast<float>(k.MinPWMSlider[f]->value())));
    minLine->setY2(minLine->y1());
    // Views the channel's 13 lines within the shared array: channel 2 gets elements 26 to 38.
    const std::span<TwipsLine* const> lines(m_heating.data() + 13 * static_cast<std::size_t>(channel),
                                            TransferCurve46::Segments);
    // Only segments 5, 11 and 12 are the curve's own to show or hide.
    layoutCurveLines46(k, m_geometry, channel, fan, lines, CurveVisibility46::CaseSegments);
}

void Advanced46AFCForm::display(Slider46 kind, int Index) {
    if (!inRange(Index))
        return;
    const auto i = static_cast<std::size_t>(Index);
    const AfcControls& k = m_controls;
    const double v = slider(kind, Index)->value();
    // Reads the Therm slider itself instead of v, because the Trange case calls it too, and there
    // v is a Trange code.
    const auto placeTherm = [&] {
        TwipsLine* l = k.TTHERMLine[i];
        l->setX1(XCord(static_cast<float>(k.TTHERMSlider[i]->value())));
        l->setX2(l->x1());
        k.TTHERMSlider[i]->setCaption(
            temperatureCaption(QStringLiteral("Ttherm ("), k.TTHERMSlider[i]->value() - temperatureOffset()));
    };
    switch (kind) {
    case Slider46::Tmin: {
        TwipsLine* l = k.TminLine[i];
        l->setX1(XCord(static_cast<float>(v)));
        l->setX2(l->x1());
        k.TMINSlider[i]->setCaption(temperatureCaption(QStringLiteral("Tmin ("), v - temperatureOffset()));
        break;
    }
    case Slider46::Therm:
        placeTherm();
        break;
    case Slider46::Trange: {
        // The code indexes TrangeTable, so the slider value is rounded and held within 0 to 15.
        const int code = std::clamp(chipio::roundHalfEven(v), 0, 15);
        k.TRangeSlider[i]->setCaption(
            QStringLiteral("Trange:") +
            withLeadingBlank(Startup().TrangeTable[static_cast<std::size_t>(code)]) + QStringLiteral("C"));
        placeTherm();
        break;
    }
    case Slider46::Thyst:
        k.THYSTSlider[i]->setCaption(QStringLiteral("Thyst:") + withLeadingBlank(v) + QStringLiteral("C"));
        break;
    case Slider46::MinPWM: {
        TwipsLine* l = k.MinPWMLine[i];
        l->setY1(YCord(static_cast<float>(v)));
        l->setY2(l->y1());
        k.MinPWMSlider[i]->setCaption(pwmValueText(QStringLiteral("Min PWM:"), v));
        break;
    }
    case Slider46::MaxPWM: {
        // The caption in every case; lines and curves only for a behaviour with driving channels.
        k.MaxPWMSlider[i]->setCaption(pwmValueText(QStringLiteral("Max PWM:"), v));
        const int f = k.FanTab->Tab();
        // The behaviour comes from the output in view, not from Index; -1 stands for no selection.
        const int L = inRange(f) ? k.FanBehaviorCOMBO[static_cast<std::size_t>(f)]->currentIndex() : -1;
        const std::span<const int> driving = drivingChannels(L);
        // Leaves without the redraw at the end, since no channel's curve depends on this limit
        // now.
        if (driving.empty())
            return;
        const float y = YCord(static_cast<float>(v));
        for (const int c : driving) {
            TwipsLine* l = k.MaxPWMLine[static_cast<std::size_t>(c)];
            l->setY1(y);
            l->setY2(y);
        }
        break;
    }
    }
    // A changed slider can alter the curve as well as its own marker, so the curves of the output
    // in view are laid out again.
    RedrawCurvesForFan();
}

void Advanced46AFCForm::commit(Slider46 kind, int Index) {
    // Values set during a refresh come from the chip and must not be written back as if the user
    // had chosen them.
    if (Refreshing() || !inRange(Index))
        return;
    display(kind, Index);
    // The element's own channel or output, whichever tab is in view.
    writeSlider46(kind, Index, slider(kind, Index)->value());
}

void Advanced46AFCForm::showFanBehavior(int Index) {
    if (!inRange(Index))
        return;
    showDrivingBoxes(Index, m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex());
    // Uses the tab in view rather than Index, as the graph shows one output at a time.
    ShowCurvesForFan(m_controls.FanTab->Tab());
    RedrawCurvesForFan();
}

void Advanced46AFCForm::FTHERMCHK_Click() {
    Fan1().SetFanSpeedAt100POnTHERM(m_controls.FTHERMCHK->isChecked());
}

void Advanced46AFCForm::FanTab_Click() {
    // Visibility follows the new tab first, then its settings are loaded, and the last call draws
    // the curves from the loaded values. Drawing before the load would use the sliders' old
    // positions.
    ShowCurvesForFan(m_controls.FanTab->Tab());
    LoadSlidersFromDevice();
    RedrawCurvesForFan();
}

void Advanced46AFCForm::DisplayGraphCHK_Click(int Index) {
    if (Index < 0 || Index > 7)
        return;
    const bool on = m_controls.DisplayGraphCHK[static_cast<std::size_t>(Index)]->isChecked();
    AfcControls& k = m_controls;
    if (Index <= 2) {
        k.CurrentTempLine[static_cast<std::size_t>(Index)]->setVisible(on);
    } else if (Index <= 5) {
        k.CurrentPWMLine[static_cast<std::size_t>(Index - 3)]->setVisible(on);
    } else {
        auto& lines = Index == 6 ? k.TminLine : k.TTHERMLine;
        for (TwipsLine* l : lines)
            l->setVisible(on);
    }
}

void Advanced46AFCForm::UpdateCurrentReadings() {
    for (int i = 0; i < 3; ++i)
        showReadings(i, signedText);
}

} // namespace fancontrol
