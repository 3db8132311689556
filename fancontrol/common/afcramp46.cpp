#include "fancontrol/common/afcramp46.h"

#include "fancontrol/common/afcgraph.h"
#include "model/chipio.h"
#include "shell/startupstate.h"

#include <algorithm>

namespace fancontrol::ramp46 {

double slope(double minPwm, int code) {
    const float range = Startup().TrangeTable[static_cast<std::size_t>(std::clamp(code, 0, 15))];
    return (255.0 - minPwm) / static_cast<double>(range);
}

int tempAtPwm(int tmin, int minPwm, int pwm, double slope) {
    // No finite answer for a flat ramp; it stands at full duty from Tmin.
    if (slope == 0)
        return tmin;
    return ramp::tempAtPwm(tmin, minPwm, pwm, slope);
}

int pwmAtTemp(int tmin, int t, int minPwm, double slope) {
    return ramp::pwmAtTemp(tmin, t, minPwm, slope);
}

} // namespace fancontrol::ramp46
