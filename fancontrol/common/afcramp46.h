#pragma once

namespace fancontrol::ramp46 {

// Duty steps per degree of a ramp that rises from minPwm to full duty (255) over the Trange of a
// 4-bit code (taken from TrangeTable as it is now; a code outside 0..15 as the nearest code).
double slope(double minPwm, int code);
// The temperature, in slider units, at which the ramp from (tmin, minPwm) reaches pwm, rounded
// half to even. A flat ramp (Min PWM at full duty) is at full duty from tmin on: tmin.
int tempAtPwm(int tmin, int minPwm, int pwm, double slope);
// The ramp's duty at temperature t, rounded half to even; not limited to 0..255.
int pwmAtTemp(int tmin, int t, int minPwm, double slope);

} // namespace fancontrol::ramp46
