/*
 * Runs an advanced fan control window whose handlers read and write the temperature and PWM
 * objects directly. loadFromChip() starts the timer and calls load(), which goes through the three
 * temperature tabs and then sets AdvancedAFCActive; from then on ticks update the readings, until
 * closeIdle() clears the flag. The slider positions are the shared state: LoadSlidersFromDevice()
 * fills them, display() turns them into captions and marker lines, DrawTransferCurve() takes its
 * curve inputs from them, and commit() writes them back. A temperature position is degrees plus
 * temperatureOffset(), so code that reads adds the offset and code that writes subtracts it.
 */
#include "fancontrol/advanced46form.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afccurve46.h"
#include "fancontrol/afcramp46.h"
#include "fancontrol/afcreads.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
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

// connectControls() wires these kinds for all three elements; a kind missing here would get
// neither a display nor a commit handler.
constexpr std::array<Advanced46Slider, 6> AllSliders = {Advanced46Slider::Tmin,   Advanced46Slider::Therm,
                                                        Advanced46Slider::Trange, Advanced46Slider::Thyst,
                                                        Advanced46Slider::MinPWM, Advanced46Slider::MaxPWM};

// Any number other than 0 and 1 gives the third fan, so callers check the range first.
Fan& fanOutput(int f) {
    switch (f) {
    case 0:
        return Fan1();
    case 1:
        return Fan2();
    default:
        return Fan3();
    }
}

bool inRange(int i) {
    return i >= 0 && i <= 2;
}

// The boxes (red, green, blue) that a fan behaviour shows.
std::array<bool, 3> boxesOf(int behavior) {
    std::array<bool, 3> shown{};
    // Channel 0 lights red, channel 1 green and any other channel blue, which keeps the index
    // within the array.
    for (const int c : drivingChannels(behavior))
        shown[c == 0 ? 0 : (c == 1 ? 1 : 2)] = true;
    return shown;
}

QString wholePercentText(int duty) {
    // Rounds down, so the text never overstates the duty: 128 is 50.2 % and shows 50, 254 is 99.6
    // % and shows 99.
    return withLeadingBlank(std::floor(duty * (100.0 / 255.0)));
}

constexpr std::array<const char*, 3> TempPrefix = {"Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: "};
constexpr std::array<const char*, 3> DutyPrefix = {
    "PWM 1 Duty Cycle: ", "PWM 2 Duty Cycle: ", "PWM 3 Duty Cycle: "};

} // namespace

Advanced46AFCForm::Advanced46AFCForm() : ChipWindow(Name) {
    // The controls have to exist before connectControls() attaches handlers to them.
    buildDesign();
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = std::nullopt});
    connectControls();
}

Advanced46AFCForm::~Advanced46AFCForm() = default;

// Maps a kind and an element to its control. The index is not checked here, so display() and
// commit() test it before they call.
instruments::GSlider* Advanced46AFCForm::slider(Advanced46Slider kind, int index) const {
    const auto i = static_cast<std::size_t>(index);
    const AfcControls& k = m_controls;
    switch (kind) {
    case Advanced46Slider::Tmin:
        return k.TMINSlider[i];
    case Advanced46Slider::Therm:
        return k.TTHERMSlider[i];
    case Advanced46Slider::Trange:
        return k.TRangeSlider[i];
    case Advanced46Slider::Thyst:
        return k.THYSTSlider[i];
    case Advanced46Slider::MinPWM:
        return k.MinPWMSlider[i];
    case Advanced46Slider::MaxPWM:
        break;
    }
    // MaxPWM leaves the switch to end here, so every path returns a slider.
    return k.MaxPWMSlider[i];
}

void Advanced46AFCForm::connectControls() {
    for (const Advanced46Slider kind : AllSliders) {
        for (int i = 0; i < 3; ++i) {
            instruments::GSlider* s = slider(kind, i);
            // kind and i are captured by value, because the loop variables are gone when the
            // slider raises its event.
            onEvent(s, &instruments::GSlider::display, [this, kind, i] { display(kind, i); });
            onBusEvent(s, &instruments::GSlider::commit, [this, kind, i] { commit(kind, i); });
        }
    }
    for (int f = 0; f < 3; ++f) {
        // The first handler writes the chosen behaviour to the chip; the second brings the colour
        // boxes and curves in line with it.
        onChoice(
            *this, m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(f)], &QComboBox::currentIndexChanged,
            [this, f] { FanBehaviorCOMBO_Click(f); }, [this, f] { showFanBehavior(f); });
        onChoice(
            *this, m_allowOff[static_cast<std::size_t>(f)], &QCheckBox::toggled,
            [this, f] { AllowPWMOffCHK_Click(f); }, [this] { RedrawCurvesForFan(); });
    }
    // Showing or hiding a line needs no chip access, so these are wired outside the bus scope.
    for (int i = 0; i < 8; ++i)
        onEvent(m_displayGraph[static_cast<std::size_t>(i)], &QCheckBox::toggled,
                [this, i] { DisplayGraphCHK_Click(i); });
    // The curve's layout takes this box as an input, so a change also needs a redraw.
    onChoice(
        *this, m_fthermChk, &QCheckBox::toggled, [this] { FTHERMCHK_Click(); },
        [this] { RedrawCurvesForFan(); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { FanTab_Click(); });
    onBusEvent(m_tempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onBusEvent(m_refresh, &QPushButton::clicked, [this] { LoadSlidersFromDevice(); });
    // Inside the window's bus scope: skipped while a load, tab reload, commit or earlier tick runs.
    onTick(m_timer, [this] {
        // The timer already runs while load() is at work; this flag holds the readings back until
        // the controls are filled.
        if (Startup().AdvancedAFCActive)
            UpdateCurrentReadings();
    });
}

void Advanced46AFCForm::loadFromChip() {
    m_timer->start();
    load();
}

void Advanced46AFCForm::load() {
    const TwipsShape* graph = m_controls.Graph[0];
    // Comes first, since DrawTransferCurve() does nothing until the geometry is set.
    m_graph = GraphGeometry(graph->left(), graph->top(), graph->width(), graph->height());
    // display() takes the Trange captions from Startup().TrangeTable, so this precedes the slider
    // loads.
    FillTrangeTable();
    // A failed read gives no value, and the box keeps its state instead of showing a made-up one.
    if (const auto full = shell::readOrNone([] { return Fan1().FanSpeedAt100POnTHERM(); }))
        m_fthermChk->setChecked(*full);
    IntTemp().ReadUpdateTempRange();
    // The top position stands for 128 C in sign-and-magnitude coding, which the chip cannot hold.
    const double top = ExtendedTempRange() ? 255 : 254;
    // Both temperature sliders get the top that fits the coding just read, before any temperature
    // is loaded into them.
    for (std::size_t c = 0; c < 3; ++c) {
        m_controls.TMINSlider[c]->setMaximum(top);
        m_controls.TTHERMSlider[c]->setMaximum(top);
    }
    // The slider load takes its channel from the tab in view, so each tab is brought up once.
    // Every pass also loads the fan tab in view.
    for (const int c : {0, 1, 2}) {
        m_tempTab->setTab(c);
        LoadSlidersFromDevice();
    }
    m_tempTab->setTab(0);
    RedrawCurvesForFan();
    // Set after the loads, which lets the timer's readings begin.
    Startup().AdvancedAFCActive = true;
    SetControlBackColors();
}

// Reads the settings of the channel and the output whose tabs are in view. Each value is read on
// its own, so one failed read leaves just that control unchanged and the others still load.
void Advanced46AFCForm::LoadSlidersFromDevice() {
    AfcControls& k = m_controls;
    const int c = m_tempTab->Tab();
    if (inRange(c)) {
        const auto uc = static_cast<std::size_t>(c);
        Temperature& T = temperatureChannel(c);
        loadTmin(k, c);
        // Where position 255 stands for 128 C the offset is 127, so a limit of 50 C goes to
        // position 177. commit() takes the same offset off again.
        if (const auto therm = shell::readOrNone([&] { return T.THERM(); }))
            k.TTHERMSlider[uc]->setValue(static_cast<double>(*therm) + temperatureOffset());
        if (const auto code = shell::readOrNone([&] { return T.Trange_(); }))
            k.TRangeSlider[uc]->setValue(*code);
        if (const auto thyst = shell::readOrNone([&] { return T.Thyst(); }))
            k.THYSTSlider[uc]->setValue(*thyst);
        // A loaded value equal to the old one raises no display: show it all the same.
        for (const Advanced46Slider kind : {Advanced46Slider::Tmin, Advanced46Slider::Therm,
                                            Advanced46Slider::Trange, Advanced46Slider::Thyst})
            display(kind, c);
    }
    const int f = k.FanTab->Tab();
    if (!inRange(f))
        return;
    const auto uf = static_cast<std::size_t>(f);
    // A change of the list index counts as its click, which writes the behaviour back.
    loadPwmLimitsAndBehavior(k, f);
    if (const auto allow = shell::readOrNone([f] { return fanOutput(f).Acoustics().EnableTmin_HystBelow(); }))
        m_allowOff[uf]->setChecked(*allow);
    display(Advanced46Slider::MinPWM, f);
    display(Advanced46Slider::MaxPWM, f);
}

void Advanced46AFCForm::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    // findChildren() also searches nested children, so the sliders on the tab pages are included.
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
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

// Starts from all reading lines hidden, then shows the duty line of output a and the temperature
// lines and curves of the channels that drive it. Positions are left to RedrawCurvesForFan().
void Advanced46AFCForm::ShowCurvesForFan(int a) {
    if (!inRange(a))
        return;
    const auto ua = static_cast<std::size_t>(a);
    AfcControls& k = m_controls;
    HideCurrentLines();
    k.CurrentPWMLine[ua]->setVisible(true);
    const int L = k.FanBehaviorCOMBO[ua]->currentIndex();
    // An empty selection has index -1; the curves then stay as they were.
    if (L >= 0 && L <= 7) {
        const std::span<const int> driving = drivingChannels(L);
        std::array<bool, 3> drives{};
        for (const int c : driving)
            drives[static_cast<std::size_t>(c)] = true;
        for (std::size_t c = 0; c < 3; ++c)
            if (drives[c])
                k.CurrentTempLine[c]->setVisible(true);
        // Dividing by 13 gives the channel that owns the segment: elements 0 to 12 are channel 0,
        // and 25 / 13 = 1.
        for (std::size_t i = 0; i < m_heating.size(); ++i)
            m_heating[i]->setVisible(drives[i / 13]);
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // The loop above gives all segments of a channel the same state, so one of them can speak
        // for the channel: 12, 24 and 36 belong to channels 0, 1 and 2.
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
    // For these behaviours the graph shows no curve, so lines left from the last selection are
    // hidden instead of redrawn.
    if (L == 3 || L == 4 || L == 7) {
        HideAllCurves();
        return;
    }
    for (const int c : drivingChannels(L))
        DrawTransferCurve(c, f);
}

// Lays out the 13 segments of one channel's curve for one output, from the slider positions and
// not from the chip. The curve therefore follows a drag before anything is written.
void Advanced46AFCForm::DrawTransferCurve(int channel, int fan) {
    if (Refreshing() || !m_graph.isSet())
        return;
    const AfcControls& k = m_controls;
    // The range labels are written whatever the channel and tab.
    const RangeTexts46 texts = RangeTexts46::forCoding(ExtendedTempRange());
    k.TempRangeLow1LBL[0]->setCaption(texts.low1);
    k.TempRangeLowLBL[0]->setCaption(texts.low);
    k.TempRangeHigh1LBL[0]->setCaption(texts.high1);
    k.TempRangeHighLBL[0]->setCaption(texts.high);
    if (!inRange(channel) || !inRange(fan))
        return;
    const auto c = static_cast<std::size_t>(channel);
    const auto f = static_cast<std::size_t>(fan);

    TwipsLine* minLine = k.MinPWMLine[f];
    // Must be done before the inputs are gathered, because in.yMin is taken from this line.
    minLine->setY1(YCord(static_cast<float>(k.MinPWMSlider[f]->value())));
    minLine->setY2(minLine->y1());

    CurveInputs46 in;
    in.tmin = k.TMINSlider[c]->value();
    in.therm = k.TTHERMSlider[c]->value();
    in.thyst = k.THYSTSlider[c]->value();
    in.minPwm = k.MinPWMSlider[f]->value();
    in.maxPwm = k.MaxPWMSlider[f]->value();
    in.yMin = minLine->y1();
    in.fullOnTherm = m_fthermChk->checkState() == Qt::Checked;
    // The slider can stand between two codes, so its value is rounded to a whole Trange code
    // first.
    in.slope = ramp46::slope(in.minPwm, chipio::roundHalfEven(k.TRangeSlider[c]->value()));
    // The graph's right edge, whatever top the temperature sliders have.
    in.right = XCord(255);

    std::array<Segment46, TransferCurve46::Segments> segments;
    // Channel 1 starts at element 13 and ends at 25.
    const std::size_t first = 13u * c;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const TwipsLine* l = m_heating[first + s];
        // The present ends and visibility go in as the starting state, and the layout's result is
        // copied back below.
        segments[s] = {l->x1(), l->y1(), l->x2(), l->y2(), l->isVisible()};
    }
    TransferCurve46::layout(m_graph, in, segments);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        TwipsLine* l = m_heating[first + s];
        const Segment46& seg = segments[s];
        l->setPoints(seg.x1, seg.y1, seg.x2, seg.y2);
        // Only segments 5, 11 and 12 are the curve's own to show or hide.
        if (s == 5 || s == 11 || s == 12)
            l->setVisible(seg.visible);
    }
}

// Brings the caption and marker line in step with the slider, then redraws the curves of the
// output in view. It does not write to the chip, so it can run during a drag and after a load
// alike.
void Advanced46AFCForm::display(Advanced46Slider kind, int Index) {
    if (!inRange(Index))
        return;
    const auto i = static_cast<std::size_t>(Index);
    const AfcControls& k = m_controls;
    const double v = slider(kind, Index)->value();
    // Shared by the Therm and Trange cases; it reads the Therm slider directly because v holds the
    // Trange code in the second one.
    const auto placeTherm = [&] {
        TwipsLine* l = k.TTHERMLine[i];
        l->setX1(XCord(static_cast<float>(k.TTHERMSlider[i]->value())));
        l->setX2(l->x1());
        k.TTHERMSlider[i]->setCaption(
            temperatureCaption(QStringLiteral("Ttherm ("), k.TTHERMSlider[i]->value() - temperatureOffset()));
    };
    switch (kind) {
    case Advanced46Slider::Tmin: {
        TwipsLine* l = k.TminLine[i];
        l->setX1(XCord(static_cast<float>(v)));
        l->setX2(l->x1());
        k.TMINSlider[i]->setCaption(temperatureCaption(QStringLiteral("Tmin ("), v - temperatureOffset()));
        break;
    }
    case Advanced46Slider::Therm:
        placeTherm();
        break;
    case Advanced46Slider::Trange: {
        // Rounded and limited to 0..15 because the result is used as an index into TrangeTable.
        const int code = std::clamp(chipio::roundHalfEven(v), 0, 15);
        k.TRangeSlider[i]->setCaption(
            QStringLiteral("Trange:") +
            withLeadingBlank(Startup().TrangeTable[static_cast<std::size_t>(code)]) + QStringLiteral("C"));
        placeTherm();
        break;
    }
    case Advanced46Slider::Thyst:
        k.THYSTSlider[i]->setCaption(QStringLiteral("Thyst:") + withLeadingBlank(v) + QStringLiteral("C"));
        break;
    case Advanced46Slider::MinPWM: {
        TwipsLine* l = k.MinPWMLine[i];
        l->setY1(YCord(static_cast<float>(v)));
        l->setY2(l->y1());
        k.MinPWMSlider[i]->setCaption(pwmValueText(QStringLiteral("Min PWM:"), v));
        break;
    }
    case Advanced46Slider::MaxPWM: {
        // The caption in every case; lines and curves only for a behaviour with driving channels.
        k.MaxPWMSlider[i]->setCaption(pwmValueText(QStringLiteral("Max PWM:"), v));
        const int f = k.FanTab->Tab();
        // Looks at the output in view, whichever slider was moved. With no valid tab, -1 is passed
        // on as no behaviour.
        const int L = inRange(f) ? k.FanBehaviorCOMBO[static_cast<std::size_t>(f)]->currentIndex() : -1;
        const std::span<const int> driving = drivingChannels(L);
        if (driving.empty())
            return;
        const float y = YCord(static_cast<float>(v));
        // The limit lines are held per temperature channel, so each channel that drives the output
        // gets the same height.
        for (const int c : driving) {
            TwipsLine* l = k.MaxPWMLine[static_cast<std::size_t>(c)];
            l->setY1(y);
            l->setY2(y);
        }
        break;
    }
    }
    // Reached in each case except a MaxPWM change without driving channels.
    RedrawCurvesForFan();
}

// Finishes a slider change: the display is updated first, then the value goes to the object that
// owns the setting. Changes made during a refresh are dropped, as they come from the chip already.
void Advanced46AFCForm::commit(Advanced46Slider kind, int Index) {
    if (Refreshing() || !inRange(Index))
        return;
    display(kind, Index);
    // The element's own channel or output, whichever tab is in view.
    const double v = slider(kind, Index)->value();
    switch (kind) {
    case Advanced46Slider::Tmin:
        // The position becomes degrees by taking off the offset: with an offset of 127, position
        // 167 writes 40 C.
        temperatureChannel(Index).SetTmin(chipio::roundHalfEven(v - temperatureOffset()));
        break;
    case Advanced46Slider::Therm:
        // Passed on as a float without rounding here, unlike Tmin.
        temperatureChannel(Index).SetTHERM(static_cast<float>(v - temperatureOffset()));
        break;
    case Advanced46Slider::Trange:
        temperatureChannel(Index).SetTrange_(chipio::roundHalfEven(v));
        break;
    case Advanced46Slider::Thyst:
        temperatureChannel(Index).SetThyst(chipio::roundHalfEven(v));
        break;
    case Advanced46Slider::MinPWM:
        pwmOutput(Index).SetMinPWMDutyCycle(chipio::roundHalfEven(v));
        break;
    case Advanced46Slider::MaxPWM:
        pwmOutput(Index).SetMaxPWMDutyCycle(chipio::roundHalfEven(v));
        break;
    }
}

void Advanced46AFCForm::FanBehaviorCOMBO_Click(int Index) {
    if (!inRange(Index))
        return;
    const int L = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex();
    // No selection gives -1, and then nothing is written.
    if (L >= 0 && L <= 7)
        pwmOutput(Index).SetFanBehavior(L);
}

void Advanced46AFCForm::showFanBehavior(int Index) {
    if (!inRange(Index))
        return;
    const auto i = static_cast<std::size_t>(Index);
    const int L = m_controls.FanBehaviorCOMBO[i]->currentIndex();
    // Outside the known behaviours the boxes keep their last state.
    if (L >= 0 && L <= 7) {
        const std::array<bool, 3> shown = boxesOf(L);
        for (std::size_t b = 0; b < 3; ++b)
            m_boxes[i][b]->setVisible(shown[b]);
    }
    // The graph follows the tab in view, which need not be Index. Showing comes before drawing: it
    // turns on all segments of a driving channel, and the drawing then decides on segments 5, 11
    // and 12 and hides the curves for behaviours 3, 4 and 7.
    ShowCurvesForFan(m_controls.FanTab->Tab());
    RedrawCurvesForFan();
}

void Advanced46AFCForm::AllowPWMOffCHK_Click(int Index) {
    if (inRange(Index))
        fanOutput(Index).Acoustics().SetEnableTmin_HystBelow(
            m_allowOff[static_cast<std::size_t>(Index)]->isChecked());
}

void Advanced46AFCForm::FTHERMCHK_Click() {
    // This one setting is read and written through Fan1, whichever output is in view.
    Fan1().SetFanSpeedAt100POnTHERM(m_fthermChk->isChecked());
}

void Advanced46AFCForm::FanTab_Click() {
    ShowCurvesForFan(m_controls.FanTab->Tab());
    // The new tab's values have to be in the sliders before the redraw below uses them.
    LoadSlidersFromDevice();
    RedrawCurvesForFan();
}

void Advanced46AFCForm::DisplayGraphCHK_Click(int Index) {
    if (Index < 0 || Index > 7)
        return;
    const bool on = m_displayGraph[static_cast<std::size_t>(Index)]->isChecked();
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
    AfcControls& k = m_controls;
    for (std::size_t i = 0; i < 3; ++i) {
        const int n = static_cast<int>(i);
        // A reading that failed leaves its line and caption as they were.
        if (const auto T =
                shell::readOrNone([n] { return static_cast<float>(temperatureChannel(n).ValueTemp()); })) {
            // The graph works in slider positions, so the offset is added for the line and taken
            // off again for the caption.
            const float u = *T + static_cast<float>(temperatureOffset());
            TwipsLine* tempLine = k.CurrentTempLine[i];
            tempLine->setX1(XCord(u));
            tempLine->setX2(tempLine->x1());
            k.CurrentTempLBL[i]->setCaption(QLatin1String(TempPrefix[i]) +
                                            withLeadingBlank(static_cast<double>(u) - temperatureOffset()) +
                                            QStringLiteral("C"));
        }
        if (const auto p = shell::readOrNone([n] { return pwmOutput(n).PWMDutyCycle(); })) {
            TwipsLine* dutyLine = k.CurrentPWMLine[i];
            // A duty reading is already in the 0 to 255 scale of the graph and needs no offset.
            dutyLine->setY1(YCord(*p));
            dutyLine->setY2(dutyLine->y1());
            k.CurrentPWMLBL[i]->setCaption(QLatin1String(DutyPrefix[i]) + wholePercentText(*p));
        }
    }
}

void Advanced46AFCForm::closeIdle(QCloseEvent* event) {
    // Cleared along with stopping the timer, so no later tick reads the chip for a closed window;
    // loadFromChip() starts both again.
    Startup().AdvancedAFCActive = false;
    m_timer->stop();
    event->accept();
}

} // namespace fancontrol
