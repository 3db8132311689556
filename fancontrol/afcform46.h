#pragma once

#include "fancontrol/afcsliders46.h"
#include "fancontrol/common/afctabwindow.h"

#include <array>
#include <cstdint>

namespace fancontrol {

// The basic automatic fan control window of the second family: one tab per PWM output, each
// driven by the channel the window ties it to (PWM 1 by local, PWM 2 by remote 1, PWM 3 by
// remote 2), with its transfer curve, six sliders that write the chip when the user commits them,
// the THERM full-speed box for all outputs, and the tab's temperature and duty every 300 ms.
class AFCForm46 : public AfcTabWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "AFCForm46";

    static constexpr int WidthTwips = 8070;
    static constexpr int HeightTwips = 6390;
    static constexpr shell::WindowDesign design() { return placedDesign(WidthTwips, HeightTwips); }

    // Builds the window; it ties the outputs to their channels and reads the chip when first shown.
    AFCForm46();
    ~AFCForm46() override;

    TwipsLine* HeatingLine(int n) const { return m_heating.at(static_cast<std::size_t>(n)); }
    const GraphGeometry& graphGeometry() const override { return m_geometry; }

    double GetTrangeSlope(uint8_t Index) const;
    void DrawTransferCurve(uint8_t Index);

private:
    void buildDesign();
    void buildTab(int tab, TwipsCanvas* frame) override;
    void connectControls();

    void load() override;
    void LoadSlidersFromDevice() override;
    void RefreshSliderDisplays() override;
    void FTHERMCHK_Click();
    void FanTab_Click();

    std::array<TwipsLine*, 39> m_heating{}; // segment k of tab t is element 13t + k
    GraphGeometry m_geometry;
    AfcSliders46 m_sliders;
};

} // namespace fancontrol
