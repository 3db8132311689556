#pragma once

#include <array>

class QCheckBox;
class QComboBox;

namespace instruments {
class GSlider;
}

namespace fancontrol {

class TabControl;
class TwipsLabel;
class TwipsLine;
class TwipsShape;

// The control arrays of an automatic fan control window, by the names the windows share.
// Temperature-side arrays are indexed by channel (0 local, 1 remote 1, 2 remote 2), PWM-side
// arrays by fan tab (0, 1, 2 for PWM 1, 2, 3). A window fills in what it has.
struct AfcControls {
    template <class T> using Three = std::array<T*, 3>;

    Three<instruments::GSlider> TMINSlider{};
    Three<instruments::GSlider> TTHERMSlider{};
    Three<instruments::GSlider> TRangeSlider{};
    Three<instruments::GSlider> THYSTSlider{};
    Three<instruments::GSlider> OpPointSlider{};
    Three<instruments::GSlider> MinTempLimitSlider{};
    Three<instruments::GSlider> MaxTempLimitSlider{};
    Three<instruments::GSlider> MaxPWMSlider{};
    Three<instruments::GSlider> MinPWMSlider{};

    Three<TwipsLine> TminLine{};
    Three<TwipsLine> TTHERMLine{};
    Three<TwipsLine> OpPointLine{};
    Three<TwipsLine> MinTempLimitLine{};
    Three<TwipsLine> MaxTempLimitLine{};
    Three<TwipsLine> CurrentTempLine{};
    Three<TwipsLine> MaxPWMLine{};
    Three<TwipsLine> MinPWMLine{};
    Three<TwipsLine> CurrentPWMLine{};
    std::array<TwipsLine*, 33> HeatingLine{}; // segment k of curve n is element 11n + k

    Three<TwipsLabel> TMinLBL{};
    Three<TwipsLabel> TThermLBL{};
    Three<TwipsLabel> OpPointLBL{};
    Three<TwipsLabel> MinTempLimitLBL{};
    Three<TwipsLabel> MaxTempLimitLBL{};
    Three<TwipsLabel> CurrentTempLBL{};
    Three<TwipsLabel> TrangeHystLBL{};
    Three<TwipsLabel> PWMMaxLBL{};
    Three<TwipsLabel> PWMMinLBL{};
    Three<TwipsLabel> CurrentPWMLBL{};
    Three<TwipsLabel> TempRangeLowLBL{};   // top left
    Three<TwipsLabel> TempRangeHighLBL{};  // top right
    Three<TwipsLabel> TempRangeLow1LBL{};  // bottom left
    Three<TwipsLabel> TempRangeHigh1LBL{}; // bottom right

    Three<TwipsShape> Graph{};
    Three<TwipsShape> TRangeShape{};

    Three<QComboBox> FanBehaviorCOMBO{};
    Three<QCheckBox> EnableDynamicTminCHK{};
    TabControl* FanTab = nullptr;
};

} // namespace fancontrol
