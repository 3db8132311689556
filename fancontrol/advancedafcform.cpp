#include "fancontrol/advancedafcform.h"

#include "fancontrol/common/afcload.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/tabcontrol.h"
#include "model/globals.h"
#include "shell/startupstate.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

AdvancedAFCForm::AdvancedAFCForm()
    : AfcWindow(Name, {"Advanced AFC/Dynamic Tmin Control", WidthTwips, HeightTwips,
                       QPoint(LeftTwips, TopTwips), "MainTimer", 200, &StartupState::AdvancedAFCActive}),
      m_graph(m_controls, AdvancedAfcVariant), m_view(m_controls),
      m_temperatureSliders(m_controls, m_graph, *this, TemperatureSliders::Captions::OnSliders),
      m_pwmSliders(m_controls, m_graph, *this, PwmSliders::Curves::SharedGraph) {
    buildDesign();
    connectControls();
}

AdvancedAFCForm::~AdvancedAFCForm() = default;

void AdvancedAFCForm::connectControls() {
    wireSliders(*this, m_controls, m_temperatureSliders, m_pwmSliders);
    // Each box writes its state as the chip should keep it when its run comes.
    wireBoxesAndLists(&QCheckBox::toggled, [this](int i) {
        showDrivingBoxes(i, m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(i)]->currentIndex());
        m_view.ShowCurvesForFan(m_controls.FanTab->Tab());
    });
    for (const int i : {6, 7})
        onEvent(m_controls.DisplayGraphCHK[static_cast<std::size_t>(i)], &QCheckBox::toggled,
                [this, i] { m_view.DisplayGraphCHK_Click(i); });
    onEvent(m_controls.FanTab, &TabControl::Click,
            [this] { m_view.ShowCurvesForFan(m_controls.FanTab->Tab()); });
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    onBusEvent(m_controls.TempTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    readOnTicks();
}

void AdvancedAFCForm::loadFromChip() {
    timer()->start();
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

void AdvancedAFCForm::LoadSlidersFromDevice() {
    // A box set by the load raises its click, which writes the state just read back.
    loadChannelsAndFanTab();
    SlideValues();
}

void AdvancedAFCForm::SlideValues() {
    // Before the load has taken the graph's geometry nothing can be placed.
    if (m_graph.geometry().isSet())
        slideValues(m_temperatureSliders, m_pwmSliders);
}

void AdvancedAFCForm::UpdateCurrentReadings() {
    for (int i = 0; i < 3; ++i)
        showReadings(i, withLeadingBlank);
    // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
    for (int c = 0; c < 3; ++c)
        if (m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(c)]->checkState() == Qt::Checked)
            loadTmin(m_controls, c);
    SlideValues();
}

} // namespace fancontrol
