#pragma once

class Acoustics;
class PWM;
class Temperature;

namespace fancontrol {

// The feature object of a temperature channel: 0 local, 1 remote 1, 2 remote 2.
Temperature& temperatureChannel(int channel);
// The PWM output of a fan tab: 0, 1, 2 for PWM 1, 2, 3.
PWM& pwmOutput(int tab);
// The acoustics settings of a fan tab's output.
Acoustics& acousticsOfFan(int fan);

} // namespace fancontrol
