#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/afcgraph.h"
#include "fancontrol/dynamictminsliders.h"
#include "shell/chipwindow.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QTimer;

namespace instruments {
class Strip;
}

namespace fancontrol {

// The Dynamic Tmin window's controls beyond the ones the fan control windows share.
struct DynamicTminControls {
    template <class T> using Three = std::array<T*, 3>;

    TabControl* TempTab = nullptr;
    Three<QCheckBox> CopyOpPtCHK{};    // by channel
    Three<QCheckBox> AllowPWMOffCHK{}; // by fan tab
    Three<QWidget> RedBox{};           // by fan tab; always shown
    Three<QWidget> GreenBox{};
    Three<QWidget> BlueBox{};
    QGroupBox* Frame1 = nullptr;
    instruments::Strip* Strip1 = nullptr;
    instruments::Strip* TempFanStrip = nullptr; // element 0, on the "Local" tab
};

// The first family's automatic fan control settings on sliders, check boxes and fan behaviour
// lists, without curves: per channel its limits, operating point, Tmin, THERM, Trange, hysteresis,
// dynamic Tmin and copy-to-operating-point bits; per PWM output its duty limits, fan behaviour and
// switch-off bit. It reads the chip only while DynamicTminRequested is set; boxes and lists write
// at once, sliders when the user commits them.
class DynamicTminFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "DynamicTminFRM";

    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    static constexpr int WidthTwips = 8160;
    static constexpr int HeightTwips = 7650;

    // Builds the window; it reads the chip when first shown, while DynamicTminRequested is set.
    DynamicTminFRM();
    ~DynamicTminFRM() override;

    // Runs the sliders' display handlers with Refreshing set; reads nothing.
    void SlideValues();
    // Reads the chip into the window again.
    void ReloadSettings();

    // 160 over the Trange of the channel's TRange slider: PWM steps per degree.
    double GetTrangeSlope(uint8_t Index) const;
    // The window has no graph: its geometry stays unset and these give 0.
    float FromXCord(float XValue) const { return m_geometry.FromXCord(XValue); }
    float FromYCord(float YValue) const { return m_geometry.FromYCord(YValue); }
    float XCord(float XValue) const { return m_geometry.XCord(XValue); }
    float YCord(float YValue) const { return m_geometry.YCord(YValue); }

    const AfcControls& controls() const { return m_controls; }
    const DynamicTminControls& ownControls() const { return m_own; }
    QTimer* mainTimer() const { return m_mainTimer; }

protected:
    // Starts the timer and reads every channel and the first fan tab.
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildDesign();
    void buildMeasuredFrame();
    void buildTempTab(int c);
    void buildFanTab(int f);
    void connectControls();

    void load();
    void SetControlBackColors();
    void LoadSlidersFromDevice();
    void SetDefaultSliderValues();
    int TempAtPWM(int Tmin, int MinPWM, int PWM, uint8_t Channel) const;
    int PWMAtTemp(int Tmin, int T, int MinPWM, uint8_t Channel) const;
    uint8_t TempChannelForFan() const;

    void EnableDynamicTminCHK_Click(int Index);
    void CopyOpPtCHK_Click(int Index);
    void AllowPWMOffCHK_Click(int Index);
    void FanBehaviorCOMBO_Click(int Index);

    AfcControls m_controls;
    DynamicTminControls m_own;
    DynamicTminSliders m_sliders;
    GraphGeometry m_geometry;
    QTimer* m_mainTimer = nullptr;
};

} // namespace fancontrol
