#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/afccurve46.h"
#include "fancontrol/afcgraph.h"
#include "fancontrol/afcsliders46.h"
#include "shell/chipwindow.h"
#include "shell/windowdesign.h"

#include <array>
#include <cstdint>

class QTimer;

namespace fancontrol {

class TwipsCanvas;

// The basic automatic fan control window of the second family: one tab per PWM output, each
// driven by the channel the window ties it to (PWM 1 by local, PWM 2 by remote 1, PWM 3 by
// remote 2), with its transfer curve, six sliders that write the chip when the user commits them,
// the THERM full-speed box for all outputs, and the tab's temperature and duty every 300 ms.
class AFCForm46 : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "AFCForm46";

    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    static constexpr int WidthTwips = 8070;
    static constexpr int HeightTwips = 6390;
    static constexpr shell::WindowDesign design() {
        return {WidthTwips, HeightTwips, true, LeftTwips, TopTwips};
    }

    // Builds the window; it ties the outputs to their channels and reads the chip when first shown.
    AFCForm46();
    ~AFCForm46() override;

    const AfcControls& controls() const { return m_controls; }
    TwipsLine* HeatingLine(int n) const { return m_heating.at(static_cast<std::size_t>(n)); }
    QCheckBox* FTHERMCHK() const { return m_fthermChk; }
    QTimer* AFCTimer() const { return m_timer; }
    TwipsCanvas* afcFrame(int tab) const { return m_frames.at(static_cast<std::size_t>(tab)); }
    const GraphGeometry& geometry() const { return m_graph; }

    double GetTrangeSlope(uint8_t Index) const;
    float XCord(float xValue) const { return m_graph.XCord(xValue); }
    float YCord(float yValue) const { return m_graph.YCord(yValue); }
    float FromXCord(float x) const { return m_graph.FromXCord(x); }
    float FromYCord(float y) const { return m_graph.FromYCord(y); }

    void DrawTransferCurve(uint8_t Index);

protected:
    // Ties the outputs to their channels and reads the tab in view; the readings follow.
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
    void FTHERMCHK_Click();
    void FanTab_Click();

    AfcControls m_controls;
    std::array<TwipsLine*, 39> m_heating{}; // segment k of tab t is element 13t + k
    GraphGeometry m_graph;
    AfcSliders46 m_sliders;
    std::array<TwipsCanvas*, 3> m_frames{};
    QCheckBox* m_fthermChk = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace fancontrol
