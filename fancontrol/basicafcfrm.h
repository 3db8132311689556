#pragma once

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctabwindow.h"
#include "fancontrol/common/pwmsliders.h"
#include "fancontrol/common/temperaturesliders.h"
#include "shell/windowdesign.h"

namespace fancontrol {

// The basic automatic fan control window of the first family: one tab per PWM output, each with
// the transfer curve of the temperature channel the window makes drive it (PWM 1 by remote 1,
// PWM 2 by remote 2, PWM 3 by local), sliders that write the chip when the user commits them, the
// channel's dynamic Tmin box, and the measured temperature and duty on a 200 ms timer.
class BasicAFCFRM : public AfcTabWindow {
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

    // Builds the window; it configures the outputs and reads the chip when first shown.
    BasicAFCFRM();
    ~BasicAFCFRM() override;

    const AfcGraph& graph() const { return m_graph; }
    const GraphGeometry& graphGeometry() const override { return m_graph.geometry(); }
    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }
    // Remote 1 on tab 0, remote 2 on tab 1, local on tab 2.
    int channelOfTab(int tab) const override;

private:
    void buildDesign();
    void buildTab(int tab, TwipsCanvas* frame) override;
    void connectControls();

    void load() override;
    void LoadSlidersFromDevice() override;
    void RefreshSliderDisplays() override;
    QString readingPrefix(int channel) const override;

    AfcGraph m_graph;
    TemperatureSliders m_temperatureSliders;
    PwmSliders m_pwmSliders;
};

} // namespace fancontrol
