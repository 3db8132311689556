#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/afcgraph.h"
#include "fancontrol/pwmsliders.h"
#include "fancontrol/temperaturesliders.h"
#include "shell/chipwindow.h"

#include <array>

class QTimer;

namespace fancontrol {

class TwipsCanvas;

// The tabbed automatic fan control window of the first family: tab t shows PWM output t + 1
// driven by channel t (local, remote 1, remote 2), its transfer curve and sliders, the output's
// fan behaviour (shown only) and the channel's dynamic Tmin box; a 300 ms timer shows the
// visible tab's readings and follows the chip's Tmin while dynamic Tmin is on.
class AFCForm : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "AFCForm";

    static constexpr int WidthTwips = 8055;
    static constexpr int HeightTwips = 6720;

    // Builds the window; it forces the fan behaviours and reads the chip when first shown.
    AFCForm();
    ~AFCForm() override;

    const AfcControls& controls() const { return m_controls; }
    const AfcGraph& graph() const { return m_graph; }
    QTimer* afcTimer() const { return m_afcTimer; }

    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }
    float XCord(float xValue) const { return m_graph.XCord(xValue); }
    float YCord(float yValue) const { return m_graph.YCord(yValue); }
    float FromXCord(float x) const { return m_graph.FromXCord(x); }
    float FromYCord(float y) const { return m_graph.FromYCord(y); }

protected:
    // Forces the fan behaviours of the pairing and reads the first tab; the readings follow.
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildDesign();
    void buildTab(int tab);
    void connectControls();

    void load();
    void SetControlBackColors();
    void LoadSlidersFromDevice();
    void RefreshSliderDisplays();
    void UpdateCurrentReadings();
    void EnableDynamicTminCHK_Click(int Index);

    AfcControls m_controls;
    AfcGraph m_graph;
    TemperatureSliders m_temperatureSliders;
    PwmSliders m_pwmSliders;
    std::array<TwipsCanvas*, 3> m_frames{};
    QTimer* m_afcTimer = nullptr;
};

} // namespace fancontrol
