#pragma once

#include <array>

class QCheckBox;
class QComboBox;
class QWidget;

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
// arrays by fan tab (0, 1, 2 for PWM 1, 2, 3), but for the basic window of the first family, whose
// Enable Dynamic Tmin box is by fan tab. A window fills in what it has.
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
    Three<QCheckBox> CopyOpPtCHK{};
    Three<QCheckBox> AllowPWMOffCHK{};           // by fan tab
    QCheckBox* FTHERMCHK = nullptr;              // "Drive fans to 100% on THERM"
    std::array<QCheckBox*, 8> DisplayGraphCHK{}; // 6 "Tmin", 7 "THERM "
    Three<QWidget> RedBox{};                     // by fan tab: shown while the local channel drives it
    Three<QWidget> GreenBox{};                   // remote 1
    Three<QWidget> BlueBox{};                    // remote 2
    TabControl* FanTab = nullptr;
    TabControl* TempTab = nullptr;
};

} // namespace fancontrol
