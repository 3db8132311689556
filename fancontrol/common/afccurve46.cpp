/*
 * Lays a fan tab's transfer curve over thirteen line controls and captions the graph's corners.
 * Slider values and the lines' present ends are gathered first, the corner points of the heating
 * and cooling polylines are then worked out in twips, and the result is written back to the lines.
 * Within a polyline each segment starts where the one before it ends, so the case analysis fills
 * in end points alone. Nothing is kept between calls: the controls hold the state.
 */
#include "fancontrol/common/afccurve46.h"

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afcramp46.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"

#include <QCheckBox>

namespace fancontrol {

namespace {
struct Point {
    float x;
    float y;
};
} // namespace

// The ramp arithmetic works on values rounded to whole units, while Tmin, THERM and the PWM limits
// are placed at their unrounded positions. The caller must pass s filled in, because a hidden
// segment's coordinates are not computed here.
int TransferCurve46::layout(const GraphGeometry& g, const CurveInputs46& in,
                            std::array<Segment46, Segments>& s) {
    const auto X = [&](double v) { return g.XCord(static_cast<float>(v)); };
    const auto Y = [&](double p) { return g.YCord(static_cast<float>(p)); };
    const auto whole = [](double v) { return chipio::roundHalfEven(v); };
    const int tmin = whole(in.tmin);
    const int minPwm = whole(in.minPwm);
    const auto P = [&](double v) { return ramp46::pwmAtTemp(tmin, whole(v), minPwm, in.slope); };

    const float L = g.GraphLeft();
    // Y grows downwards, so top plus height is the bottom edge, where the duty is 0.
    const float B = g.GraphTop() + g.GraphHeight();
    const float Y255 = Y(255);
    const float XR = in.right;
    const float yMax = Y(in.maxPwm);
    const int rampEnd = ramp46::tempAtPwm(tmin, minPwm, whole(in.maxPwm), in.slope);
    const double D = in.therm - in.thyst;
    const bool ticked = in.fullOnTherm;
    // THERM exactly at the ramp end counts as not before it, so the ramp then runs its full length
    // to Max PWM.
    const bool thermBeforeEnd = in.therm < rampEnd;

    std::array<Point, Segments> end{};
    std::array<bool, Segments> shown{};
    shown.fill(true);

    // Heating.
    end[0] = {X(in.tmin), B};
    end[1] = {X(in.tmin), in.yMin};
    if (thermBeforeEnd) {
        // THERM cuts the ramp short: the curve climbs to the duty it has at THERM, then jumps
        // straight up to 255 with the box ticked, or to Max PWM without.
        end[2] = {X(in.therm), Y(P(in.therm))};
        end[3] = {X(in.therm), ticked ? Y255 : yMax};
        end[4] = {XR, ticked ? Y255 : yMax};
        shown[5] = false;
    } else if (ticked) {
        end[2] = {X(rampEnd), yMax};
        end[3] = {X(in.therm), yMax};
        end[4] = {X(in.therm), Y255};
        end[5] = {XR, Y255};
    } else {
        end[2] = {X(rampEnd), yMax};
        // A segment of no length keeps the numbering, so that segment 4 still starts at the ramp
        // end.
        end[3] = end[2];
        end[4] = {XR, yMax};
        shown[5] = false;
    }

    // Cooling.
    end[6] = {X(in.tmin - in.thyst), B};
    end[7] = {X(in.tmin - in.thyst), in.yMin};
    end[8] = {X(in.tmin), in.yMin};
    if (ticked && thermBeforeEnd) {
        end[9] = {X(D), Y(P(D))};
        end[10] = {X(D), Y255};
        end[11] = {XR, Y255};
        shown[12] = false;
    } else if (ticked && D < rampEnd) {
        // THERM is at or past the ramp end, but THERM less hysteresis falls on the ramp: with a
        // ramp end of 150, THERM 152 and hysteresis 4, D is 148. The cooling curve then joins full
        // speed to the ramp directly, without a stretch at Max PWM, and segment 10 has no length.
        end[9] = {X(D), Y(P(D))};
        end[10] = end[9];
        end[11] = {X(D), Y255};
        end[12] = {XR, Y255};
    } else if (ticked) {
        end[9] = {X(rampEnd), yMax};
        // Here D is at or past the ramp end, so a level stretch at Max PWM lies between the ramp
        // and the jump to full speed.
        end[10] = {X(D), yMax};
        end[11] = {X(D), Y255};
        end[12] = {XR, Y255};
    } else if (thermBeforeEnd) {
        end[9] = {X(D), Y(P(D))};
        end[10] = {X(D), yMax};
        end[11] = {XR, yMax};
        shown[12] = false;
    } else {
        end[9] = {X(rampEnd), yMax};
        end[10] = {XR, yMax};
        shown[11] = false;
        shown[12] = false;
    }

    for (std::size_t k = 0; k < end.size(); ++k) {
        Segment46& seg = s[k];
        seg.visible = shown[k];
        if (shown[k]) {
            // Segments 0 and 6 open the two polylines at the bottom left corner. The other starts
            // come from the unraised end points, so the cooling offset is applied once to each
            // segment and does not add up along the chain.
            const Point start = (k == 0 || k == 6) ? Point{L, B} : end[k - 1];
            seg.x1 = start.x;
            seg.y1 = start.y;
            seg.x2 = end[k].x;
            seg.y2 = end[k].y;
        }
        if (k >= 6) {
            seg.y1 -= CoolingRaise;
            seg.y2 -= CoolingRaise;
        }
    }
    return rampEnd;
}

// In the extended coding the labels span -64 to 191, which is 255 degrees, the full width of the
// slider scale.
RangeTexts46 RangeTexts46::forCoding(bool extended) {
    const QString low = extended ? QStringLiteral("-64C") : QStringLiteral("-127C");
    const QString high = extended ? QStringLiteral("191C") : QStringLiteral("127C");
    return {low + QStringLiteral(", 0%PWM"), low + QStringLiteral(", 100%PWM"),
            high + QStringLiteral(", 0%PWM"), high + QStringLiteral(", 100%PWM")};
}

// The span must hold at least thirteen lines, and the controls used for this channel and tab must
// be present, as no pointer is checked.
void layoutCurveLines46(const AfcControls& controls, const GraphGeometry& graph, int channel, int tab,
                        std::span<TwipsLine* const> lines, CurveVisibility46 visibility) {
    const AfcControls& k = controls;
    const auto c = static_cast<std::size_t>(channel);
    const auto t = static_cast<std::size_t>(tab);
    CurveInputs46 in;
    in.tmin = k.TMINSlider[c]->value();
    in.therm = k.TTHERMSlider[c]->value();
    in.thyst = k.THYSTSlider[c]->value();
    in.minPwm = k.MinPWMSlider[t]->value();
    in.maxPwm = k.MaxPWMSlider[t]->value();
    in.yMin = k.MinPWMLine[t]->y1();
    in.fullOnTherm = k.FTHERMCHK->checkState() == Qt::Checked;
    // The slope depends on Min PWM, so in.minPwm has to be set before this line.
    in.slope = ramp46::slope(in.minPwm, chipio::roundHalfEven(k.TRangeSlider[c]->value()));
    // The graph's right edge, whatever top the temperature sliders have.
    in.right = graph.XCord(255);

    // The segments start as copies of the lines because the layout leaves the X positions of
    // hidden ones alone; starting from zeros would move those lines to the origin.
    std::array<Segment46, TransferCurve46::Segments> segments;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const TwipsLine* line = lines[s];
        segments[s] = {line->x1(), line->y1(), line->x2(), line->y2(), line->isVisible()};
    }
    TransferCurve46::layout(graph, in, segments);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        TwipsLine* line = lines[s];
        const Segment46& seg = segments[s];
        line->setPoints(seg.x1, seg.y1, seg.x2, seg.y2);
        if (visibility == CurveVisibility46::AllSegments || s == 5 || s == 11 || s == 12)
            line->setVisible(seg.visible);
    }
}

void showRangeTexts46(const AfcControls& controls, std::size_t n) {
    const RangeTexts46 texts = RangeTexts46::forCoding(ExtendedTempRange());
    controls.TempRangeLow1LBL[n]->setCaption(texts.low1);
    controls.TempRangeLowLBL[n]->setCaption(texts.low);
    controls.TempRangeHigh1LBL[n]->setCaption(texts.high1);
    controls.TempRangeHighLBL[n]->setCaption(texts.high);
}

} // namespace fancontrol
