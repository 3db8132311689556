#include "board/autoswitch.h"

#include "board/switchbyte.h"

namespace board {

SwitchBytes autoSwitchBytes(SwitchBytes now, PinOut pinOut, int pwm2Index, int tachIndex) {
    uint8_t u3 = now.u3;
    uint8_t u4 = now.u4;
    // PWM 2 drive and SMBALERT circuit follow the PWM 2 / SMBALERT pin.
    if (pwm2Index == 0 || pwm2Index == 1) {
        const bool alert = pwm2Index == 1;
        u3 = withSwitch(u3, 2, alert);
        u3 = withSwitch(u3, 1, alert);
    }
    // The second pin-out's dummy supply goes on, its hidden switch 6 off.
    if (pinOut == PinOut::Second) {
        u3 = withSwitch(u3, 6, false);
        u3 = withSwitch(u3, 3, true);
    }
    // The remote diode pins always reach the transistors.
    u4 = withSwitch(u4, 1, true);
    u4 = withSwitch(u4, 4, true);
    // Pin 9 goes to the TACH 4 circuit as TACH 4, otherwise to the THERM circuit.
    if (tachIndex >= 0 && tachIndex <= 3) {
        const bool tach = tachIndex == 0;
        u3 = withSwitch(u3, 8, tach);
        u3 = withSwitch(u3, 7, !tach);
    }
    return {u3, u4};
}

} // namespace board
