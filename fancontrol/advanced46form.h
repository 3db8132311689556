#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/afcgraph.h"
#include "shell/chipwindow.h"
#include "shell/windowdesign.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QPushButton;
class QTimer;

namespace fancontrol {

class TwipsCanvas;

// The six slider arrays of the advanced window: four per temperature channel, two per PWM output.
enum class Advanced46Slider { Tmin, Therm, Trange, Thyst, MinPWM, MaxPWM };

// The advanced automatic fan control window of the second family: one shared graph with the
// curves of the channels that drive the PWM output in view, a tab per temperature channel with
// its four sliders, a tab per PWM output with its limits and fan behaviour, and the present
// readings of all channels and outputs every 200 ms.
class Advanced46AFCForm : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "Advanced46AFCForm";
    static constexpr int ClientWidthTwips = 10605;
    static constexpr int ClientHeightTwips = 5520;
    static constexpr shell::WindowDesign design() { return {ClientWidthTwips, ClientHeightTwips}; }

    Advanced46AFCForm();
    ~Advanced46AFCForm() override;

    const AfcControls& controls() const { return m_controls; }
    TwipsLine* HeatingLine(int n) const { return m_heating.at(static_cast<std::size_t>(n)); }
    TabControl* TempTab() const { return m_tempTab; }
    QCheckBox* FTHERMCHK() const { return m_fthermChk; }
    QCheckBox* AllowPWMOffCHK(int f) const { return m_allowOff.at(static_cast<std::size_t>(f)); }
    QTimer* MainTimer() const { return m_timer; }
    const GraphGeometry& geometry() const { return m_graph; }
    instruments::GSlider* slider(Advanced46Slider kind, int index) const;

    // Slider handlers; Index is the element of the array.
    void display(Advanced46Slider kind, int Index);
    void commit(Advanced46Slider kind, int Index);

    void DrawTransferCurve(int channel, int fan);
    void RedrawCurvesForFan();
    void ShowCurvesForFan(int a);

protected:
    // Starts the readings and reads every channel and the first fan tab.
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildDesign();
    void buildTempTab(int c);
    void buildFanTab(int f);
    void connectControls();

    void load();
    void LoadSlidersFromDevice();
    void SetControlBackColors();
    void HideCurrentLines();
    void HideAllCurves();
    void UpdateCurrentReadings();
    void FanBehaviorCOMBO_Click(int Index);
    void AllowPWMOffCHK_Click(int Index);
    void FTHERMCHK_Click();
    void FanTab_Click();
    void DisplayGraphCHK_Click(int Index);
    float XCord(float v) const { return m_graph.XCord(v); }
    float YCord(float v) const { return m_graph.YCord(v); }
    void showFanBehavior(int Index);

    AfcControls m_controls;
    std::array<TwipsLine*, 39> m_heating{}; // segment k of channel c is element 13c + k
    GraphGeometry m_graph;
    TabControl* m_tempTab = nullptr;
    TwipsCanvas* m_frame = nullptr;
    QCheckBox* m_fthermChk = nullptr;
    std::array<QCheckBox*, 3> m_allowOff{};
    std::array<QCheckBox*, 8> m_displayGraph{};
    std::array<std::array<QFrame*, 3>, 3> m_boxes{}; // [output][red, green, blue]
    QPushButton* m_refresh = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace fancontrol
