#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/afcgraph.h"
#include "fancontrol/pwmsliders.h"
#include "fancontrol/temperaturesliders.h"
#include "shell/chipwindow.h"
#include "shell/windowdesign.h"

#include <array>

class QTimer;

namespace fancontrol {

class TwipsCanvas;

// The basic automatic fan control window of the first family: one tab per PWM output, each with
// the transfer curve of the temperature channel the window makes drive it (PWM 1 by remote 1,
// PWM 2 by remote 2, PWM 3 by local), sliders that write the chip when the user commits them, the
// channel's dynamic Tmin box, and the measured temperature and duty on a 200 ms timer.
class BasicAFCFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "BasicAFCFRM";

    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    static constexpr int WidthTwips = 8070;
    static constexpr int HeightTwips = 6750;
    static constexpr shell::WindowDesign design() {
        return {WidthTwips, HeightTwips, true, LeftTwips, TopTwips};
    }

    // The channel shown on a fan tab (0 local, 1 remote 1, 2 remote 2).
    static int channelOfTab(int tab);

    // Builds the window; it configures the outputs and reads the chip when first shown.
    BasicAFCFRM();
    ~BasicAFCFRM() override;

    const AfcControls& controls() const { return m_controls; }
    const AfcGraph& graph() const { return m_graph; }
    TwipsCanvas* afcFrame(int tab) const { return m_frames.at(static_cast<std::size_t>(tab)); }
    QTimer* mainTimer() const { return m_mainTimer; }

    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }
    float XCord(float xValue) const { return m_graph.XCord(xValue); }
    float YCord(float yValue) const { return m_graph.YCord(yValue); }
    float FromXCord(float x) const { return m_graph.FromXCord(x); }
    float FromYCord(float y) const { return m_graph.FromYCord(y); }

protected:
    // Configures the three outputs' fan behaviours and reads the first tab; the readings follow.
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
    QTimer* m_mainTimer = nullptr;
};

} // namespace fancontrol
