// The controls of the advanced automatic fan control window, as laid out in its design.
#include "fancontrol/advancedafcform.h"
#include "fancontrol/afctexts.h"
#include "fancontrol/designparts.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace fancontrol {

namespace {

// Builds the widgets of the advanced fan control window, placed in twips and given fixed starting
// values. buildDesign is the entry point and calls the builders for the readings box, a tab per
// temperature channel, the graph, and a tab per PWM output. Most widgets are stored in m_controls,
// whose AfcControls type the 46 window uses too, or in m_own. The graph's lines and the sliders
// start from the same figures, so a starting value changed in one place has to be changed in the
// other. The refresh timer is set up here but not started.
const QColor Red(255, 0, 0);
// Reading below copies Red, Green and Blue. Constants in one file are initialised from top to
// bottom, so these three have to stay above it.
const QColor Green(0, 192, 0);
const QColor Blue(0, 0, 192);
// Brighter than Blue: it colours the text of the third channel's readings and the Min and Max PWM
// lines, while the third channel's graph lines use Blue through Reading.
const QColor LabelBlue(0, 0, 255);
const QColor DarkBlue(0, 0, 192);
const QColor Grey(128, 128, 128);

// By channel: heating segments, Trange shade fill and border, limit lines, colour bar.
const std::array<QColor, 3> Heating = {QColor(192, 0, 0), QColor(0, 192, 0), QColor(0, 128, 128)};
// Used twice per channel, for the Trange shade in the graph and for the bar at the foot of the
// channel's tab, so the two match by colour.
const std::array<QColor, 3> ShadeFill = {QColor(255, 192, 192), QColor(192, 255, 192), QColor(192, 192, 255)};
const std::array<QColor, 3> ShadeBorder = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 128, 128)};
const std::array<QColor, 3> LimitLine = {QColor(255, 128, 128), QColor(0, 128, 0), QColor(0, 192, 192)};
const std::array<QColor, 3> Reading = {Red, Green, Blue};
constexpr std::array<int, 3> ShadeTop = {3120, 3360, 2880};
constexpr std::array<int, 3> LimitBottom = {4085, 3895, 3845};
constexpr std::array<int, 3> PwmLineStart = {5280, 5280, 5760};

// The plot area as designed, for the lines' first places before anything is shown.
const GraphGeometry Design(0, 240, 5775, 3445);

using parts::checkBox;
using parts::filled;
using parts::indexed;
using parts::smallFont;

// Lines are visible unless the caller passes false as the last argument, as the Tmin, Max PWM and
// Min PWM lines do.
TwipsLine* line(TwipsCanvas* canvas, const char* name, int index, QLineF twips, const QColor& color,
                int width, Qt::PenStyle style, bool visible = true) {
    return parts::line(canvas, indexed(name, index), twips, color, width, style, visible);
}

TwipsLabel* label(QWidget* parent, const QString& name, const QString& caption, QRectF twips,
                  const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return parts::label(parent, name, caption, twips, color, smallFont(parent, 7), alignment);
}

instruments::GSlider* slider(QWidget* parent, const char* name, int index, QRect twips, double max,
                             double value) {
    return parts::slider(parent, indexed(name, index), twips, max, value);
}

} // namespace

// Widgets created later lie above earlier siblings, so the order of the steps matters wherever
// areas overlap; lower() and raise() settle it for the graph and the check boxes.
void AdvancedAFCForm::buildDesign() {
    setWindowTitle(QStringLiteral("Advanced AFC/Dynamic Tmin Control"));
    // Qt hides a window that is already showing when its flags change, so this belongs before the
    // first show. The size is fixed just below, which leaves maximising without a use.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(winui::twipsToPixels(WidthTwips), winui::twipsToPixels(HeightTwips));

    buildMeasuredFrame();

    m_own.TempTab = new TabControl(this, QStringLiteral("TempTab"), 360);
    TwipsCanvas::place(m_own.TempTab, 0, 1680, 2175, 3975);
    // Three captions in a narrow control: all of them show without scroll buttons.
    m_own.TempTab->tabBar()->setFont(smallFont(this, 7));
    m_own.TempTab->tabBar()->setUsesScrollButtons(false);
    for (int c = 0; c < 3; ++c)
        buildTempTab(c);
    // Selected after the loop, once all three pages exist, so the window opens on the Local
    // channel.
    m_own.TempTab->setTab(0);

    buildGraph();

    m_controls.FanTab = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(m_controls.FanTab, 2280, 3720, 5775, 1935);
    for (int f = 0; f < 3; ++f)
        buildFanTab(f);
    m_controls.FanTab->setTab(0);

    static constexpr std::array<const char*, 8> Shows = {"Local Temp", "R1 Temp", "R2 Temp", "PWM 1",
                                                         "PWM 2",      "PWM 3",   "Tmin",    "THERM "};
    for (int i = 0; i < 8; ++i) {
        // Boxes 0 to 6 share one place at 7485, 2520. Of these just box 6 (Tmin) is shown, so they
        // do not cover each other; box 7 (THERM) sits 240 twips lower and is wider.
        QCheckBox* box =
            checkBox(this, indexed("DisplayGraphCHK", i), QLatin1String(Shows[static_cast<std::size_t>(i)]),
                     i == 7 ? 7305 : 7485, i == 7 ? 2760 : 2520, i == 7 ? 780 : 600);
        // The hidden boxes are checked too, so code that reads their state finds those items
        // switched on.
        box->setChecked(true);
        box->setVisible(i >= 6);
        // The boxes are siblings of the graph canvas and lie within its area, so they must be
        // above it to be seen and clicked.
        box->raise();
        m_own.DisplayGraphCHK[static_cast<std::size_t>(i)] = box;
    }

    auto* refresh = new QPushButton(QStringLiteral("Refresh Settings"), this);
    // No member keeps this button. The window owns it as its parent, and the object name is what
    // identifies it among the children.
    refresh->setObjectName(QStringLiteral("RefreshCMD"));
    TwipsCanvas::place(refresh, 7080, 5760, 975, 450);
    refresh->hide();

    m_mainTimer = new QTimer(this);
    m_mainTimer->setObjectName(QStringLiteral("MainTimer"));
    m_mainTimer->setInterval(200);
}

void AdvancedAFCForm::buildMeasuredFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Measured Temp/PWM"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(smallFont(this, 7));
    TwipsCanvas::place(frame, 0, 0, 2175, 1695);
    // Each channel takes 480 twips: temperature first, PWM 240 below. For i = 2 the PWM label
    // starts at 1440 and ends at 1695, exactly the height of the frame, so a further row would
    // need a taller frame.
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        m_controls.CurrentTempLBL[u] =
            label(frame, indexed("CurrentTempLBL", i), QStringLiteral("Current Temp (XC)"),
                  QRectF(120, 240 + 480 * i, 1935, 255), i == 2 ? LabelBlue : Reading[u]);
        m_controls.CurrentPWMLBL[u] =
            label(frame, indexed("CurrentPWMLBL", i), QStringLiteral("Current PWM (X%)"),
                  QRectF(120, 480 + 480 * i, 1935, 255), i == 2 ? LabelBlue : Reading[u]);
    }
}

// Takes channel 0 to 2 and appends a page, so calls must come in channel order for the page
// position to equal the channel index.
void AdvancedAFCForm::buildTempTab(int c) {
    static constexpr std::array<const char*, 3> Captions = {"Local", "Ext1", "Ext2"};
    const auto u = static_cast<std::size_t>(c);
    QWidget* page = m_own.TempTab->addTab(QLatin1String(Captions[u]));
    // Rows are 360 twips apart but 375 high, so neighbouring sliders overlap by 15 twips.
    const auto at = [](int top) { return QRect(120, top, 1935, 375); };
    AfcControls& k = m_controls;
    k.MaxTempLimitSlider[u] = slider(page, "MaxTempLimitSlider", c, at(360), 255, 0);
    k.MinTempLimitSlider[u] = slider(page, "MinTempLimitSlider", c, at(720), 255, 0);
    k.OpPointSlider[u] = slider(page, "OpPointSlider", c, at(1080), 255, 0);
    // The starting values 100 here and 250 for TTHERM are those at which buildGraph first places
    // the Tmin and THERM lines.
    k.TMINSlider[u] = slider(page, "TMINSlider", c, at(1440), 255, 100);
    k.TTHERMSlider[u] = slider(page, "TTHERMSlider", c, at(1800), 255, 250);
    // Trange and Thyst run up to 15, unlike the other sliders, which run up to 255. Trange starts
    // at its upper end.
    k.TRangeSlider[u] = slider(page, "TRangeSlider", c, at(2160), 15, 15);
    k.THYSTSlider[u] = slider(page, "THYSTSlider", c, at(2520), 15, 10);
    m_own.CopyOpPtCHK[u] =
        checkBox(page, indexed("CopyOpPtCHK", c), QStringLiteral("Copy to OpPt"), 120, 3000, 1935);
    k.EnableDynamicTminCHK[u] = checkBox(page, indexed("EnableDynamicTminCHK", c),
                                         QStringLiteral("Enable Dynamic tmin"), 120, 3240, 1935);
    filled(page, indexed("Shape1", c), ShadeFill[u], QRect(120, 3600, 1935, 255));
}

void AdvancedAFCForm::buildGraph() {
    // Borderless and reaching above the window, so the graph starts at the window's top; what lies
    // above it (the tops of the operating point lines) stays out of sight.
    m_frame = new TwipsCanvas(this, QStringLiteral("AFCFrame_0"));
    m_frame->setAccessibleName(QStringLiteral("AFC"));
    // Canvas y is window y plus 240: the plot's top at 240 lands on window y 0, and a line end at
    // 3700 lands on 3460.
    m_frame->placeInParent(2280, -240, 5865, 3975);
    m_frame->lower();
    AfcControls& k = m_controls;

    // Drawn first to last.
    k.Graph[0] = new TwipsShape(m_frame, QStringLiteral("Graph_0"));
    // The same rectangle as Design. If one changes without the other, x() and y() place the lines
    // beside the plot they belong to.
    k.Graph[0]->setGeometry(0, 240, 5775, 3445);
    k.Graph[0]->setColors(Qt::white, Qt::black);
    const auto x = [](double units) { return static_cast<qreal>(Design.XCord(static_cast<float>(units))); };
    const auto y = [](double duty) { return static_cast<qreal>(Design.YCord(static_cast<float>(duty))); };
    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        k.TRangeShape[u] = new TwipsShape(m_frame, indexed("TRangeShape", c));
        // The shades start at the same x, so their tops are staggered by 240 twips to keep them
        // apart: 2880 for channel 2, 3120 for channel 0, 3360 for channel 1. At 255 high they
        // still touch by 15.
        k.TRangeShape[u]->setGeometry(static_cast<float>(x(100)), static_cast<float>(ShadeTop[u]),
                                      static_cast<float>(80 * Design.XScale()), 255);
        k.TRangeShape[u]->setColors(ShadeFill[u], ShadeBorder[u]);
    }
    // Eleven segments per channel, so segment k of channel c is element 11c + k; the 46 window
    // uses 13 instead. Only pens are set here, not end points.
    for (int n = 0; n < 33; ++n) {
        auto* segment = new TwipsLine(m_frame, indexed("HeatingLine", n));
        // Segments 0 to 4 of a channel take its heating colour, 5 to 10 are dark blue. For
        // example, n = 15 is channel 1, segment 4, and green; n = 16 is segment 5 and dark blue.
        segment->setPen(n % 11 < 5 ? Heating[static_cast<std::size_t>(n / 11)] : DarkBlue, 1, Qt::SolidLine);
        k.HeatingLine[static_cast<std::size_t>(n)] = segment;
    }
    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        const qreal x0 = x(0);
        k.CurrentTempLine[u] =
            line(m_frame, "CurrentTempLine", c, QLineF(x0, 240, x0, 3700), Reading[u], 1, Qt::SolidLine);
        k.CurrentPWMLine[u] =
            line(m_frame, "CurrentPWMLine", c, QLineF(5760, y(0), 0, y(0)), Reading[u], 1, Qt::SolidLine);
        k.TminLine[u] = line(m_frame, "TminLine", c, QLineF(x(100), 240, x(100), 3720), QColor(255, 192, 192),
                             1, Qt::DotLine, false);
        k.TTHERMLine[u] = line(m_frame, "TTHERMLine", c, QLineF(x(250), 240, x(250), 3700),
                               QColor(255, 128, 128), 1, Qt::DotLine);
        k.OpPointLine[u] =
            line(m_frame, "OpPointLine", c, QLineF(x0, 3700, x0, 0), QColor(255, 128, 255), 1, Qt::DotLine);
        // The limit marks start inside the plot and hang below its lower edge at 3685 (240 +
        // 3445), by a different length per channel. The Max and Min marks begin at the same place,
        // on top of each other.
        k.MaxTempLimitLine[u] = line(m_frame, "MaxTempLimitLine", c, QLineF(x0, 3555, x0, LimitBottom[u]),
                                     LimitLine[u], 2, Qt::SolidLine);
        k.MinTempLimitLine[u] = line(m_frame, "MinTempLimitLine", c, QLineF(x0, 3555, x0, LimitBottom[u]),
                                     LimitLine[u], 2, Qt::SolidLine);
        // Hidden: the Min PWM lines only carry the Min PWM level for the curves.
        k.MaxPWMLine[u] = line(m_frame, "MaxPWMLine", c, QLineF(PwmLineStart[u], y(200), 0, y(200)),
                               LabelBlue, 1, Qt::DotLine, false);
        // The level 50 equals the starting value of MinPWMSlider, as 200 for the Max PWM line
        // equals that of MaxPWMSlider.
        k.MinPWMLine[u] = line(m_frame, "MinPWMLine", c, QLineF(PwmLineStart[u], y(50), 0, y(50)), LabelBlue,
                               1, Qt::DotLine, false);
    }

    // Shared by the four corner captions. The right-hand ones end at 4320 + 1335 = 5655, which
    // leaves the same 120 twips to the plot's edge at 5775 as on the left.
    const QSizeF corner(1335, 165);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    k.TempRangeLow1LBL[0] = label(m_frame, "TempRangeLow1LBL_0", QStringLiteral("0C, 0%PWM"),
                                  QRectF(QPointF(120, 3480), corner), Grey);
    k.TempRangeLowLBL[0] = label(m_frame, "TempRangeLowLBL_0", QStringLiteral("0C, 100%PWM"),
                                 QRectF(QPointF(120, 285), corner), Grey);
    k.TempRangeHighLBL[0] = label(m_frame, "TempRangeHighLBL_0", QStringLiteral("MaxC, 100%PWM"),
                                  QRectF(QPointF(4320, 285), corner), Grey, right);
    k.TempRangeHigh1LBL[0] = label(m_frame, "TempRangeHigh1LBL_0", QStringLiteral("MaxC, 0%PWM"),
                                   QRectF(QPointF(4320, 3480), corner), Grey, right);
    static constexpr std::array<const char*, 6> Legend = {"Int Temp", "Ext1 Temp", "Ext2 Temp",
                                                          "PWM 1",    "PWM 2",     "PWM 3"};
    // Names count from 1 because index 0 belongs to the corner caption above. Colours repeat after
    // three, so PWM 1 (i = 3) is red like Int Temp.
    for (int i = 0; i < 6; ++i)
        label(m_frame, indexed("TempRangeHigh1LBL", i + 1),
              QLatin1String(Legend[static_cast<std::size_t>(i)]), QRectF(120, 480 + 120 * i, 1335, 165),
              Reading[static_cast<std::size_t>(i % 3)]);
}

void AdvancedAFCForm::buildFanTab(int f) {
    const auto u = static_cast<std::size_t>(f);
    // Captions count from 1 but arrays from 0, so output f = 0 is shown as PWM 1.
    QWidget* page = m_controls.FanTab->addTab(QStringLiteral("PWM %1").arg(f + 1));
    m_controls.MinPWMSlider[u] = slider(page, "MinPWMSlider", f, QRect(120, 360, 2535, 375), 255, 50);
    m_controls.MaxPWMSlider[u] = slider(page, "MaxPWMSlider", f, QRect(3000, 360, 2535, 375), 255, 200);

    auto* behaviorLabel = new QLabel(QStringLiteral("Fan Behavior:"), page);
    behaviorLabel->setObjectName(indexed("Label2", f));
    behaviorLabel->setFont(smallFont(page, 7));
    TwipsCanvas::place(behaviorLabel, 120, 720, 1035, 240);
    // The three boxes are 135 wide and 120 apart, so they form one strip with each later box
    // covering 15 twips of the one before.
    m_own.RedBox[u] = filled(page, indexed("RedBox", f), QColor(255, 192, 192), QRect(1200, 765, 135, 135));
    m_own.GreenBox[u] =
        filled(page, indexed("GreenBox", f), QColor(192, 255, 192), QRect(1320, 765, 135, 135));
    m_own.BlueBox[u] = filled(page, indexed("BlueBox", f), QColor(192, 255, 255), QRect(1440, 765, 135, 135));

    m_controls.FanBehaviorCOMBO[u] =
        parts::fanBehaviorList(page, f, behaviorLabel, QRect(120, 960, 5535, 315), true, smallFont(page, 7));

    m_own.AllowPWMOffCHK[u] = checkBox(page, indexed("AllowPWMOffCHK", f),
                                       QStringLiteral("Allow PWM to switch off"), 120, 1320, 2535);
}

} // namespace fancontrol
