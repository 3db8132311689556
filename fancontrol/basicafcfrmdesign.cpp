// The controls of the basic automatic fan control window, as laid out in its design.
#include "fancontrol/basicafcfrm.h"
#include "fancontrol/common/afcgraph.h"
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

// What differs between the three tabs.
struct TabDesign {
    const char* output;  // in the tool tips: "PWM1"
    const char* channel; // in the tool tips: "remote 1"
    // Lower ends of the current temperature and max limit lines, which start at 555 and 600; on
    // tab 0 they run down to 3915 and 3960.
    int currentTempBottom;
    int maxLimitBottom;
    int thermLabelTop;
    int minLimitLabelTop;
    int maxLimitLabelTop;
    int trangeHystTop;
    int trangeHystWidth;
    int pwmLabelLeft;
    // Room for the two duty captions, handed to buildPwmLabels() as two sizes. Tabs 1 and 2 allow
    // more height, 495 and 375, against 255 for both on tab 0.
    int pwmMaxWidth;
    int pwmMaxHeight;
    int pwmMinWidth;
    int pwmMinHeight;
    // The current duty label is 1095 twips wide on each tab and wraps its words, so this height
    // has to leave room for a second line.
    int currentPwmHeight;
    std::array<QPoint, 4> rangeLabels; // top left, top right, bottom left, bottom right
};

// clang-format off
const std::array<TabDesign, 3> Tabs = {{
    {"PWM1", "remote 1", 3915, 3960, 4320, 4155, 4005, 120, 3735, 6600, 1335, 255, 1215, 255, 735,
     {QPoint(1200, 645), QPoint(5160, 645), QPoint(1200, 3720), QPoint(5160, 3720)}},
    {"PWM2", "remote 2", 3795, 3960, 4320, 4155, 4005, 0, 5295, 6525, 1335, 495, 1335, 375, 300,
     {QPoint(1320, 645), QPoint(5040, 645), QPoint(1320, 3720), QPoint(5040, 3720)}},
    {"PWM3", "local", 3795, 4080, 4440, 4245, 4080, 0, 2775, 6525, 1335, 495, 1335, 375, 300,
     {QPoint(1200, 645), QPoint(5160, 645), QPoint(1560, 3600), QPoint(5160, 3720)}},
}};
// clang-format on

// Slider values when the window is made, by element.
constexpr std::array<double, 3> TrangeAtStart = {15, 15, 0};
// Indexed by channel, as TrangeAtStart is, and not by tab as Tabs is. Tab 0 shows channel 1 and so
// starts at 0; the 255 belongs to channel 0, the local one, which is on tab 2.
constexpr std::array<double, 3> MaxTempLimitAtStart = {255, 0, 0};

using namespace colours;

// Takes a single x for both ends, which keeps the line upright. The ends are used in the order
// given: OpPointLine passes 3840 before 360, so its first end is the lower one.
TwipsLine* verticalLine(TwipsCanvas* canvas, const char* name, int index, float x, float top, float bottom,
                        const QColor& color, Qt::PenStyle style = Qt::DotLine) {
    return parts::line(canvas, winui::indexedName(name, index), QLineF(x, top, x, bottom), color, 1, style);
}

// Runs from 6480 back to 1200, so the line's first end is the right-hand one.
TwipsLine* horizontalLine(TwipsCanvas* canvas, const char* name, int index, float y, const QColor& color,
                          Qt::PenStyle style = Qt::DotLine) {
    return parts::line(canvas, winui::indexedName(name, index), QLineF(6480, y, 1200, y), color, 1, style);
}

TwipsLabel* label(TwipsCanvas* canvas, const char* name, int index, const QString& caption, QRect twips,
                  const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    return parts::label(canvas, winui::indexedName(name, index), caption, twips, color, parts::terminalFont(),
                        alignment);
}

instruments::GSlider* slider(TwipsCanvas* canvas, const char* name, int index, int left, int top, double max,
                             double value, const QString& toolTip) {
    return parts::slider(canvas, winui::indexedName(name, index), QRect(left, top, 2535, 375), max, value,
                         toolTip);
}

} // namespace

// Called from the constructor's body, where virtual calls such as channelOfTab() already reach
// this class; from a base class constructor they would not.
void BasicAFCFRM::buildDesign() {
    buildFanTabs(6735, 6255);
    m_controls.FanTab->setToolTip(QStringLiteral("Displays the desired PWM configuration."));
}

// Two indexes are in use here. Duty controls are stored by tab (ut) and temperature controls by
// channel (uc): on tab 0 MaxPWMSlider is element 0, but TMINSlider is element 1, for remote 1.
// Mixing them up would leave a handler moving a control on another tab. The three tabs together
// fill each element once only because channelOfTab() gives each tab a different channel.
void BasicAFCFRM::buildTab(int t, TwipsCanvas* frame) {
    const TabDesign& d = Tabs[static_cast<std::size_t>(t)];
    const int c = channelOfTab(t);
    const auto ut = static_cast<std::size_t>(t);
    const auto uc = static_cast<std::size_t>(c);
    AfcControls& k = m_controls;
    frame->setBackColor(palette().color(QPalette::Button));

    // Drawn first to last. Element t of the Trange shades lies on tab t, but the handlers address
    // it by channel; it only carries numbers.
    buildGraph(t, frame, 1560, false);
    // The eleven curve lines follow the channel, not the tab: tab 0 (channel 1) holds elements 11
    // to 21, and tab 2 (channel 0) holds 0 to 10.
    buildCurveLines(frame, 11 * c, 5, std::span(k.HeatingLine).subspan(11 * uc, 11));
    const auto x = [](double units) { return designGraph().XCord(static_cast<float>(units)); };
    const auto y = [](double duty) { return designGraph().YCord(static_cast<float>(duty)); };
    // The starting positions of the markers match the starting values of the sliders below, here
    // 100 for Tmin and 150 for THERM, so the graph and sliders agree before the chip is read.
    k.TminLine[uc] = verticalLine(frame, "TminLine", c, x(100), 600, 3840, Red);
    k.TTHERMLine[uc] = verticalLine(frame, "TTHERMLine", c, x(150), 600, 4320, Red);
    k.MinTempLimitLine[uc] = verticalLine(frame, "MinTempLimitLine", c, x(0), 600, 4200, Green);
    k.MaxTempLimitLine[uc] = verticalLine(frame, "MaxTempLimitLine", c, x(MaxTempLimitAtStart[uc]), 600,
                                          static_cast<float>(d.maxLimitBottom), Green);
    k.OpPointLine[uc] = verticalLine(frame, "OpPointLine", c, x(0), 3840, 360, Purple);
    // Starts 45 twips above the limit lines, at 555 rather than 600.
    k.CurrentTempLine[uc] = verticalLine(frame, "CurrentTempLine", c, x(0), 555,
                                         static_cast<float>(d.currentTempBottom), Reading, Qt::SolidLine);
    k.MaxPWMLine[ut] = horizontalLine(frame, "MaxPWMLine", t, y(200), Blue);
    k.MinPWMLine[ut] = horizontalLine(frame, "MinPWMLine", t, y(100), Blue);
    k.CurrentPWMLine[ut] = horizontalLine(frame, "CurrentPWMLine", t, y(0), Reading, Qt::SolidLine);

    // Turns a slider value into a label's left edge: the graph position is cut to whole twips,
    // then moved left so that the label spreads to both sides of its marker. An offset of 500
    // under a width of 1575 leaves 1075 twips to the right.
    const auto left = [&](double units, int offset) { return static_cast<int>(x(units)) - offset; };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    // These labels go by channel, while buildPwmLabels() below goes by tab.
    buildTminThermLabels(c, frame, d.thermLabelTop);
    k.MinTempLimitLBL[uc] = label(frame, "MinTempLimitLBL", c, QStringLiteral("MinTempLimit"),
                                  QRect(left(0, 850), d.minLimitLabelTop, 1815, 255), Teal, centred);
    k.MaxTempLimitLBL[uc] =
        label(frame, "MaxTempLimitLBL", c, QStringLiteral("MaxTempLimit"),
              QRect(left(MaxTempLimitAtStart[uc], 850), d.maxLimitLabelTop, 1815, 255), Teal, centred);
    k.OpPointLBL[uc] = label(frame, "OpPointLBL", c, QStringLiteral("Operating Point (XC)"),
                             QRect(left(0, 850), 240, 2055, 255), Purple, centred);
    k.CurrentTempLBL[uc] = label(frame, "CurrentTempLBL", c, QStringLiteral("Current Temp (XC)"),
                                 QRect(left(0, 500), 360, 1575, 255), Green, centred);
    k.TrangeHystLBL[uc] =
        label(frame, "TrangeHystLBL", c, QStringLiteral("TRangeTHyst"),
              QRect(0, d.trangeHystTop, d.trangeHystWidth, 255), palette().color(QPalette::WindowText));
    // Height of a duty on the graph, cut to whole twips; with duty 0 and no offset, the current
    // duty label starts level with the line at its starting place.
    const auto top = [&](double duty, int offset) { return static_cast<int>(y(duty)) - offset; };
    buildPwmLabels(t, frame, d.pwmLabelLeft, QSize(d.pwmMaxWidth, d.pwmMaxHeight),
                   QSize(d.pwmMinWidth, d.pwmMinHeight));
    k.CurrentPWMLBL[ut] =
        label(frame, "CurrentPWMLBL", t, QStringLiteral("CurrentPWMLBL"),
              QRect(0, top(0, 0), 1095, d.currentPwmHeight), Green, Qt::AlignRight | Qt::AlignTop);
    k.CurrentPWMLBL[ut]->setWordWrap(true); // a caption longer than the width takes two lines
    buildRangeLabels(t, frame, d.rangeLabels);

    const QString output = QLatin1String(d.output);
    // Ends in a space because each temperature slider adds its own last words: on tab 0 the Tmin
    // slider's tip reads "Slide this to adjust the remote 1 temp Tmin."
    const QString temp =
        QStringLiteral("Slide this to adjust the ") + QLatin1String(d.channel) + QStringLiteral(" temp ");
    k.MaxPWMSlider[ut] = slider(frame, "MaxPWMSlider", t, 0, 4680, 255, 200,
                                QStringLiteral("Slide this to adjust the %1 max duty cycle.").arg(output));
    k.MinPWMSlider[ut] = slider(frame, "MinPWMSlider", t, 0, 5040, 255, 100,
                                QStringLiteral("Slide this to adjust the %1 min duty cycle.").arg(output));
    // Stands in the left column under the two duty sliders but belongs to the channel, hence uc:
    // on tab 0 it is element 1, below two sliders that are element 0.
    k.OpPointSlider[uc] =
        slider(frame, "OpPointSlider", c, 0, 5400, 255, 0, temp + QStringLiteral("operating point."));
    k.TMINSlider[uc] = slider(frame, "TMINSlider", c, 2640, 4680, 255, 100, temp + QStringLiteral("Tmin."));
    k.TTHERMSlider[uc] =
        slider(frame, "TTHERMSlider", c, 2640, 5040, 255, 150, temp + QStringLiteral("THERM."));
    k.MinTempLimitSlider[uc] =
        slider(frame, "MinTempLimitSlider", c, 2640, 5400, 255, 0, temp + QStringLiteral("min temp limit."));
    k.THYSTSlider[uc] =
        slider(frame, "THYSTSlider", c, 5280, 4680, 15, 0, temp + QStringLiteral("hysteresis."));
    k.TRangeSlider[uc] =
        slider(frame, "TRangeSlider", c, 5280, 5040, 15, TrangeAtStart[uc], temp + QStringLiteral("Trange."));
    k.MaxTempLimitSlider[uc] = slider(frame, "MaxTempLimitSlider", c, 5280, 5400, 255,
                                      MaxTempLimitAtStart[uc], temp + QStringLiteral("max temp limit."));

    // The caption reaches up to the list beside it, which would otherwise cover its end.
    buildTabFoot(
        t, frame,
        {c, 720, parts::serifListFont(), QStringLiteral("Fan Behaviour, (locked in this basic form).")});
}

} // namespace fancontrol
