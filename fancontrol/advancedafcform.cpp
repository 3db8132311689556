#include "fancontrol/advancedafcform.h"

#include "fancontrol/afcchannels.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/busqueue.h"
#include "fancontrol/progresssteps.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/twips.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace fancontrol {

namespace {

constexpr std::array<TempSlider, 7> TemperatureSliderOrder = {
    TempSlider::MaxTempLimit, TempSlider::MinTempLimit, TempSlider::OpPoint, TempSlider::Tmin,
    TempSlider::Therm,        TempSlider::Trange,       TempSlider::Thyst};

constexpr std::array<const char*, 3> TempPrefix = {"Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: "};

QString key(const char* name, int index) {
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

bool ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

Acoustics& acousticsOfFan(int fan) {
    switch (fan) {
    case 0:
        return Fan1().Acoustics();
    case 1:
        return Fan2().Acoustics();
    default:
        return Fan3().Acoustics();
    }
}

} // namespace

AdvancedAFCForm::AdvancedAFCForm()
    : ChipWindow(Name), m_graph(m_controls, AdvancedAfcVariant), m_view(m_controls, m_own),
      m_temperatureSliders(m_controls, m_graph, *this, TemperatureSliders::Captions::OnSliders),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::SharedGraph) {
    buildDesign();
    m_queue = new BusQueue(*this);
    connectControls();
    m_mainTimer->start();
    BusScope scope(*this);
    runGuarded([this] { load(); });
}

AdvancedAFCForm::~AdvancedAFCForm() = default;

void AdvancedAFCForm::connectControls() {
    for (const TempSlider kind : TemperatureSliderOrder) {
        for (int c = 0; c < 3; ++c) {
            instruments::GSlider* slider = temperatureSlider(m_controls, kind, c);
            onEvent(slider, &instruments::GSlider::display,
                    [this, kind, c] { m_temperatureSliders.display(kind, c); });
            onEvent(slider, &instruments::GSlider::commit, [this, kind, c, name = slider->objectName()] {
                if (!Refreshing())
                    m_queue->run(name, [this, kind, c] { m_temperatureSliders.commit(kind, c); });
            });
        }
    }
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        for (const PwmSlider kind : {PwmSlider::Max, PwmSlider::Min}) {
            instruments::GSlider* slider =
                kind == PwmSlider::Max ? m_controls.MaxPWMSlider[u] : m_controls.MinPWMSlider[u];
            onEvent(slider, &instruments::GSlider::display,
                    [this, kind, i] { m_pwmSliders.display(kind, i); });
            onEvent(slider, &instruments::GSlider::commit, [this, kind, i, name = slider->objectName()] {
                if (!Refreshing())
                    m_queue->run(name, [this, kind, i] { m_pwmSliders.commit(kind, i); });
            });
        }
        // Each box writes its state as the chip should keep it when its run comes.
        onEvent(m_controls.EnableDynamicTminCHK[u], &QCheckBox::toggled, [this, i, u] {
            m_queue->run(key("EnableDynamicTminCHK", i), [this, i, u] {
                temperatureChannel(i).SetDynamicTminEnabled(ticked(m_controls.EnableDynamicTminCHK[u]));
            });
        });
        onEvent(m_own.CopyOpPtCHK[u], &QCheckBox::toggled, [this, i, u] {
            m_queue->run(key("CopyOpPtCHK", i), [this, i, u] {
                temperatureChannel(i).SetCopyTempToOpPt(ticked(m_own.CopyOpPtCHK[u]));
            });
        });
        onEvent(m_own.AllowPWMOffCHK[u], &QCheckBox::toggled, [this, i, u] {
            m_queue->run(key("AllowPWMOffCHK", i), [this, i, u] {
                acousticsOfFan(i).SetEnableTmin_HystBelow(ticked(m_own.AllowPWMOffCHK[u]));
            });
        });
        onEvent(m_controls.FanBehaviorCOMBO[u], &QComboBox::currentIndexChanged,
                [this, i] { FanBehaviorCOMBO_Click(i); });
    }
    for (const int i : {6, 7})
        onEvent(m_own.DisplayGraphCHK[static_cast<std::size_t>(i)], &QCheckBox::toggled,
                [this, i] { m_view.DisplayGraphCHK_Click(i); });
    onEvent(m_controls.FanTab, &TabControl::Click, [this] {
        m_view.ShowCurvesForFan(m_controls.FanTab->Tab());
        m_queue->run(QStringLiteral("Load"), [this] { LoadSlidersFromDevice(); });
    });
    onEvent(m_own.TempTab, &TabControl::Click,
            [this] { m_queue->run(QStringLiteral("Load"), [this] { LoadSlidersFromDevice(); }); });
    onTick(m_mainTimer, [this] {
        if (Startup().AdvancedAFCActive)
            UpdateCurrentReadings();
    });
}

void AdvancedAFCForm::load() {
    SetControlBackColors();
    if (!Startup().AdvancedAFCActive)
        return;
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();
    if (closing())
        return;
    // The top position stands for a temperature that only the offset coding holds.
    const double top = ExtendedTempRange() ? 255 : 254;
    for (const TempSlider s : {TempSlider::Tmin, TempSlider::Therm, TempSlider::OpPoint,
                               TempSlider::MinTempLimit, TempSlider::MaxTempLimit})
        for (int c = 0; c < 3; ++c)
            temperatureSlider(m_controls, s, c)->setMaximum(top);
    LoadSlidersFromDevice();
}

void AdvancedAFCForm::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
}

void AdvancedAFCForm::LoadSlidersFromDevice() {
    AfcControls& k = m_controls;
    ProgressSteps progress(13);

    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        Temperature& C = temperatureChannel(c);
        const auto temperature = [](double t) { return t + temperatureOffset(); };
        // A box set here raises its click, which writes the state just read back.
        const std::array<std::function<void()>, 9> steps = {{
            [&] {
                const bool on = C.DynamicTminEnabled();
                if (!closing())
                    k.EnableDynamicTminCHK[u]->setChecked(on);
            },
            [&] {
                const double v = temperature(C.HighLimitTemp());
                if (!closing())
                    k.MaxTempLimitSlider[u]->setValue(v);
            },
            [&] {
                const double v = temperature(C.LowLimitTemp());
                if (!closing())
                    k.MinTempLimitSlider[u]->setValue(v);
            },
            [&] {
                const double v = temperature(C.OperatingPoint());
                if (!closing())
                    k.OpPointSlider[u]->setValue(v);
            },
            [&] {
                const double v = temperature(C.Tmin());
                if (!closing())
                    k.TMINSlider[u]->setValue(v);
            },
            [&] {
                const float v = C.THERM() + static_cast<float>(temperatureOffset());
                if (!closing())
                    k.TTHERMSlider[u]->setValue(v);
            },
            [&] {
                const int v = C.Trange_();
                if (!closing())
                    k.TRangeSlider[u]->setValue(v);
            },
            [&] {
                const int v = C.Thyst();
                if (!closing())
                    k.THYSTSlider[u]->setValue(v);
            },
            [&] {
                const bool on = C.CopyTempToOpPt();
                if (!closing())
                    m_own.CopyOpPtCHK[u]->setChecked(on);
            },
        }};
        int step = 0;
        for (const auto& run : steps) {
            run();
            if (closing())
                return;
            progress.setValue(++step);
        }
    }

    const int f = k.FanTab->Tab();
    if (f >= 0 && f <= 2) {
        const auto u = static_cast<std::size_t>(f);
        ::PWM& P = pwmOutput(f);
        const std::array<std::function<void()>, 4> steps = {{
            [&] {
                const uint8_t v = P.MaxPWMDutyCycle();
                if (!closing())
                    k.MaxPWMSlider[u]->setValue(v);
            },
            [&] {
                const uint8_t v = P.MinPWMDutyCycle();
                if (!closing())
                    k.MinPWMSlider[u]->setValue(v);
            },
            [&] {
                const int v = P.FanBehavior();
                if (!closing())
                    k.FanBehaviorCOMBO[u]->setCurrentIndex(v);
            },
            [&] {
                const bool on = acousticsOfFan(f).EnableTmin_HystBelow();
                if (!closing())
                    m_own.AllowPWMOffCHK[u]->setChecked(on);
            },
        }};
        int step = 9;
        for (const auto& run : steps) {
            run();
            if (closing())
                return;
            progress.setValue(++step);
        }
    }
    SlideValues();
}

void AdvancedAFCForm::SlideValues() {
    // Before the load has taken the graph's geometry nothing can be placed.
    if (closing() || !m_graph.geometry().isSet())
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
        float ReadingValue = static_cast<float>(temperatureChannel(i).ValueTemp());
        if (closing())
            return;
        ReadingValue += static_cast<float>(temperatureOffset());
        TwipsLine* tempLine = k.CurrentTempLine[u];
        tempLine->setX1(m_graph.XCord(ReadingValue));
        tempLine->setX2(tempLine->x1());
        k.CurrentTempLBL[u]->setCaption(
            QLatin1String(TempPrefix[u]) +
            withLeadingBlank(ReadingValue - static_cast<float>(temperatureOffset())) + QStringLiteral("C"));

        const uint8_t duty = pwmOutput(i).PWMDutyCycle();
        if (closing())
            return;
        ReadingValue = duty;
        TwipsLine* dutyLine = k.CurrentPWMLine[u];
        dutyLine->setY1(m_graph.YCord(ReadingValue));
        dutyLine->setY2(dutyLine->y1());
        k.CurrentPWMLBL[u]->setCaption(QStringLiteral("PWM %1 Duty Cycle: ").arg(i + 1) +
                                       withLeadingBlank(std::floor(duty / 2.55)));
    }
    // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        if (!ticked(k.EnableDynamicTminCHK[u]))
            continue;
        const int tmin = temperatureChannel(c).Tmin();
        if (closing())
            return;
        k.TMINSlider[u]->setValue(tmin + temperatureOffset());
    }
    SlideValues();
}

void AdvancedAFCForm::FanBehaviorCOMBO_Click(int Index) {
    if (Index < 0 || Index > 2)
        return;
    const int behavior = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex();
    m_view.showDrivingBoxes(Index, behavior);
    m_view.ShowCurvesForFan(m_controls.FanTab->Tab());
    m_queue->run(key("FanBehaviorCOMBO", Index), [this, Index] { writeFanBehavior(Index); });
}

void AdvancedAFCForm::writeFanBehavior(int Index) {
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

bool AdvancedAFCForm::event(QEvent* event) {
    // The main window's frame around the window has a fixed border and no maximise button; set
    // while the frame is not shown yet, since new flags hide a shown window.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isVisible()) {
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
            if (sub->layout())
                sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
        }
    }
    return ChipWindow::event(event);
}

void AdvancedAFCForm::showEvent(QShowEvent* event) {
    ChipWindow::showEvent(event);
    QWidget* f = frame();
    if (!m_placed && f != this) {
        m_placed = true;
        f->move(winui::twipsToPixels(LeftTwips), winui::twipsToPixels(TopTwips));
    }
}

void AdvancedAFCForm::closeIdle(QCloseEvent* event) {
    Startup().AdvancedAFCActive = false;
    m_mainTimer->stop();
    event->accept();
}

} // namespace fancontrol
