/*
 * Converts between slider units and twips on a graph and draws each curve as eleven connected
 * lines, five heating and six cooling. SetGraphGeometry has to run first; until then
 * DrawTransferCurve returns without touching a control. A draw reads the sliders and also the
 * positions of lines and shapes already placed on the graph, so those must be moved before it. It
 * leaves the temperature where the ramp reaches Max PWM behind for RampEndTemp.
 */
#include "fancontrol/common/afcgraph.h"

#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/startupstate.h"

#include <algorithm>

namespace fancontrol {

// The scales are twips per slider unit: a plot 2550 twips wide gives 10.
GraphGeometry::GraphGeometry(float left, float top, float width, float height)
    : m_set(true), m_left(left), m_top(top), m_width(width), m_height(height), m_xScale(width / 255.0f),
      m_yScale(height / 255.0f) {}

float GraphGeometry::XCord(float xValue) const {
    return static_cast<float>(m_left + xValue * m_xScale);
}

// Duty rises upwards while Y grows downwards: with top 100 and height 2550, duty 0 lies at 2650
// and duty 255 at 100.
float GraphGeometry::YCord(float yValue) const {
    return m_top + m_height - yValue * m_yScale;
}

float GraphGeometry::FromXCord(float x) const {
    // The scale test also covers a geometry that was set from a shape of zero width.
    if (!m_set || m_xScale == 0)
        return 0;
    return static_cast<float>((x - m_left) / m_xScale);
}

float GraphGeometry::FromYCord(float y) const {
    if (!m_set || m_yScale == 0)
        return 0;
    return (m_top + m_height - y) / m_yScale;
}

namespace ramp {

double slopeOfCode(int code) {
    // The clamp keeps the table index within 0..15. A table entry of 40 degrees gives 160 / 40 = 4
    // steps per degree.
    const float range = Startup().TrangeTable[static_cast<std::size_t>(std::clamp(code, 0, 15))];
    return static_cast<double>(160.0f) / static_cast<double>(range);
}

// With Tmin 100, Min PWM 80, slope 4 and a target of 255, the rise of 175 takes 43.75 degrees,
// giving 143.75, rounded to 144. A target below Min PWM gives a temperature below Tmin.
int tempAtPwm(int tmin, int minPwm, int pwm, double slope) {
    const int rise = pwm - minPwm;
    return chipio::roundHalfEven(rise / slope + tmin);
}

// The line is not limited to the duty range: with Tmin 100, Min PWM 80 and slope 4, 110 degrees
// gives 120, but 150 degrees gives 280.
int pwmAtTemp(int tmin, int t, int minPwm, double slope) {
    const int span = t - tmin;
    return chipio::roundHalfEven(slope * span + minPwm);
}

} // namespace ramp

// The controls are held by reference and must outlive this object; the variant is copied.
AfcGraph::AfcGraph(const AfcControls& controls, const AfcVariant& variant)
    : m_controls(controls), m_variant(variant) {}

void AfcGraph::SetGraphGeometry() {
    const TwipsShape* graph = m_controls.Graph[0];
    m_geometry = GraphGeometry(graph->left(), graph->top(), graph->width(), graph->height());
}

double AfcGraph::GetTrangeSlope(uint8_t index) const {
    return ramp::slopeOfCode(chipio::roundHalfEven(m_controls.TRangeSlider[index]->value()));
}

int AfcGraph::TempAtPWM(int tmin, int minPwm, int pwm, uint8_t n) const {
    return ramp::tempAtPwm(tmin, minPwm, pwm, GetTrangeSlope(n));
}

int AfcGraph::PWMAtTemp(int tmin, int t, int minPwm, uint8_t n) const {
    return ramp::pwmAtTemp(tmin, t, minPwm, GetTrangeSlope(n));
}

int AfcGraph::pwmElement(int n) const {
    if (m_variant.pwmElement == AfcVariant::PwmElement::Curve)
        return n;
    // The clamp keeps the element within the three-entry arrays whatever tab number the control
    // reports.
    return std::clamp(m_controls.FanTab->Tab(), 0, 2);
}

void AfcGraph::setRangeLabels(int n) {
    const auto e = static_cast<std::size_t>(m_variant.rangeLabelElement[static_cast<std::size_t>(n)]);
    const bool extended = ExtendedTempRange();
    const QString low = extended ? QStringLiteral("-64C") : QStringLiteral("-127C");
    const QString high = extended ? QStringLiteral("191C") : QStringLiteral("127C");
    m_controls.TempRangeLow1LBL[e]->setCaption(low + QStringLiteral(", 0%PWM"));
    m_controls.TempRangeLowLBL[e]->setCaption(low + QStringLiteral(", 100%PWM"));
    m_controls.TempRangeHigh1LBL[e]->setCaption(high + QStringLiteral(", 0%PWM"));
    m_controls.TempRangeHighLBL[e]->setCaption(high + QStringLiteral(", 100%PWM"));
}

void AfcGraph::DrawTransferCurve(uint8_t n) {
    // Without the plot area every position would be meaningless.
    if (!m_geometry.isSet() || n > 2)
        return;
    setRangeLabels(n);

    const AfcControls& c = m_controls;
    const GraphGeometry& g = m_geometry;
    const int e = pwmElement(n);
    const auto ue = static_cast<std::size_t>(e);
    const float L = g.GraphLeft();
    const float B = g.GraphTop() + g.GraphHeight();
    const float R = g.GraphLeft() + g.GraphWidth();
    const double tmin = c.TMINSlider[n]->value();
    const double therm = c.TTHERMSlider[n]->value();
    const double thyst = c.THYSTSlider[n]->value();
    const double s = GetTrangeSlope(n);
    const float yMin = c.MinPWMLine[ue]->y1();
    const bool fromLines = m_variant.levels == AfcVariant::PwmLevels::Lines;
    const float yMax =
        fromLines ? c.MaxPWMLine[n]->y1() : g.YCord(static_cast<float>(c.MaxPWMSlider[ue]->value()));
    const double pMin = fromLines ? g.FromYCord(c.MinPWMLine[n]->y1()) : c.MinPWMSlider[ue]->value();
    const float xT = c.TTHERMLine[n]->x2();
    // The ramp's foot is taken from the Trange shape's left edge, not from the Tmin slider, so the
    // shape must already stand at the current Tmin.
    const float t0 = g.FromXCord(c.TRangeShape[n]->left());

    struct Point {
        float x, y;
    };
    std::array<Point, 11> end{};
    const auto xAt = [&](double units) { return static_cast<float>(L + units * g.XScale()); };

    // Heating: floor, rise to Min PWM at Tmin, ramp, rise to Max PWM, ceiling.
    end[0] = {xAt(tmin), B};
    end[1] = {end[0].x, yMin};
    // The ramp end comes from the sliders even in the variant that takes its heights from the
    // lines.
    m_rampEndTemp =
        ramp::tempAtPwm(chipio::roundHalfEven(tmin), chipio::roundHalfEven(c.MinPWMSlider[ue]->value()),
                        chipio::roundHalfEven(c.MaxPWMSlider[ue]->value()), s);
    if (therm >= m_rampEndTemp)
        end[2] = {g.XCord(static_cast<float>(m_rampEndTemp)), yMax};
    else // the ramp stops at THERM, at the duty it has there
        end[2] = {xT, g.YCord(static_cast<float>(pMin + (g.FromXCord(xT) - t0) * s))};
    // When the ramp has already reached Max PWM, this segment has no length.
    end[3] = {end[2].x, yMax};
    end[4] = {R, end[3].y};

    // Cooling: Thyst degrees earlier, from the foot of the heating ramp with the same slope.
    end[5] = {xAt(tmin - thyst), B};
    end[6] = {end[5].x, yMin};
    end[7] = {end[0].x, end[1].y};
    const auto xC = static_cast<float>(end[2].x - thyst * g.XScale());
    // The cooling ramp's top is the heating one's moved left by the hysteresis, with its duty
    // recomputed on the same slope. A heating top at 144 and hysteresis 4 give 140 degrees, hence
    // duty 240 for a foot at 100 and 80.
    end[8] = {xC, g.YCord(static_cast<float>(g.FromYCord(yMin) + (g.FromXCord(xC) - t0) * s))};
    end[9] = {end[8].x, end[3].y};
    end[10] = {end[4].x, end[4].y};

    for (std::size_t k = 0; k < end.size(); ++k) {
        Point start{L, B};
        if (k != 0 && k != 5)
            start = end[k - 1];
        // The cooling curve is drawn above its place so that both stay visible where they meet.
        const float raise = k >= 5 ? 15.0f : 0.0f;
        // Curve n owns elements 11n to 11n + 10, so curve 2 ends at 32, the last of the 33 lines.
        c.HeatingLine[11u * n + k]->setPoints(start.x, start.y - raise, end[k].x, end[k].y - raise);
    }
}

} // namespace fancontrol
