#pragma once

#include <cstdint>

namespace board {

// The two pin-outs of the chip family, one board drawing each.
enum class PinOut {
    First,  // XFC5231, XFC5243, XFC5245: the drawing Frame31
    Second, // XFC5232, XFC5244, XFC5246 and no model: the drawing Frame32
};

struct SwitchBytes {
    uint8_t u3 = 0;
    uint8_t u4 = 0;
    bool operator==(const SwitchBytes&) const = default;
};

// The switch settings that suit the chosen pin functions (list index of the PWM 2 / SMBALERT pin
// and of pin 9; -1 for a list with no entry): the ruled switches are set, every other switch
// keeps its state.
SwitchBytes autoSwitchBytes(SwitchBytes now, PinOut pinOut, int pwm2Index, int tachIndex);

} // namespace board
