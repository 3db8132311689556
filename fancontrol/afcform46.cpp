#include "fancontrol/afcform46.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afcramp46.h"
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
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>

namespace fancontrol {

namespace {

constexpr std::array<Slider46, 6> DisplayOrder = {Slider46::MaxPWM, Slider46::MinPWM, Slider46::Tmin,
                                                  Slider46::Therm,  Slider46::Trange, Slider46::Thyst};

// Fan behaviour written at load by tab: local, remote 1, remote 2.
constexpr std::array<int, 3> BehaviorOfTab = {1, 0, 2};

const char* temperaturePrefix(int t) {
    switch (t) {
    case 0:
        return "Local Temp: ";
    case 1:
        return "Ext 1 Temp: ";
    default:
        return "Ext 2 Temp: ";
    }
}

} // namespace

AFCForm46::AFCForm46()
    : ChipWindow(Name),
      m_sliders(m_controls, m_graph, *this, [this](int t) { DrawTransferCurve(static_cast<uint8_t>(t)); }) {
    buildDesign();
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = QPoint(LeftTwips, TopTwips)});
    connectControls();
}

AFCForm46::~AFCForm46() = default;

void AFCForm46::connectControls() {
    for (const Slider46 kind : DisplayOrder) {
        for (int t = 0; t < 3; ++t) {
            instruments::GSlider* s = m_sliders.slider(kind, t);
            onEvent(s, &instruments::GSlider::display, [this, kind, t] { m_sliders.display(kind, t); });
            onBusEvent(s, &instruments::GSlider::commit, [this, kind, t] { m_sliders.commit(kind, t); });
        }
    }
    onChoice(
        *this, m_fthermChk, &QCheckBox::toggled, [this] { FTHERMCHK_Click(); },
        [this] { DrawTransferCurve(static_cast<uint8_t>(m_controls.FanTab->Tab())); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { FanTab_Click(); });
    // Skipped while a load, tab reload, commit or earlier tick of the window is on the bus.
    onTick(m_timer, [this] { UpdateCurrentReadings(); });
}

void AFCForm46::loadFromChip() {
    // A load that failed leaves the readings running all the same.
    winui::guardClick(this, [this] { load(); });
    m_timer->start();
}

void AFCForm46::load() {
    SetControlBackColors();
    const TwipsShape* graph = m_controls.Graph[0];
    m_graph = GraphGeometry(graph->left(), graph->top(), graph->width(), graph->height());
    FillTrangeTable();
    IntTemp().ReadUpdateTempRange();
    // The top position stands for 128 C in sign-and-magnitude coding, which the chip cannot hold.
    const double top = ExtendedTempRange() ? 255 : 254;
    for (int t = 0; t < 3; ++t) {
        m_sliders.slider(Slider46::Tmin, t)->setMaximum(top);
        m_sliders.slider(Slider46::Therm, t)->setMaximum(top);
    }

    // A list shows its behaviour only when it was written.
    std::array<bool, 3> written{};
    for (std::size_t t = 0; t < 3; ++t) {
        const shell::ReadCheck check;
        pwmOutput(static_cast<int>(t)).SetFanBehavior(BehaviorOfTab[t]);
        written[t] = check.ok();
    }
    for (std::size_t t = 0; t < 3; ++t)
        if (written[t])
            m_controls.FanBehaviorCOMBO[t]->setCurrentIndex(BehaviorOfTab[t]);

    {
        RefreshingScope refreshing(*this);
        LoadSlidersFromDevice();
    }
    DrawTransferCurve(static_cast<uint8_t>(m_controls.FanTab->Tab()));
}

void AFCForm46::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
    for (TwipsCanvas* f : m_frames)
        f->setBackColor(back);
}

void AFCForm46::LoadSlidersFromDevice() {
    // A change of the box counts as its click, which writes the setting back.
    if (const auto full = shell::readOrNone([] { return Fan1().FanSpeedAt100POnTHERM(); }))
        m_fthermChk->setChecked(*full);

    const int t = m_controls.FanTab->Tab();
    if (t >= 0 && t <= 2) {
        const auto ut = static_cast<std::size_t>(t);
        Temperature& C = temperatureChannel(t);
        AfcControls& k = m_controls;

        loadPwmLimitsAndBehavior(k, t);
        loadTmin(k, t);
        if (const auto therm = shell::readOrNone([&] { return C.THERM(); }))
            k.TTHERMSlider[ut]->setValue(*therm + static_cast<float>(temperatureOffset()));
        if (const auto code = shell::readOrNone([&] { return C.Trange_(); }))
            k.TRangeSlider[ut]->setValue(*code);
        if (const auto thyst = shell::readOrNone([&] { return C.Thyst(); }))
            k.THYSTSlider[ut]->setValue(*thyst);
    }
    RefreshSliderDisplays();
}

void AFCForm46::RefreshSliderDisplays() {
    // Counted: a refresh inside the load leaves the load's own mark in place.
    RefreshingScope refreshing(*this);
    for (int t = 0; t < 3; ++t)
        for (const Slider46 kind : DisplayOrder)
            m_sliders.display(kind, t);
}

void AFCForm46::UpdateCurrentReadings() {
    const int t = m_controls.FanTab->Tab();
    if (t >= 0 && t <= 2) {
        const auto ut = static_cast<std::size_t>(t);
        AfcControls& k = m_controls;
        // A reading that failed leaves its line and label as they were.
        if (const auto T =
                shell::readOrNone([&] { return chipio::roundHalfEven(temperatureChannel(t).ValueTemp()); })) {
            const int u = *T + temperatureOffset();
            TwipsLine* tempLine = k.CurrentTempLine[ut];
            tempLine->setX1(XCord(static_cast<float>(u)));
            tempLine->setX2(tempLine->x1());
            k.CurrentTempLBL[ut]->setCaption(currentTemperatureText(QLatin1String(temperaturePrefix(t)), *T));
            k.CurrentTempLBL[ut]->setLeft(tempLine->x1() - 500);
        }

        if (const auto p = shell::readOrNone([&] { return pwmOutput(t).PWMDutyCycle(); })) {
            TwipsLine* dutyLine = k.CurrentPWMLine[ut];
            dutyLine->setY1(YCord(*p));
            dutyLine->setY2(dutyLine->y1());
            k.CurrentPWMLBL[ut]->setCaption(dutyCycleText(t + 1, *p));
            k.CurrentPWMLBL[ut]->setTop(dutyLine->y2());
        }
    }
    RefreshSliderDisplays();
}

void AFCForm46::FTHERMCHK_Click() {
    Fan1().SetFanSpeedAt100POnTHERM(m_fthermChk->isChecked());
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
    if (Refreshing() || Index > 2 || !m_graph.isSet())
        return;
    const AfcControls& k = m_controls;
    const RangeTexts46 texts = RangeTexts46::forCoding(ExtendedTempRange());
    k.TempRangeLow1LBL[Index]->setCaption(texts.low1);
    k.TempRangeLowLBL[Index]->setCaption(texts.low);
    k.TempRangeHigh1LBL[Index]->setCaption(texts.high1);
    k.TempRangeHighLBL[Index]->setCaption(texts.high);

    CurveInputs46 in;
    in.tmin = k.TMINSlider[Index]->value();
    in.therm = k.TTHERMSlider[Index]->value();
    in.thyst = k.THYSTSlider[Index]->value();
    in.minPwm = k.MinPWMSlider[Index]->value();
    in.maxPwm = k.MaxPWMSlider[Index]->value();
    in.yMin = k.MinPWMLine[Index]->y1();
    in.fullOnTherm = m_fthermChk->checkState() == Qt::Checked;
    in.slope = GetTrangeSlope(Index);
    // The graph's right edge, whatever top the temperature sliders have.
    in.right = XCord(255);

    std::array<Segment46, TransferCurve46::Segments> segments;
    const std::size_t first = 13u * Index;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const TwipsLine* line = m_heating[first + s];
        segments[s] = {line->x1(), line->y1(), line->x2(), line->y2(), line->isVisible()};
    }
    TransferCurve46::layout(m_graph, in, segments);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        TwipsLine* line = m_heating[first + s];
        const Segment46& seg = segments[s];
        line->setPoints(seg.x1, seg.y1, seg.x2, seg.y2);
        line->setVisible(seg.visible);
    }
}

void AFCForm46::closeIdle(QCloseEvent* event) {
    m_timer->stop();
    event->accept();
}

} // namespace fancontrol
