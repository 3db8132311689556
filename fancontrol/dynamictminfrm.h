#pragma once

#include "fancontrol/common/afcwindow.h"
#include "fancontrol/dynamictminsliders.h"

#include <cstdint>

class QGroupBox;

namespace instruments {
class Strip;
}

namespace fancontrol {

// The Dynamic Tmin window's controls beyond the ones the fan control windows share.
struct DynamicTminControls {
    QGroupBox* Frame1 = nullptr;
    instruments::Strip* Strip1 = nullptr;
    instruments::Strip* TempFanStrip = nullptr; // element 0, on the "Local" tab
};

// The first family's automatic fan control settings on sliders, check boxes and fan behaviour
// lists, without curves: per channel its limits, operating point, Tmin, THERM, Trange, hysteresis,
// dynamic Tmin and copy-to-operating-point bits; per PWM output its duty limits, fan behaviour and
// switch-off bit. It reads the chip only while DynamicTminRequested is set; boxes and lists write
// at once, sliders when the user commits them.
class DynamicTminFRM : public AfcWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "DynamicTminFRM";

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
    // The window has no graph: its geometry stays unset and the coordinate conversions give 0.
    const GraphGeometry& graphGeometry() const override { return m_geometry; }

    const DynamicTminControls& ownControls() const { return m_own; }

protected:
    // Starts the timer and reads every channel and the first fan tab.
    void loadFromChip() override;

private:
    void buildDesign();
    void buildTempTab(int c);
    void connectControls();

    void load();
    void LoadSlidersFromDevice();
    int TempAtPWM(int Tmin, int MinPWM, int PWM, uint8_t Channel) const;
    int PWMAtTemp(int Tmin, int T, int MinPWM, uint8_t Channel) const;

    DynamicTminControls m_own;
    DynamicTminSliders m_sliders;
    GraphGeometry m_geometry;
};

} // namespace fancontrol
