// The controls of the second family's basic fan control window, as laid out in its design.
#include "fancontrol/afcform46.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/indexedname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace fancontrol {

namespace {

using namespace colours;

TwipsLine* line(TwipsCanvas* canvas, const char* name, int index, QLineF twips, const QColor& color,
                Qt::PenStyle style) {
    return parts::line(canvas, winui::indexedName(name, index), twips, color, 1, style);
}

TwipsLabel* label(TwipsCanvas* canvas, const char* name, int index, const QString& caption, QRect twips,
                  const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    return parts::label(canvas, winui::indexedName(name, index), caption, twips, color, parts::terminalFont(),
                        alignment);
}

// All sliders share one size, so callers give only the top left corner. The value is a starting
// position that stands until the chip is read.
instruments::GSlider* slider(TwipsCanvas* canvas, const char* name, int index, QPoint at, double max,
                             double value) {
    return parts::slider(canvas, winui::indexedName(name, index), QRect(at.x(), at.y(), 2535, 375), max,
                         value);
}

} // namespace

// Called from this class's constructor body, where a virtual call to buildTab already reaches the
// override below and m_heating and m_controls exist. Neither would hold if it were called from a
// base class constructor.
void AFCForm46::buildDesign() {
    buildFanTabs(6015, 5535);

    // Belongs to the window rather than to a tab, because the one setting applies to all outputs
    // and must stay in view whichever tab is selected.
    m_controls.FTHERMCHK = new QCheckBox(QStringLiteral("Drive fans to 100% on THERM"), this);
    m_controls.FTHERMCHK->setObjectName(QStringLiteral("FTHERMCHK"));
    TwipsCanvas::place(m_controls.FTHERMCHK, 120, 6120, 3375, 255);
}

// Tab t stands for both the output and the channel that drives it, so temperature and PWM controls
// alike go into element t. Positions come from the design graph; load later takes the real
// geometry from Graph[0].
void AFCForm46::buildTab(int t, TwipsCanvas* frame) {
    const auto ut = static_cast<std::size_t>(t);
    AfcControls& k = m_controls;

    // Drawn first to last.
    buildGraph(t, frame, designGraph().XCord(100), false);
    // Hands over the tab's own 13 elements of m_heating to be filled: 0 to 12, 13 to 25 or 26 to
    // 38. DrawTransferCurve picks its lines with the same 13 * Index offset, so both must change
    // together. The HeatingLine array in the shared controls has only 33 places, too few for the
    // 39 segments here.
    buildCurveLines(frame, 13 * t, 6, std::span(m_heating).subspan(13 * ut, 13));
    const auto x = [](double units) { return designGraph().XCord(static_cast<float>(units)); };
    const auto y = [](double duty) { return designGraph().YCord(static_cast<float>(duty)); };
    // The four dotted lines start where their sliders do: Tmin 100, THERM 150, maximum duty 200
    // and minimum duty 100. Change a starting value below and its line here together, or the two
    // disagree until the first refresh.
    k.TminLine[ut] = line(frame, "TminLine", t, QLineF(x(100), 600, x(100), 3855), Red, Qt::DotLine);
    k.TTHERMLine[ut] = line(frame, "TTHERMLine", t, QLineF(x(150), 600, x(150), 3855), Red, Qt::DotLine);
    k.MaxPWMLine[ut] = line(frame, "MaxPWMLine", t, QLineF(6495, y(200), 1200, y(200)), Blue, Qt::DotLine);
    k.MinPWMLine[ut] = line(frame, "MinPWMLine", t, QLineF(6495, y(100), 1200, y(100)), Blue, Qt::DotLine);
    k.CurrentTempLine[ut] =
        line(frame, "CurrentTempLine", t, QLineF(x(0), 555, x(0), 3855), Reading, Qt::SolidLine);
    k.CurrentPWMLine[ut] =
        line(frame, "CurrentPWMLine", t, QLineF(6495, y(0), 1200, y(0)), Reading, Qt::SolidLine);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    // Both helpers drop the fraction of a twip and then move the label left or up by the offset.
    // The temperature caption thus begins 500 twips left of its line, while the duty caption's top
    // sits on its line.
    const auto left = [&](double units, int offset) { return static_cast<int>(x(units)) - offset; };
    const auto top = [&](double duty, int offset) { return static_cast<int>(y(duty)) - offset; };
    k.CurrentTempLBL[ut] = label(frame, "CurrentTempLBL", t, QStringLiteral("Current Temp (XC)"),
                                 QRect(left(0, 500), 360, 1575, 255), Reading, centred);
    k.CurrentPWMLBL[ut] = label(frame, "CurrentPWMLBL", t, QStringLiteral("CurrentPWMLBL"),
                                QRect(0, top(0, 0), 1155, 300), Reading, Qt::AlignRight | Qt::AlignTop);
    k.CurrentPWMLBL[ut]->setWordWrap(true); // a caption longer than the width takes two lines
    buildPwmLabels(t, frame, 6525, QSize(1335, 255), QSize(1335, 255));
    buildTminThermLabels(t, frame, 4065);
    // Takes the window's own text colour from the palette, since this caption belongs to no single
    // line on the graph.
    k.TrangeHystLBL[ut] = label(frame, "TrangeHystLBL", t, QStringLiteral("TRangeTHyst"),
                                QRect(0, 120, 3735, 255), palette().color(QPalette::WindowText));
    buildRangeLabels(t, frame,
                     {QPoint(1200, 645), QPoint(5160, 645), QPoint(1200, 3720), QPoint(5160, 3720)});

    // Keyboard order: upper row, then lower row, left to right.
    k.MaxPWMSlider[ut] = slider(frame, "MaxPWMSlider", t, QPoint(0, 4320), 255, 200);
    // The maximum of 255 here and on the THERM slider is provisional: load sets both to 255 with
    // the extended temperature range and to 254 without it.
    k.TMINSlider[ut] = slider(frame, "TMINSlider", t, QPoint(2640, 4320), 255, 100);
    k.THYSTSlider[ut] = slider(frame, "THYSTSlider", t, QPoint(t == 0 ? 5400 : 5280, 4320), 15, 0);
    k.MinPWMSlider[ut] = slider(frame, "MinPWMSlider", t, QPoint(0, 4680), 255, 100);
    k.TTHERMSlider[ut] = slider(frame, "TTHERMSlider", t, QPoint(2640, 4680), 255, 150);
    // Positions 0 to 15 select a table step rather than a temperature. GetTrangeSlope rounds the
    // position to a whole number before using it.
    k.TRangeSlider[ut] = slider(frame, "TRangeSlider", t, QPoint(5280, 4680), 15, 8);

    auto* behaviorLabel = new QLabel(QStringLiteral("Fan Behavior:"), frame);
    behaviorLabel->setObjectName(winui::indexedName("Label2", t));
    TwipsCanvas::place(behaviorLabel, 120, 5160, 1080, 285);

    // The label is created first because the list takes it as an argument. The entry shown is set
    // at load, when each output is tied to its tab's channel.
    k.FanBehaviorCOMBO[ut] = parts::fanBehaviorList(frame, t, behaviorLabel, QRect(1200, 5160, 5055, 285),
                                                    false, parts::serifListFont());
}

} // namespace fancontrol
