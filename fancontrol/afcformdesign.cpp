// The controls of the tabbed automatic fan control window, as laid out in its design.
#include "fancontrol/afcform.h"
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

// What differs between tab 0 and the other two.
struct TabDesign {
    // Lower ends, in canvas twips, of the two vertical lines whose length depends on the tab. Both
    // lines start at 600, so on tab 0 the current temperature line runs from 600 to 3840 and the
    // max limit line from 600 to 4080.
    int currentTempBottom;
    int maxLimitBottom;
    int thermLabelTop;
    int minLimitLabelTop;
    int maxLimitLabelTop;
    int pwmLabelLeft;
    // Point size of the min and max limit captions alone; the other labels made through label()
    // here keep its default of 6.
    double limitLabelPoints;
};

// Indexed by tab and filled by position, so a field moved in TabDesign must move in each row too.
// Tab 2 has tab 0's first and last values and tab 1's for the rest.
constexpr std::array<TabDesign, 3> Tabs = {{
    {3840, 4080, 4440, 4250, 4080, 6600, 6},
    {3960, 3960, 4320, 4155, 4005, 6525, 9},
    {3840, 3960, 4320, 4155, 4005, 6525, 6},
}};

// Slider values when the window is made, by element.
constexpr std::array<double, 3> TrangeAtStart = {15, 15, 0};
// Used for the limit's line, label and slider alike, so that the three agree before anything is
// loaded: on tab 0 they stand at 255, on the other two at 0.
constexpr std::array<double, 3> MaxTempLimitAtStart = {255, 0, 0};

using namespace colours;

// Dotted unless told otherwise; buildTab() asks for a solid line only for the two measured values,
// temperature and duty.
TwipsLine* line(TwipsCanvas* canvas, const char* name, int index, QLineF twips, const QColor& color,
                Qt::PenStyle style = Qt::DotLine) {
    return parts::line(canvas, winui::indexedName(name, index), twips, color, 1, style);
}

TwipsLabel* label(TwipsCanvas* canvas, const char* name, int index, const QString& caption, QRect twips,
                  const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
                  double points = 6) {
    return parts::label(canvas, winui::indexedName(name, index), caption, twips, color,
                        parts::terminalFont(points), alignment);
}

// All sliders share one size, so callers give only the corner. The columns at 0, 2640 and 5280
// leave 105 twips between sliders 2535 wide.
instruments::GSlider* slider(TwipsCanvas* canvas, const char* name, int index, int left, int top, double max,
                             double value) {
    return parts::slider(canvas, winui::indexedName(name, index), QRect(left, top, 2535, 375), max, value);
}

} // namespace

void AFCForm::buildDesign() {
    buildFanTabs(6735, 6255);
}

// Fills one tab's frame and stores its controls under element t, the fan's and the temperature's
// alike. t must be 0 to 2, since it indexes the tables here unchecked.
void AFCForm::buildTab(int t, TwipsCanvas* frame) {
    const auto ut = static_cast<std::size_t>(t);
    const TabDesign& d = Tabs[ut];
    AfcControls& k = m_controls;

    // Drawn first to last.
    buildGraph(t, frame, 1560, true);
    // Each tab owns eleven consecutive curve lines, numbered from 11 * t: tab 2 gets elements 22
    // to 32.
    buildCurveLines(frame, 11 * t, 5, std::span(k.HeatingLine).subspan(11 * ut, 11));
    const auto x = [](double units) { return designGraph().XCord(static_cast<float>(units)); };
    const auto y = [](double duty) { return designGraph().YCord(static_cast<float>(duty)); };
    const auto vertical = [&](double units, double top, double bottom) {
        return QLineF(x(units), top, x(units), bottom);
    };
    const auto horizontal = [&](double duty) { return QLineF(6480, y(duty), 1200, y(duty)); };
    // The starting positions repeat the starting values of the sliders made further down, such as
    // 100 for both TminLine and TMINSlider. Change them together, or the graph disagrees with the
    // sliders until the line is next moved.
    k.TminLine[ut] = line(frame, "TminLine", t, vertical(100, 600, 3840), Red);
    k.TTHERMLine[ut] = line(frame, "TTHERMLine", t, vertical(150, 600, 4320), Red);
    k.MinTempLimitLine[ut] = line(frame, "MinTempLimitLine", t, vertical(0, 600, 4200), Green);
    k.MaxTempLimitLine[ut] =
        line(frame, "MaxTempLimitLine", t, vertical(MaxTempLimitAtStart[ut], 600, d.maxLimitBottom), Green);
    k.OpPointLine[ut] = line(frame, "OpPointLine", t, vertical(0, 3840, 360), Purple);
    k.CurrentTempLine[ut] =
        line(frame, "CurrentTempLine", t, vertical(0, 600, d.currentTempBottom), Reading, Qt::SolidLine);
    k.MaxPWMLine[ut] = line(frame, "MaxPWMLine", t, horizontal(200), Blue);
    k.MinPWMLine[ut] = line(frame, "MinPWMLine", t, horizontal(100), Blue);
    k.CurrentPWMLine[ut] = line(frame, "CurrentPWMLine", t, horizontal(0), Reading, Qt::SolidLine);

    // Places a label around its marker: the graph position is cut to whole twips, then moved left
    // by the offset. With an offset of 850 and a width of 1815, the marker stands about 57 twips
    // left of the label's middle.
    const auto left = [&](double units, int offset) { return static_cast<int>(x(units)) - offset; };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    buildTminThermLabels(t, frame, d.thermLabelTop);
    k.MinTempLimitLBL[ut] =
        label(frame, "MinTempLimitLBL", t, QStringLiteral("MinTempLimit"),
              QRect(left(0, 850), d.minLimitLabelTop, 1815, 255), Teal, centred, d.limitLabelPoints);
    k.MaxTempLimitLBL[ut] = label(frame, "MaxTempLimitLBL", t, QStringLiteral("MaxTempLimit"),
                                  QRect(left(MaxTempLimitAtStart[ut], 850), d.maxLimitLabelTop, 1815, 255),
                                  Teal, centred, d.limitLabelPoints);
    k.OpPointLBL[ut] = label(frame, "OpPointLBL", t, QStringLiteral("Operating Point (XC)"),
                             QRect(left(0, 850), 240, 2055, 255), Purple, centred);
    k.CurrentTempLBL[ut] = label(frame, "CurrentTempLBL", t, QStringLiteral("Current Temp (XC)"),
                                 QRect(left(0, 500), 405, 1575, 255), Green, centred);
    k.TrangeHystLBL[ut] = label(frame, "TrangeHystLBL", t, QStringLiteral("TRangeTHyst"),
                                QRect(0, 120, 5295, 255), palette().color(QPalette::WindowText));
    const auto top = [&](double duty, int offset) { return static_cast<int>(y(duty)) - offset; };
    buildPwmLabels(t, frame, d.pwmLabelLeft, QSize(1335, 255), QSize(1335, 255));
    k.CurrentPWMLBL[ut] = label(frame, "CurrentPWMLBL", t, QStringLiteral("CurrentPWMLBL"),
                                QRect(0, top(0, 0), 1095, 255), Green, Qt::AlignRight | Qt::AlignTop);
    buildRangeLabels(t, frame,
                     {QPoint(1200, 645), QPoint(5160, 645), QPoint(1200, 3720), QPoint(5160, 3720)});

    k.MaxPWMSlider[ut] = slider(frame, "MaxPWMSlider", t, 0, 4680, 255, 200);
    k.MinPWMSlider[ut] = slider(frame, "MinPWMSlider", t, 0, 5040, 255, 100);
    k.OpPointSlider[ut] = slider(frame, "OpPointSlider", t, 0, 5400, 255, 0);
    k.TMINSlider[ut] = slider(frame, "TMINSlider", t, 2640, 4680, 255, 100);
    k.TTHERMSlider[ut] = slider(frame, "TTHERMSlider", t, 2640, 5040, 255, 150);
    k.MinTempLimitSlider[ut] = slider(frame, "MinTempLimitSlider", t, 2640, 5400, 255, 0);
    k.THYSTSlider[ut] = slider(frame, "THYSTSlider", t, 5280, 4680, 15, 0);
    k.TRangeSlider[ut] = slider(frame, "TRangeSlider", t, 5280, 5040, 15, TrangeAtStart[ut]);
    k.MaxTempLimitSlider[ut] =
        slider(frame, "MaxTempLimitSlider", t, 5280, 5400, 255, MaxTempLimitAtStart[ut]);

    // The basic window passes its channel as the first member; here the tab and the element are
    // the same number.
    buildTabFoot(t, frame, {t, 855, std::nullopt, {}});
}

} // namespace fancontrol
