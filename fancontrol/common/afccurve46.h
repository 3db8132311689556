#pragma once

#include "fancontrol/common/afccontrols.h"

#include <QString>
#include <array>
#include <span>

namespace fancontrol {

class GraphGeometry;

// One segment of a curve, in twips.
struct Segment46 {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    bool visible = true;
};

// What the transfer curve of a fan tab is laid out from: the tab's slider values as they stand.
struct CurveInputs46 {
    double tmin = 0;  // slider temperature units
    double therm = 0; // slider temperature units
    double thyst = 0; // degrees
    double minPwm = 0;
    double maxPwm = 0;
    float yMin = 0; // Y of the Min PWM line
    bool fullOnTherm = false;
    double slope = 0; // duty steps per degree
    float right = 0;  // X where both polylines end
};

// The thirteen segments of a fan tab's transfer curve: heating 0..5, then cooling 6..12, which is
// drawn 15 twips above its place so that both show where they meet. Segments 5, 11 and 12 show
// only where the case needs them; a hidden segment keeps its ends, and the cooling ones still rise.
class TransferCurve46 {
public:
    static constexpr int Segments = 13;
    static constexpr float CoolingRaise = 15.0f;

    // Lays the curve out over the segments as they are; gives the ramp end temperature.
    static int layout(const GraphGeometry& graph, const CurveInputs46& in,
                      std::array<Segment46, Segments>& s);
};

// The captions of a graph's corner labels for the coding in force.
struct RangeTexts46 {
    QString low1;  // bottom left
    QString low;   // top left
    QString high1; // bottom right
    QString high;  // top right
    static RangeTexts46 forCoding(bool extended);
};

// Which segments a drawn curve shows or hides: every one, or only 5, 11 and 12, which show only
// where the case needs them (the others' visibility is the window's).
enum class CurveVisibility46 { AllSegments, CaseSegments };

// Lays channel c's curve out, with the PWM limits of fan tab t and the THERM full-speed box, over
// its thirteen lines as they stand: Tmin, THERM and hysteresis from the channel's sliders, the ramp
// from its Trange and the tab's Min PWM, the bottom at the tab's Min PWM line.
void layoutCurveLines46(const AfcControls& controls, const GraphGeometry& graph, int channel, int tab,
                        std::span<TwipsLine* const> lines, CurveVisibility46 visibility);
// The captions of graph element n's corner labels for the coding in force.
void showRangeTexts46(const AfcControls& controls, std::size_t n);

} // namespace fancontrol
