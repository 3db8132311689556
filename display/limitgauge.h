#pragma once

#include "display/visualchannels.h"

namespace instruments {
class LGauge;
}

// How the visual display drives its limit gauge: pointer 0 is the high limit, pointer 1 the low
// limit, and pointers 2 and 3 are two zones that both span from the low to the high limit.
namespace display::limitgauge {

// The pointer layout: two-limit (both limit pointers and both zones, three decimals on the
// pointers) or single-limit (the low limit pointer alone). Leaves pointer 3 current.
void applyLayout(instruments::LGauge& gauge, GaugeLayout layout);
// Layout, scale, pointer decimals and the step of all four pointers.
void applyScale(instruments::LGauge& gauge, const GaugeScale& scale, double step);
// Puts both limits on the limit pointers and the zones.
void showLimits(instruments::LGauge& gauge, double high, double low);
// After the user moved the current pointer: the other pointers follow it (a moved limit moves
// that edge of both zones; a moved zone moves the other zone and both limits). Gives the moved
// pointer.
int followMovedPointer(instruments::LGauge& gauge);
// The reading the caption was last written for.
struct ShownReading {
    double value = 0;
    const char* unit = nullptr; // none yet
};
// The reading as the bar and as the caption with its unit ("25.25 C", "2400 RPM"). The caption is
// written again only for another reading or unit: a steady board's poll formats no number.
void showReading(instruments::LGauge& gauge, double value, const char* unit, ShownReading& shown);

} // namespace display::limitgauge
