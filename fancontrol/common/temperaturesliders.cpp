/*
 * Turns a change of a temperature slider into moved graph lines, new captions and a redrawn
 * transfer curve, and writes the value to the channel. The five kinds that stand for a temperature
 * share one path, driven by the table in lineSlider; Trange and Thyst run from 0 to 15 and are
 * handled apart. Slider values include the temperature offset, which is taken off for captions and
 * for writing. commit shows the value first and then writes it, unless the window is refreshing.
 */
#include "fancontrol/common/temperaturesliders.h"

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"
#include "shell/startupstate.h"

#include <algorithm>

namespace fancontrol {

namespace {

// Holds pointers to members of AfcControls rather than to widgets, so one constant row serves any
// window: (controls.*row.slider)[i] picks the slider of channel i.
struct LineSlider {
    AfcControls::Three<instruments::GSlider> AfcControls::*slider;
    AfcControls::Three<TwipsLine> AfcControls::*line;
    AfcControls::Three<TwipsLabel> AfcControls::*label;
    const char* prefix;
    bool redrawsCurve;
};

// Any kind without a case gets the Max Temp row, Trange and Thyst included, so callers have to
// branch those two off first.
const LineSlider& lineSlider(TempSlider slider) {
    static const LineSlider tmin{&AfcControls::TMINSlider, &AfcControls::TminLine, &AfcControls::TMinLBL,
                                 "Tmin (", true};
    static const LineSlider therm{&AfcControls::TTHERMSlider, &AfcControls::TTHERMLine,
                                  &AfcControls::TThermLBL, "Ttherm (", true};
    static const LineSlider opPoint{&AfcControls::OpPointSlider, &AfcControls::OpPointLine,
                                    &AfcControls::OpPointLBL, "Operating Point (", false};
    static const LineSlider minLimit{&AfcControls::MinTempLimitSlider, &AfcControls::MinTempLimitLine,
                                     &AfcControls::MinTempLimitLBL, "Min Temp (", false};
    static const LineSlider maxLimit{&AfcControls::MaxTempLimitSlider, &AfcControls::MaxTempLimitLine,
                                     &AfcControls::MaxTempLimitLBL, "Max Temp (", false};
    switch (slider) {
    case TempSlider::Tmin:
        return tmin;
    case TempSlider::Therm:
        return therm;
    case TempSlider::OpPoint:
        return opPoint;
    case TempSlider::MinTempLimit:
        return minLimit;
    default:
        return maxLimit;
    }
}

float trangeDegrees(const instruments::GSlider* slider) {
    // The slider's value is a code, not degrees. Clamping keeps it a valid index from 0 to 15 into
    // the table, which gives the degrees.
    const int code = std::clamp(chipio::roundHalfEven(slider->value()), 0, 15);
    return Startup().TrangeTable[static_cast<std::size_t>(code)];
}

} // namespace

instruments::GSlider* temperatureSlider(const AfcControls& controls, TempSlider slider, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (slider) {
    case TempSlider::Trange:
        return controls.TRangeSlider.at(i);
    case TempSlider::Thyst:
        return controls.THYSTSlider.at(i);
    default:
        return (controls.*lineSlider(slider).slider).at(i);
    }
}

void setTemperatureTops(const AfcControls& controls) {
    const double top = ExtendedTempRange() ? 255 : 254;
    // Trange and Thyst are left out, as their values do not depend on the temperature range.
    for (const TempSlider s : {TempSlider::MaxTempLimit, TempSlider::MinTempLimit, TempSlider::OpPoint,
                               TempSlider::Tmin, TempSlider::Therm})
        for (int c = 0; c < 3; ++c)
            temperatureSlider(controls, s, c)->setMaximum(top);
}

TemperatureSliders::TemperatureSliders(const AfcControls& controls, AfcGraph& graph,
                                       const shell::ChipWindow& window, Captions captions)
    : m_controls(controls), m_graph(graph), m_window(window), m_captions(captions) {}

void TemperatureSliders::display(TempSlider slider, int index) {
    if (index < 0 || index > 2)
        return;
    if (m_captions == Captions::OnSliders) {
        displayOnSlider(slider, index);
        return;
    }
    switch (slider) {
    case TempSlider::Trange: {
        const auto i = static_cast<std::size_t>(index);
        // The shade is as wide as Trange on the temperature axis: 20 degrees at 40 twips a degree
        // make 800. It is sized before displayTrangeHyst, which draws the curve.
        m_controls.TRangeShape[i]->setWidth(
            static_cast<float>(trangeDegrees(m_controls.TRangeSlider[i]) * m_graph.geometry().XScale()));
        displayTrangeHyst(index);
        break;
    }
    case TempSlider::Thyst:
        displayTrangeHyst(index);
        break;
    default:
        displayLine(slider, index);
        break;
    }
}

void TemperatureSliders::displayLine(TempSlider slider, int index) {
    const LineSlider& s = lineSlider(slider);
    const auto i = static_cast<std::size_t>(index);
    const double v = (m_controls.*s.slider)[i]->value();
    TwipsLine* line = (m_controls.*s.line)[i];
    TwipsLabel* label = (m_controls.*s.label)[i];
    line->setX1(m_graph.XCord(static_cast<float>(v)));
    // Both ends get the same x, which keeps the line vertical.
    line->setX2(line->x1());
    label->setLeft(line->x1() - 850);
    // The shade's left edge carries Tmin's position for the curve.
    if (slider == TempSlider::Tmin)
        m_controls.TRangeShape[i]->setLeft(line->x1());
    // Only the caption takes the offset off; the line was placed by the slider's plain value. With
    // an offset of 64, a slider at 114 is captioned as 50.
    label->setCaption(temperatureCaption(QLatin1String(s.prefix), v - temperatureOffset()));
    // True for Tmin and Ttherm only. The operating point and the two limits move their own line
    // and leave the curve alone.
    if (s.redrawsCurve)
        m_graph.DrawTransferCurve(static_cast<uint8_t>(index));
}

// Trange and Thyst share one label, so a change of either reads both sliders and writes the whole
// caption again.
void TemperatureSliders::displayTrangeHyst(int index) {
    const auto i = static_cast<std::size_t>(index);
    m_controls.TrangeHystLBL[i]->setCaption(
        trangeHystCaption(trangeDegrees(m_controls.TRangeSlider[i]), m_controls.THYSTSlider[i]->value()));
    m_graph.DrawTransferCurve(static_cast<uint8_t>(index));
}

// Does the work of display for windows whose sliders carry the captions: each text goes on the
// slider itself, and no graph label is touched, so such a window can leave the label slots unused.
void TemperatureSliders::displayOnSlider(TempSlider slider, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (slider) {
    case TempSlider::Trange: {
        const float degrees = trangeDegrees(m_controls.TRangeSlider[i]);
        m_controls.TRangeShape[i]->setWidth(static_cast<float>(degrees * m_graph.geometry().XScale()));
        m_controls.TRangeSlider[i]->setCaption(QStringLiteral("Trange:") + withLeadingBlank(degrees) +
                                               QStringLiteral("C"));
        break;
    }
    case TempSlider::Thyst:
        m_controls.THYSTSlider[i]->setCaption(QStringLiteral("Thyst:") +
                                              withLeadingBlank(m_controls.THYSTSlider[i]->value()) +
                                              QStringLiteral("C"));
        break;
    default: {
        const LineSlider& s = lineSlider(slider);
        instruments::GSlider* own = (m_controls.*s.slider)[i];
        const double v = own->value();
        TwipsLine* line = (m_controls.*s.line)[i];
        line->setX1(m_graph.XCord(static_cast<float>(v)));
        line->setX2(line->x1());
        // The shade's left edge carries Tmin's position for the curve.
        if (slider == TempSlider::Tmin)
            m_controls.TRangeShape[i]->setLeft(line->x1());
        own->setCaption(temperatureCaption(QLatin1String(s.prefix), v - temperatureOffset()));
        if (!s.redrawsCurve)
            return;
        break;
    }
    }
    // Reached for Trange, Thyst, Tmin and Ttherm; the operating point and the limits have returned
    // above. The lines and the shade are already in place when the curve is drawn.
    m_graph.DrawTransferCurve(static_cast<uint8_t>(index));
}

void TemperatureSliders::commit(TempSlider slider, int index) {
    // display checks the index too but returns silently, so the check is repeated here to keep a
    // wrong index from the write.
    if (m_window.Refreshing() || index < 0 || index > 2)
        return;
    display(slider, index);
    writeTemperatureSlider(slider, index, temperatureSlider(m_controls, slider, index)->value());
}

// Does not check index, which has to name an existing channel. The value is in slider terms, still
// including the offset for the temperature kinds.
void writeTemperatureSlider(TempSlider slider, int index, double value) {
    Temperature& channel = features::temperature(index);
    switch (slider) {
    // These two return early because no offset applies to them; they are only rounded and held
    // within 0 to 15.
    case TempSlider::Trange:
        channel.SetTrange_(std::clamp(chipio::roundHalfEven(value), 0, 15));
        return;
    case TempSlider::Thyst:
        channel.SetThyst(std::clamp(chipio::roundHalfEven(value), 0, 15));
        return;
    default:
        break;
    }
    // The coding in force cannot hold a temperature beyond its range: the nearest one is written.
    const int degrees = std::clamp(chipio::roundHalfEven(value - temperatureOffset()), lowestTemperature(),
                                   highestTemperature());
    // degrees is already whole and within range here. With an offset of 64 and a highest
    // temperature of 127, a slider at 250 gives 186 and is written as 127.
    switch (slider) {
    case TempSlider::Tmin:
        channel.SetTmin(degrees);
        break;
    case TempSlider::Therm:
        channel.SetTHERM(static_cast<float>(degrees));
        break;
    case TempSlider::OpPoint:
        channel.SetOperatingPoint(degrees);
        break;
    case TempSlider::MinTempLimit:
        channel.SetLowLimitTemp(degrees);
        break;
    // Takes the Max Temp limit and any kind without a case, matching the default in lineSlider. A
    // new kind needs its own case in both places, or it would set the high limit.
    default:
        channel.SetHighLimitTemp(degrees);
        break;
    }
}

} // namespace fancontrol
