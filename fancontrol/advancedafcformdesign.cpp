// The controls of the advanced automatic fan control window, as laid out in its design.
#include "fancontrol/advancedafcform.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/indexedname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace fancontrol {

namespace {

// These are defined before Reading, which copies Red, Green and Blue while the file's constants
// are initialised. Moving them below it would copy colours that are not yet constructed.
const QColor Red(255, 0, 0);
const QColor Green(0, 192, 0);
const QColor Blue(0, 0, 192);
const QColor LabelBlue(0, 0, 255);
const QColor DarkBlue(0, 0, 192);
const QColor Grey(128, 128, 128);

// By channel: heating segments, Trange shade fill and border, limit lines, colour bar.
const std::array<QColor, 3> Heating = {QColor(192, 0, 0), QColor(0, 192, 0), QColor(0, 128, 128)};
const std::array<QColor, 3> ShadeFill = {QColor(255, 192, 192), QColor(192, 255, 192), QColor(192, 192, 255)};
const std::array<QColor, 3> ShadeBorder = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 128, 128)};
const std::array<QColor, 3> LimitLine = {QColor(255, 128, 128), QColor(0, 128, 0), QColor(0, 192, 192)};
// Shared by the measured temperature line of a channel, the measured duty line of the output with
// the same index, and their legend texts, so one change here recolours all of them together.
const std::array<QColor, 3> Reading = {Red, Green, Blue};
// Twips from the top of the graph's frame. The shades are 255 high and their rows 240 apart
// (channel 2 at 2880, channel 0 at 3120, channel 1 at 3360), so neighbours overlap by only 15
// twips and all three stay readable.
constexpr std::array<int, 3> ShadeTop = {3120, 3360, 2880};
constexpr std::array<int, 3> LimitBottom = {4085, 3895, 3845};
constexpr std::array<int, 3> PwmLineStart = {5280, 5280, 5760};

// The plot area as designed, for the lines' first places before anything is shown.
const GraphGeometry Design(0, 240, 5775, 3445);

using parts::checkBox;
using parts::filled;
using parts::smallFont;

// The indexed name becomes the line's object name, so the same base name can serve all three
// channels. Coordinates are twips within the canvas, not within the window.
TwipsLine* line(TwipsCanvas* canvas, const char* name, int index, QLineF twips, const QColor& color,
                int width, Qt::PenStyle style, bool visible = true) {
    return parts::line(canvas, winui::indexedName(name, index), twips, color, width, style, visible);
}

TwipsLabel* label(QWidget* parent, const QString& name, const QString& caption, QRectF twips,
                  const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return parts::label(parent, name, caption, twips, color, smallFont(parent, 7), alignment);
}

} // namespace

// Runs in the constructor before connectControls, which needs these controls to exist. That order
// also keeps the tab selections and ticks set here from reaching the form's own handlers, so
// building the window writes nothing to the chip through them.
void AdvancedAFCForm::buildDesign() {
    parts::measuredFrame(this, m_controls, smallFont(this, 7), Qt::AlignLeft | Qt::AlignVCenter);

    m_controls.TempTab = new TabControl(this, QStringLiteral("TempTab"), 360);
    TwipsCanvas::place(m_controls.TempTab, 0, 1680, 2175, 3975);
    // Three captions in a narrow control: all of them show without scroll buttons.
    m_controls.TempTab->tabBar()->setFont(smallFont(this, 7));
    m_controls.TempTab->tabBar()->setUsesScrollButtons(false);
    for (int c = 0; c < 3; ++c)
        buildTempTab(c);
    // The tab is chosen once its three pages have been built. The same order is kept for FanTab
    // below.
    m_controls.TempTab->setTab(0);

    // The frame overlaps its neighbours: it ends at 3735 (3975 - 240), while FanTab begins at
    // 3720. Stacking order therefore matters, and buildGraph lowers the frame beneath its
    // siblings.
    buildGraph();

    m_controls.FanTab = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(m_controls.FanTab, 2280, 3720, 5775, 1935);
    for (int f = 0; f < 3; ++f)
        parts::fanTab(m_controls, f, {QStringLiteral("Fan Behavior:"), 315, smallFont(this, 7)});
    m_controls.FanTab->setTab(0);

    // The position in this list is the index that DisplayGraphCHK_Click receives, so "Tmin" must
    // stay at 6 and "THERM " at 7.
    static constexpr std::array<const char*, 8> Shows = {"Local Temp", "R1 Temp", "R2 Temp", "PWM 1",
                                                         "PWM 2",      "PWM 3",   "Tmin",    "THERM "};
    for (int i = 0; i < 8; ++i) {
        QCheckBox* box = checkBox(this, winui::indexedName("DisplayGraphCHK", i),
                                  QLatin1String(Shows[static_cast<std::size_t>(i)]), i == 7 ? 7305 : 7485,
                                  i == 7 ? 2760 : 2520, i == 7 ? 780 : 600);
        box->setChecked(true);
        // Only the Tmin and THERM boxes are shown, and connectControls attaches handlers to just
        // these two. The other six are created ticked but hidden, all at the same place.
        box->setVisible(i >= 6);
        // The boxes lie over the graph's area, so they are brought to the front to stay visible
        // and clickable.
        box->raise();
        m_controls.DisplayGraphCHK[static_cast<std::size_t>(i)] = box;
    }

    auto* refresh = new QPushButton(QStringLiteral("Refresh Settings"), this);
    refresh->setObjectName(QStringLiteral("RefreshCMD"));
    TwipsCanvas::place(refresh, 7080, 5760, 975, 450);
    refresh->hide();
}

// The filled strip takes the same ShadeFill entry as the channel's TRangeShape, which ties the
// page to its shade on the graph by colour.
void AdvancedAFCForm::buildTempTab(int c) {
    QWidget* page = parts::channelTab(m_controls, c);
    filled(page, winui::indexedName("Shape1", c), ShadeFill[static_cast<std::size_t>(c)],
           QRect(120, 3600, 1935, 255));
}

// Gives everything on the graph a first place from the design constants. Once the chip has been
// read, SlideValues moves the markers and curves to match the sliders, so the values 50 to 250
// used here are only starting positions.
void AdvancedAFCForm::buildGraph() {
    // Borderless and reaching above the window, so the graph starts at the window's top; what lies
    // above it (the tops of the operating point lines) stays out of sight.
    m_frame = new TwipsCanvas(this, QStringLiteral("AFCFrame_0"));
    m_frame->setAccessibleName(QStringLiteral("AFC"));
    // Frame coordinates are window coordinates plus 240 vertically: the graph's top at 240 in the
    // frame falls on 0 in the window, and a line end at 0 in the frame lies 240 twips above the
    // window's edge.
    m_frame->placeInParent(2280, -240, 5865, 3975);
    m_frame->lower();
    AfcControls& k = m_controls;

    // Drawn first to last.
    k.Graph[0] = new TwipsShape(m_frame, QStringLiteral("Graph_0"));
    // Must stay equal to the numbers in Design, because the lines below are placed through Design
    // and would otherwise miss the plot area.
    k.Graph[0]->setGeometry(0, 240, 5775, 3445);
    k.Graph[0]->setColors(Qt::white, Qt::black);
    // Both conversions use Design because m_graph has no geometry until load calls
    // SetGraphGeometry, well after this code has run.
    const auto x = [](double units) { return static_cast<qreal>(Design.XCord(static_cast<float>(units))); };
    const auto y = [](double duty) { return static_cast<qreal>(Design.YCord(static_cast<float>(duty))); };
    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        k.TRangeShape[u] = new TwipsShape(m_frame, winui::indexedName("TRangeShape", c));
        // The shade starts at the first Tmin position, 100, and is 80 units wide. The width is
        // multiplied by the scale alone, since XCord would also add the graph's left edge.
        k.TRangeShape[u]->setGeometry(static_cast<float>(x(100)), static_cast<float>(ShadeTop[u]),
                                      static_cast<float>(80 * Design.XScale()), 255);
        k.TRangeShape[u]->setColors(ShadeFill[u], ShadeBorder[u]);
    }
    // Three curves of 11 segments each: n / 11 is the channel and n % 11 the segment. The first
    // five segments take the channel's colour, the remaining six dark blue. For example, n = 26 is
    // segment 4 of channel 2 in teal, and n = 27 is segment 5 of the same curve in dark blue. No
    // coordinates are set here.
    for (int n = 0; n < 33; ++n) {
        auto* segment = new TwipsLine(m_frame, winui::indexedName("HeatingLine", n));
        segment->setPen(n % 11 < 5 ? Heating[static_cast<std::size_t>(n / 11)] : DarkBlue, 1, Qt::SolidLine);
        k.HeatingLine[static_cast<std::size_t>(n)] = segment;
    }
    for (int c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(c);
        const qreal x0 = x(0);
        // Both reading lines start at zero, the temperature at the left edge and the duty at the
        // bottom, until a measurement moves them.
        k.CurrentTempLine[u] =
            line(m_frame, "CurrentTempLine", c, QLineF(x0, 240, x0, 3700), Reading[u], 1, Qt::SolidLine);
        k.CurrentPWMLine[u] =
            line(m_frame, "CurrentPWMLine", c, QLineF(5760, y(0), 0, y(0)), Reading[u], 1, Qt::SolidLine);
        k.TminLine[u] = line(m_frame, "TminLine", c, QLineF(x(100), 240, x(100), 3720), QColor(255, 192, 192),
                             1, Qt::DotLine, false);
        k.TTHERMLine[u] = line(m_frame, "TTHERMLine", c, QLineF(x(250), 240, x(250), 3700),
                               QColor(255, 128, 128), 1, Qt::DotLine);
        // Drawn from just below the graph up to 0, past the graph's top at 240; that upper end is
        // the part hidden above the window.
        k.OpPointLine[u] =
            line(m_frame, "OpPointLine", c, QLineF(x0, 3700, x0, 0), QColor(255, 128, 255), 1, Qt::DotLine);
        // The limit markers are short strokes across the graph's lower edge at 3685 (240 + 3445).
        // Each channel has its own lower end and colour, so markers at the same temperature can
        // still be told apart.
        k.MaxTempLimitLine[u] = line(m_frame, "MaxTempLimitLine", c, QLineF(x0, 3555, x0, LimitBottom[u]),
                                     LimitLine[u], 2, Qt::SolidLine);
        k.MinTempLimitLine[u] = line(m_frame, "MinTempLimitLine", c, QLineF(x0, 3555, x0, LimitBottom[u]),
                                     LimitLine[u], 2, Qt::SolidLine);
        // Hidden: the Min PWM lines only carry the Min PWM level for the curves.
        k.MaxPWMLine[u] = line(m_frame, "MaxPWMLine", c, QLineF(PwmLineStart[u], y(200), 0, y(200)),
                               LabelBlue, 1, Qt::DotLine, false);
        k.MinPWMLine[u] = line(m_frame, "MinPWMLine", c, QLineF(PwmLineStart[u], y(50), 0, y(50)), LabelBlue,
                               1, Qt::DotLine, false);
    }

    const QSizeF corner(1335, 165);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // One graph serves all channels, so only element 0 of the four corner arrays is filled here.
    // Code that loops over these arrays must not expect a label in elements 1 and 2 from this
    // function.
    k.TempRangeLow1LBL[0] = label(m_frame, "TempRangeLow1LBL_0", QStringLiteral("0C, 0%PWM"),
                                  QRectF(QPointF(120, 3480), corner), Grey);
    k.TempRangeLowLBL[0] = label(m_frame, "TempRangeLowLBL_0", QStringLiteral("0C, 100%PWM"),
                                 QRectF(QPointF(120, 285), corner), Grey);
    k.TempRangeHighLBL[0] = label(m_frame, "TempRangeHighLBL_0", QStringLiteral("MaxC, 100%PWM"),
                                  QRectF(QPointF(4320, 285), corner), Grey, right);
    k.TempRangeHigh1LBL[0] = label(m_frame, "TempRangeHigh1LBL_0", QStringLiteral("MaxC, 0%PWM"),
                                   QRectF(QPointF(4320, 3480), corner), Grey, right);
    // Temperatures first, then outputs, so that i % 3 picks the matching reading colour: "PWM 2"
    // is i = 4, which gives 1, the green also used for "Ext1 Temp". The object names continue from
    // the corner label's index 0, running from 1 to 6, and the labels are not stored in the
    // control arrays.
    static constexpr std::array<const char*, 6> Legend = {"Int Temp", "Ext1 Temp", "Ext2 Temp",
                                                          "PWM 1",    "PWM 2",     "PWM 3"};
    for (int i = 0; i < 6; ++i)
        label(m_frame, winui::indexedName("TempRangeHigh1LBL", i + 1),
              QLatin1String(Legend[static_cast<std::size_t>(i)]), QRectF(120, 480 + 120 * i, 1335, 165),
              Reading[static_cast<std::size_t>(i % 3)]);
}

} // namespace fancontrol
