#pragma once

#include "fancontrol/afccontrols.h"

#include <array>

class QCheckBox;
class QWidget;

namespace fancontrol {

// The advanced window's own controls beyond the ones the fan control windows share.
struct AdvancedAfcControls {
    template <class T> using Three = std::array<T*, 3>;

    Three<QWidget> RedBox{};   // by fan tab: shown while the local channel drives the output
    Three<QWidget> GreenBox{}; // remote 1
    Three<QWidget> BlueBox{};  // remote 2
    Three<QCheckBox> AllowPWMOffCHK{};
    Three<QCheckBox> CopyOpPtCHK{};
    std::array<QCheckBox*, 8> DisplayGraphCHK{}; // 6 "Tmin", 7 "THERM "; 0..5 stay hidden
    TabControl* TempTab = nullptr;
};

// Which curves, markers and lines of the advanced window's one graph show for a PWM output, and
// its colour boxes, by the output's fan behaviour. Visibility only; it never reaches the chip.
class AdvancedAfcView {
public:
    AdvancedAfcView(const AfcControls& controls, const AdvancedAfcControls& own);

    void HideCurrentLines();
    // The lines, curves and markers of fan tab f's output, by its fan behaviour list.
    void ShowCurvesForFan(int fan);
    // The colour boxes of fan tab f for a fan behaviour 0..7; other values change nothing.
    void showDrivingBoxes(int fan, int behavior);
    // "Tmin" (6) and "THERM " (7): all three channels' lines follow the box.
    void DisplayGraphCHK_Click(int index);

private:
    const AfcControls& m_controls;
    const AdvancedAfcControls& m_own;
};

} // namespace fancontrol
