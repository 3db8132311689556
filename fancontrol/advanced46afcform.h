#pragma once

#include "fancontrol/common/afcwindow.h"
#include "fancontrol/common/slider46.h"

#include <array>
#include <cstdint>

class QPushButton;

namespace fancontrol {

// The advanced automatic fan control window of the second family: one shared graph with the
// curves of the channels that drive the PWM output in view, a tab per temperature channel with
// its four sliders, a tab per PWM output with its limits and fan behaviour, and the present
// readings of all channels and outputs every 200 ms.
class Advanced46AFCForm : public AfcWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "Advanced46AFCForm";
    static constexpr int ClientWidthTwips = 10605;
    static constexpr int ClientHeightTwips = 5520;
    static constexpr shell::WindowDesign design() { return {ClientWidthTwips, ClientHeightTwips}; }

    Advanced46AFCForm();
    ~Advanced46AFCForm() override;

    TwipsLine* HeatingLine(int n) const { return m_heating.at(static_cast<std::size_t>(n)); }
    const GraphGeometry& graphGeometry() const override { return m_geometry; }
    instruments::GSlider* slider(Slider46 kind, int index) const { return slider46(m_controls, kind, index); }

    // Slider handlers; Index is the element of the array.
    void display(Slider46 kind, int Index);
    void commit(Slider46 kind, int Index);

    void DrawTransferCurve(int channel, int fan);
    void RedrawCurvesForFan();
    void ShowCurvesForFan(int a);

protected:
    // Starts the readings and reads every channel and the first fan tab.
    void loadFromChip() override;

private:
    void buildDesign();
    void buildTempTab(int c);
    void buildFanTab(int f);
    void connectControls();

    void load();
    void LoadSlidersFromDevice();
    void HideCurrentLines();
    void HideAllCurves();
    void UpdateCurrentReadings() override;
    void FTHERMCHK_Click();
    void FanTab_Click();
    void DisplayGraphCHK_Click(int Index);
    void showFanBehavior(int Index);

    std::array<TwipsLine*, 39> m_heating{}; // segment k of channel c is element 13c + k
    GraphGeometry m_geometry;
    TwipsCanvas* m_frame = nullptr;
    QPushButton* m_refresh = nullptr;
};

} // namespace fancontrol
