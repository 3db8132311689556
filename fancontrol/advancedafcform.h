#pragma once

#include "fancontrol/advancedafcview.h"
#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afcwindow.h"
#include "fancontrol/common/pwmsliders.h"
#include "fancontrol/common/temperaturesliders.h"
#include "shell/windowregistry.h"

namespace fancontrol {

// The advanced automatic fan control window of the first family: the transfer curves of all three
// temperature channels on one graph, each output's fan behaviour, dynamic Tmin and switch-off
// options, and the measured temperatures and duties on a 200 ms timer.
class AdvancedAFCForm : public AfcWindow, public shell::SlidesValuesOnOpening {
    Q_OBJECT
public:
    static constexpr char Name[] = "AdvancedAFCForm";

    static constexpr int WidthTwips = 8085;
    static constexpr int HeightTwips = 5715;
    static constexpr shell::WindowDesign design() { return placedDesign(WidthTwips, HeightTwips); }

    // Builds the window; it reads the chip when first shown, while AdvancedAFCActive is set.
    AdvancedAFCForm();
    ~AdvancedAFCForm() override;

    // Brings the markers, captions, shades and curves in line with the sliders; reads nothing.
    void SlideValues() override;

    const AfcGraph& graph() const { return m_graph; }
    const GraphGeometry& graphGeometry() const override { return m_graph.geometry(); }
    TwipsCanvas* afcFrame() const { return m_frame; }
    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }

protected:
    // Starts the readings and reads every channel and the first fan tab.
    void loadFromChip() override;

private:
    void buildDesign();
    void buildTempTab(int c);
    void buildGraph();
    void connectControls();

    void load();
    void LoadSlidersFromDevice();
    void UpdateCurrentReadings() override;

    AfcGraph m_graph;
    AdvancedAfcView m_view;
    TemperatureSliders m_temperatureSliders;
    PwmSliders m_pwmSliders;
    TwipsCanvas* m_frame = nullptr;
};

} // namespace fancontrol
