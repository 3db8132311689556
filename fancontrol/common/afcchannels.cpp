/*
 * Turns a window's zero-based channel or fan index into a reference to the chip model's global
 * object, with any index other than 0 or 1, negative ones included, ending at the third object.
 */
#include "fancontrol/common/afcchannels.h"

#include "model/globals.h"

namespace fancontrol {

Temperature& temperatureChannel(int channel) {
    switch (channel) {
    case 0:
        return IntTemp();
    case 1:
        return ExtTemp1();
    default:
        return ExtTemp2();
    }
}

PWM& pwmOutput(int tab) {
    switch (tab) {
    case 0:
        return Fan1().PWM();
    case 1:
        return Fan2().PWM();
    default:
        return Fan3().PWM();
    }
}

Acoustics& acousticsOfFan(int fan) {
    switch (fan) {
    case 0:
        return Fan1().Acoustics();
    case 1:
        return Fan2().Acoustics();
    default:
        return Fan3().Acoustics();
    }
}

} // namespace fancontrol
