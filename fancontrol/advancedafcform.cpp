#include "fancontrol/advancedafcform.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afcreads.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/channelsliderload.h"
#include "fancontrol/controlwiring.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/progresssteps.h"
#include "shell/readcheck.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace fancontrol {

namespace {

constexpr std::array<const char*, 3> TempPrefix = {"Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: "};

bool ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

} // namespace

AdvancedAFCForm::AdvancedAFCForm()
    : ChipWindow(Name), m_graph(m_controls, AdvancedAfcVariant), m_view(m_controls, m_own),
      m_temperatureSliders(m_controls, m_graph, *this, TemperatureSliders::Captions::OnSliders),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::SharedGraph) {
    buildDesign();
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = QPoint(LeftTwips, TopTwips)});
    connectControls();
}

AdvancedAFCForm::~AdvancedAFCForm() = default;

void AdvancedAFCForm::connectControls() {
    wireSliders(*this, m_controls, m_temperatureSliders, m_pwmSliders);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Each box writes its state as the chip should keep it when its run comes.
        onChoice(*this, m_controls.EnableDynamicTminCHK[u], &QCheckBox::toggled, [this, i, u] {
            temperatureChannel(i).SetDynamicTminEnabled(ticked(m_controls.EnableDynamicTminCHK[u]));
        });
        onChoice(*this, m_own.CopyOpPtCHK[u], &QCheckBox::toggled,
                 [this, i, u] { temperatureChannel(i).SetCopyTempToOpPt(ticked(m_own.CopyOpPtCHK[u])); });
        onChoice(*this, m_own.AllowPWMOffCHK[u], &QCheckBox::toggled, [this, i, u] {
            acousticsOfFan(i).SetEnableTmin_HystBelow(ticked(m_own.AllowPWMOffCHK[u]));
        });
        onChoice(
            *this, m_controls.FanBehaviorCOMBO[u], &QComboBox::currentIndexChanged,
            [this, i] { FanBehaviorCOMBO_Click(i); },
            [this, i] {
                const int behavior = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(i)]->currentIndex();
                m_view.showDrivingBoxes(i, behavior);
                m_view.ShowCurvesForFan(m_controls.FanTab->Tab());
            });
    }
    for (const int i : {6, 7})
        onEvent(m_own.DisplayGraphCHK[static_cast<std::size_t>(i)], &QCheckBox::toggled,
                [this, i] { m_view.DisplayGraphCHK_Click(i); });
    onEvent(m_controls.FanTab, &TabControl::Click,
            [this] { m_view.ShowCurvesForFan(m_controls.FanTab->Tab()); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onBusEvent(m_own.TempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onTick(m_mainTimer, [this] {
        if (Startup().AdvancedAFCActive)
            UpdateCurrentReadings();
    });
}

void AdvancedAFCForm::loadFromChip() {
    m_mainTimer->start();
    load();
}

void AdvancedAFCForm::load() {
    SetControlBackColors();
    if (!Startup().AdvancedAFCActive)
        return;
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();
    LoadSlidersFromDevice();
}

void AdvancedAFCForm::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
}

void AdvancedAFCForm::LoadSlidersFromDevice() {
    setTemperatureTops(m_controls);
    shell::ProgressSteps progress(ChannelSliderLoad::ProgressMax);
    // A box set by the load raises its click, which writes the state just read back.
    ChannelSliderLoad(m_controls, m_own.CopyOpPtCHK, m_own.AllowPWMOffCHK).run(progress);
    SlideValues();
}

void AdvancedAFCForm::SlideValues() {
    // Before the load has taken the graph's geometry nothing can be placed.
    if (!m_graph.geometry().isSet())
        return;
    RefreshingScope refreshing(*this);
    for (int c = 0; c < 3; ++c)
        for (const TempSlider s : TemperatureSliderOrder)
            m_temperatureSliders.display(s, c);
    const int f = m_controls.FanTab->Tab();
    if (f >= 0 && f <= 2) {
        m_pwmSliders.display(PwmSlider::Max, f);
        m_pwmSliders.display(PwmSlider::Min, f);
    }
}

void AdvancedAFCForm::UpdateCurrentReadings() {
    AfcControls& k = m_controls;
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // A reading that failed leaves its line and caption as they were.
        if (const auto T = shell::readOrNone([i] { return temperatureChannel(i).ValueTemp(); })) {
            float ReadingValue = static_cast<float>(*T);
            ReadingValue += static_cast<float>(temperatureOffset());
            TwipsLine* tempLine = k.CurrentTempLine[u];
            tempLine->setX1(m_graph.XCord(ReadingValue));
            tempLine->setX2(tempLine->x1());
            k.CurrentTempLBL[u]->setCaption(
                QLatin1String(TempPrefix[u]) +
                withLeadingBlank(ReadingValue - static_cast<float>(temperatureOffset())) +
                QStringLiteral("C"));
        }

        if (const auto duty = shell::readOrNone([i] { return pwmOutput(i).PWMDutyCycle(); })) {
            const float ReadingValue = *duty;
            TwipsLine* dutyLine = k.CurrentPWMLine[u];
            dutyLine->setY1(m_graph.YCord(ReadingValue));
            dutyLine->setY2(dutyLine->y1());
            k.CurrentPWMLBL[u]->setCaption(QStringLiteral("PWM %1 Duty Cycle: ").arg(i + 1) +
                                           withLeadingBlank(std::floor(*duty / 2.55)));
        }
    }
    // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
    for (int c = 0; c < 3; ++c)
        if (ticked(k.EnableDynamicTminCHK[static_cast<std::size_t>(c)]))
            loadTmin(k, c);
    SlideValues();
}

void AdvancedAFCForm::FanBehaviorCOMBO_Click(int Index) {
    if (Index < 0 || Index > 2)
        return;
    // Only a fan behaviour fits the field; no choice writes nothing.
    const int behavior = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex();
    if (behavior >= 0 && behavior <= 7)
        pwmOutput(Index).SetFanBehavior(behavior);
}

void AdvancedAFCForm::SetDefaultSliderValues() {
    AfcControls& k = m_controls;
    for (std::size_t i = 0; i < 3; ++i) {
        k.MaxPWMSlider[i]->setValue(200);
        k.MaxTempLimitSlider[i]->setValue(0);
        k.MinTempLimitSlider[i]->setValue(0);
        k.OpPointSlider[i]->setValue(0);
        k.TMINSlider[i]->setValue(100);
        k.TTHERMSlider[i]->setValue(250);
        k.TRangeSlider[i]->setValue(15);
        k.THYSTSlider[i]->setValue(10);
        k.MinPWMSlider[i]->setValue(50);
    }
}

uint8_t AdvancedAFCForm::TempChannelForFan() const {
    const int tab = std::clamp(m_controls.FanTab->Tab(), 0, 2);
    switch (m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(tab)]->currentIndex()) {
    case 0:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

void AdvancedAFCForm::closeIdle(QCloseEvent* event) {
    Startup().AdvancedAFCActive = false;
    m_mainTimer->stop();
    event->accept();
}

} // namespace fancontrol
