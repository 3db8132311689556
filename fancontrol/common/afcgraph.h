#pragma once

#include "fancontrol/common/afccontrols.h"

#include <array>
#include <cstdint>

namespace fancontrol {

// The plot area of a transfer-curve graph and the conversions between its twips and slider
// units (temperature 0..255 from left to right, duty 0..255 from bottom to top). Single
// precision as the windows keep it; the horizontal scale is formed in single and kept in double.
class GraphGeometry {
public:
    GraphGeometry() = default;
    GraphGeometry(float left, float top, float width, float height);

    bool isSet() const { return m_set; }
    float GraphLeft() const { return m_left; }
    float GraphTop() const { return m_top; }
    float GraphWidth() const { return m_width; }
    float GraphHeight() const { return m_height; }
    double XScale() const { return m_xScale; }
    float YScale() const { return m_yScale; }

    float XCord(float xValue) const;
    float YCord(float yValue) const;
    // Both give 0 while the geometry is not set: they would divide by a zero scale.
    float FromXCord(float x) const;
    float FromYCord(float y) const;

private:
    bool m_set = false;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    double m_xScale = 0;
    float m_yScale = 0;
};

// The heating ramp: 160 PWM steps over the Trange degrees of the code.
namespace ramp {
// PWM steps per degree of a Trange code (0..15; others are taken as the nearest code).
double slopeOfCode(int code);
// Where a ramp that starts at minPwm at tmin reaches pwm (slider units, rounded half to even).
int tempAtPwm(int tmin, int minPwm, int pwm, double slope);
// The duty of that ramp at temperature t (rounded half to even).
int pwmAtTemp(int tmin, int t, int minPwm, double slope);
} // namespace ramp

// Where each window takes what a curve layout needs.
struct AfcVariant {
    // The PWM element of a curve: the visible fan tab, or the curve's own index.
    enum class PwmElement { VisibleTab, Curve };
    // Max PWM height and Min PWM level: from the sliders, or from the Max and Min PWM lines.
    enum class PwmLevels { Sliders, Lines };

    PwmElement pwmElement;
    PwmLevels levels;
    std::array<int, 3> rangeLabelElement; // by curve index
};

// The basic window: curve n sits on the tab of channel n (remote 1 on tab 0, remote 2 on tab 1,
// local on tab 2) and takes the PWM limits of the visible tab.
inline constexpr AfcVariant BasicAfcVariant{
    AfcVariant::PwmElement::VisibleTab, AfcVariant::PwmLevels::Sliders, {2, 0, 1}};
// The tabbed window nothing opens: tab n shows channel n with PWM output n + 1.
inline constexpr AfcVariant TabbedAfcVariant{
    AfcVariant::PwmElement::Curve, AfcVariant::PwmLevels::Lines, {0, 1, 2}};
// The advanced window: all curves on one graph, the PWM limits of the visible tab.
inline constexpr AfcVariant AdvancedAfcVariant{
    AfcVariant::PwmElement::VisibleTab, AfcVariant::PwmLevels::Sliders, {0, 0, 0}};

// The transfer curve of a window: its graph geometry, the ramp read from its sliders, and the
// layout of a curve's eleven segments (five heating, six cooling drawn 15 twips higher) and the
// graph's four range labels.
class AfcGraph {
public:
    AfcGraph(const AfcControls& controls, const AfcVariant& variant);

    // Takes the plot area from Graph(0); nothing is laid out before this.
    void SetGraphGeometry();
    const GraphGeometry& geometry() const { return m_geometry; }

    float XCord(float xValue) const { return m_geometry.XCord(xValue); }
    float YCord(float yValue) const { return m_geometry.YCord(yValue); }
    float FromXCord(float x) const { return m_geometry.FromXCord(x); }
    float FromYCord(float y) const { return m_geometry.FromYCord(y); }

    // The slope of curve n's heating ramp, from its TRange slider.
    double GetTrangeSlope(uint8_t index) const;
    int TempAtPWM(int tmin, int minPwm, int pwm, uint8_t n) const;
    int PWMAtTemp(int tmin, int t, int minPwm, uint8_t n) const;
    // Where the curve laid out last reaches Max PWM.
    int RampEndTemp() const { return m_rampEndTemp; }

    void DrawTransferCurve(uint8_t n);

private:
    int pwmElement(int n) const;
    void setRangeLabels(int n);

    const AfcControls& m_controls;
    AfcVariant m_variant;
    GraphGeometry m_geometry;
    int m_rampEndTemp = 0;
};

} // namespace fancontrol
