/*
 * Keeps a tab's graph in step with its sliders and, on commit, sends the slider's value to the
 * chip. Both handlers take only a kind and an element and read the value from the slider itself,
 * so the slider must already hold the new value when they are called. A commit goes through
 * display() first, so what is written has already been shown.
 */
#include "fancontrol/afcsliders46.h"

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/pwmlabels.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"
#include "shell/startupstate.h"

#include <algorithm>

namespace fancontrol {

// The controls, geometry and window are held by reference and must outlive this object. The
// drawing function must not be empty, as display() calls it unchecked.
AfcSliders46::AfcSliders46(const AfcControls& controls, const GraphGeometry& geometry,
                           const shell::ChipWindow& window, std::function<void(int)> drawTransferCurve)
    : m_controls(controls), m_geometry(geometry), m_window(window), m_draw(std::move(drawTransferCurve)) {}

// The caption joins two sliders, so a move of either one rebuilds it from both.
void AfcSliders46::showTrangeHyst(int t) {
    const auto i = static_cast<std::size_t>(t);
    // The slider can stand between steps, but the table needs a whole index: 7.6 gives 8, and a
    // half goes to the even step, so 2.5 gives 2. The clamp keeps the index within 0 to 15.
    const int k = std::clamp(chipio::roundHalfEven(m_controls.TRangeSlider[i]->value()), 0, 15);
    m_controls.TrangeHystLBL[i]->setCaption(trangeHystCaption(
        Startup().TrangeTable[static_cast<std::size_t>(k)], m_controls.THYSTSlider[i]->value()));
}

void AfcSliders46::display(Slider46 kind, int index) {
    if (index < 0 || index > 2)
        return;
    const auto t = static_cast<std::size_t>(index);
    const AfcControls& c = m_controls;
    const double v = slider(kind, index)->value();
    switch (kind) {
    case Slider46::MaxPWM:
    case Slider46::MinPWM: {
        const bool max = kind == Slider46::MaxPWM;
        TwipsLine* line = max ? c.MaxPWMLine[t] : c.MinPWMLine[t];
        TwipsLabel* label = max ? c.PWMMaxLBL[t] : c.PWMMinLBL[t];
        line->setY1(m_geometry.YCord(static_cast<float>(v)));
        line->setY2(line->y1());
        placePwmLabels(c, index);
        label->setCaption(pwmValueText(max ? QStringLiteral("Max PWM:") : QStringLiteral("Min PWM:"), v));
        break;
    }
    case Slider46::Tmin:
    case Slider46::Therm: {
        const bool tmin = kind == Slider46::Tmin;
        TwipsLine* line = tmin ? c.TminLine[t] : c.TTHERMLine[t];
        TwipsLabel* label = tmin ? c.TMinLBL[t] : c.TThermLBL[t];
        line->setX1(m_geometry.XCord(static_cast<float>(v)));
        line->setX2(line->x1());
        label->setLeft(line->x1() - 850);
        // Undoes the offset the slider's value carries, so the caption shows the temperature
        // itself.
        label->setCaption(temperatureCaption(tmin ? QStringLiteral("Tmin (") : QStringLiteral("Ttherm ("),
                                             v - temperatureOffset()));
        // The Trange shade begins at Tmin and has to move with it; Therm has no shade.
        if (tmin)
            c.TRangeShape[t]->setLeft(line->x1());
        break;
    }
    case Slider46::Trange: {
        const int k = std::clamp(chipio::roundHalfEven(v), 0, 15);
        const float range = Startup().TrangeTable[static_cast<std::size_t>(k)];
        // The shade's width is the table's range times the horizontal scale: a range of 20 at a
        // scale of 12 gives 240.
        c.TRangeShape[t]->setWidth(static_cast<float>(range * m_geometry.XScale()));
        showTrangeHyst(index);
        break;
    }
    case Slider46::Thyst:
        showTrangeHyst(index);
        break;
    }
    m_draw(index);
}

void AfcSliders46::commit(Slider46 kind, int index) {
    // The index is tested here as well because display() merely returns on a bad one, which would
    // not stop the write below.
    if (m_window.Refreshing() || index < 0 || index > 2)
        return;
    display(kind, index);
    // The slider's own tab names the output and the channel, whichever tab is in view.
    writeSlider46(kind, index, slider(kind, index)->value());
}

} // namespace fancontrol
