/*
 * Keeps a gauge's four pointers consistent with one pair of limits and writes its reading as text.
 * Applying a scale sets the layout first and then the range, decimals and steps, while showLimits
 * and followMovedPointer copy limit values between the pointers. The gauge itself holds the
 * limits; the caller keeps only the last reading shown.
 */
#include "display/limitgauge.h"

#include "display/numbertext.h"
#include "platform/instruments/lgauge.h"

#include <cstring>

namespace display::limitgauge {

using instruments::LGauge;

void applyLayout(LGauge& g, GaugeLayout layout) {
    if (layout == GaugeLayout::None)
        return;
    const bool two = layout == GaugeLayout::TwoLimit;
    // The setters without an index act on the current pointer, so each block selects its pointer
    // first. Ending on pointer 3 matters to applyScale, which sets the single-limit decimals on
    // the current pointer.
    g.setCurrentPointer(1);
    g.setPointerDecimals(two ? 3 : 0);
    g.setCurrentPointer(0);
    g.setPointerPlacementStart(0);
    g.setPointerPlacementEnd(two ? 1 : 0);
    g.setPointerSize(two ? 0.09 : 0);
    g.setPointerShowValue(two);
    g.setPointerDraggable(two);
    g.setPointerDecimals(two ? 3 : 0);
    g.setCurrentPointer(2);
    // The zones lie along opposite edges, 0.88 to 1 and 0.01 to 0.14. With a single limit both
    // shrink to zero width.
    g.setPointerPlacementStart(two ? 0.88 : 0);
    g.setPointerPlacementEnd(two ? 1 : 0);
    g.setCurrentPointer(3);
    g.setPointerPlacementStart(two ? 0.01 : 0);
    g.setPointerPlacementEnd(two ? 0.14 : 0);
}

void applyScale(LGauge& g, const GaugeScale& scale, double step) {
    if (scale.layout == GaugeLayout::None)
        return;
    applyLayout(g, scale.layout);
    g.setMinimum(scale.minimum);
    g.setMaximum(scale.maximum);
    if (scale.layout == GaugeLayout::TwoLimit) {
        g.setPointerDecimals(0, scale.decimals);
        g.setPointerDecimals(1, scale.decimals);
    } else {
        g.setPointerDecimals(scale.decimals); // the current pointer, 3
    }
    for (int i = 0; i < LGauge::PointerCountFixed; ++i)
        g.setPointerStep(i, step);
}

void showLimits(LGauge& g, double high, double low) {
    g.setPointerValue(0, high);
    g.setPointerValue(1, low);
    for (int zone : {2, 3}) {
        g.setPointerUpperValue(zone, high);
        g.setPointerLowerValue(zone, low);
    }
}

int followMovedPointer(LGauge& g) {
    const int moved = g.currentPointer();
    switch (moved) {
    case 0:
        g.setPointerUpperValue(2, g.pointerValue(0));
        g.setPointerUpperValue(3, g.pointerValue(0));
        break;
    case 1:
        g.setPointerLowerValue(2, g.pointerValue(1));
        g.setPointerLowerValue(3, g.pointerValue(1));
        break;
    case 2:
    // A zone carries both limits, so its two ends are copied to the other zone and to both limit
    // pointers.
    case 3: {
        const double upper = g.pointerUpperValue(moved);
        const double lower = g.pointerLowerValue(moved);
        const int other = moved == 2 ? 3 : 2;
        g.setPointerUpperValue(other, upper);
        g.setPointerLowerValue(other, lower);
        g.setPointerValue(0, upper);
        g.setPointerValue(1, lower);
        break;
    }
    default:
        break;
    }
    return moved;
}

void showReading(LGauge& g, double value, const char* unit, ShownReading& shown) {
    g.setValue(value);
    // Read back from the gauge, so the comparison and the caption use the value it actually holds.
    const double reading = g.value();
    if (shown.unit && reading == shown.value && std::strcmp(unit, shown.unit) == 0)
        return;
    g.setCaption(generalNumber(reading) + QLatin1String(unit));
    // Keeps the unit's pointer and not its text, so the string must outlive the stored reading.
    shown = {reading, unit};
}

} // namespace display::limitgauge
