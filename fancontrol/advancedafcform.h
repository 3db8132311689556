#pragma once

#include "fancontrol/advancedafcview.h"
#include "fancontrol/afccontrols.h"
#include "fancontrol/afcgraph.h"
#include "fancontrol/pwmsliders.h"
#include "fancontrol/temperaturesliders.h"
#include "shell/chipwindow.h"
#include "shell/windowdesign.h"
#include "shell/windowregistry.h"

#include <array>

class QTimer;

namespace fancontrol {

class TwipsCanvas;
class TwipsLabel;

// The advanced automatic fan control window of the first family: the transfer curves of all three
// temperature channels on one graph, each output's fan behaviour, dynamic Tmin and switch-off
// options, and the measured temperatures and duties on a 200 ms timer.
class AdvancedAFCForm : public shell::ChipWindow, public shell::SlidesValuesOnOpening {
    Q_OBJECT
public:
    static constexpr char Name[] = "AdvancedAFCForm";

    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    static constexpr int WidthTwips = 8085;
    static constexpr int HeightTwips = 5715;
    static constexpr shell::WindowDesign design() {
        return {WidthTwips, HeightTwips, true, LeftTwips, TopTwips};
    }

    // Builds the window; it reads the chip when first shown, while AdvancedAFCActive is set.
    AdvancedAFCForm();
    ~AdvancedAFCForm() override;

    // Brings the markers, captions, shades and curves in line with the sliders; reads nothing.
    void SlideValues() override;

    const AfcControls& controls() const { return m_controls; }
    const AdvancedAfcControls& ownControls() const { return m_own; }
    const AfcGraph& graph() const { return m_graph; }
    TwipsCanvas* afcFrame() const { return m_frame; }
    QTimer* mainTimer() const { return m_mainTimer; }

    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }
    float FromXCord(float x) const { return m_graph.FromXCord(x); }
    float FromYCord(float y) const { return m_graph.FromYCord(y); }
    float XCord(float xValue) const { return m_graph.XCord(xValue); }
    float YCord(float yValue) const { return m_graph.YCord(yValue); }

protected:
    // Starts the readings and reads every channel and the first fan tab.
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildDesign();
    void buildMeasuredFrame();
    void buildTempTab(int c);
    void buildGraph();
    void buildFanTab(int f);
    void connectControls();

    void load();
    void SetControlBackColors();
    void LoadSlidersFromDevice();
    void UpdateCurrentReadings();
    void FanBehaviorCOMBO_Click(int Index);
    void SetDefaultSliderValues();
    uint8_t TempChannelForFan() const;

    AfcControls m_controls;
    AdvancedAfcControls m_own;
    AfcGraph m_graph;
    AdvancedAfcView m_view;
    TemperatureSliders m_temperatureSliders;
    PwmSliders m_pwmSliders;
    TwipsCanvas* m_frame = nullptr;
    QTimer* m_mainTimer = nullptr;
};

} // namespace fancontrol
