// The controls of the second family's advanced fan control window, as laid out in its design.
#include "fancontrol/advanced46afcform.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/wrappingcheckbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace fancontrol {

namespace {

// The graph as designed, for the lines' first places.
const GraphGeometry Design(0, 120, 8535, 3810);

// Indexed by temperature channel, and by PWM output for the duty lines, so Int Temp and PWM 1
// share red.
const std::array<QColor, 3> ChannelColor = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 192)};
// Differs from ChannelColor in the third entry alone, where the text has the brighter blue.
const std::array<QColor, 3> ReadingTextColor = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};
const std::array<QColor, 3> SwatchColor = {QColor(255, 192, 192), QColor(192, 255, 192),
                                           QColor(192, 192, 255)};
// The third box is a pale cyan, unlike the third swatch.
const std::array<QColor, 3> BoxColor = {QColor(255, 192, 192), QColor(192, 255, 192), QColor(192, 255, 255)};
const std::array<QColor, 3> CurveColor = {QColor(192, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};
const QColor Grey(192, 192, 192);
const QColor LabelGrey(128, 128, 128);
const QColor Blue(0, 0, 255);

TwipsLine* line(TwipsCanvas* canvas, const char* name, int index, QLineF twips, const QColor& color,
                Qt::PenStyle style, bool visible) {
    return parts::line(canvas, winui::indexedName(name, index), twips, color, 1, style, visible);
}

// All these labels are 1395 by 165 twips, so callers give just the top left corner.
TwipsLabel* label(QWidget* parent, const char* name, int index, const QString& caption, QPoint at,
                  const QColor& color) {
    return parts::label(parent, winui::indexedName(name, index), caption, QRectF(at.x(), at.y(), 1395, 165),
                        color, parts::smallFont(parent, 7), std::nullopt);
}

instruments::GSlider* newSlider(QWidget* page, const char* name, int index, QRect twips, double max) {
    return parts::slider(page, winui::indexedName(name, index), twips, max, std::nullopt);
}

QFrame* swatch(QWidget* page, const QString& name, const QColor& color, QRect twips) {
    auto* f = new QFrame(page);
    f->setObjectName(name);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // swatch would show the page behind it.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color);
    f->setPalette(p);
    TwipsCanvas::place(f, twips.x(), twips.y(), twips.width(), twips.height());
    return f;
}

} // namespace

// Creates the controls and stores the pointers that the handlers use later. The Qt widgets are
// owned by the parent they are given, so the stored pointers must not be deleted. Tab controls are
// made before their pages, and the frame before the lines and labels on it.
void Advanced46AFCForm::buildDesign() {
    auto* frame1 = new QGroupBox(QStringLiteral("Measured Temp/PWM"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    TwipsCanvas::place(frame1, 0, 0, 1815, 3735);
    QFont terminal(QStringLiteral("Terminal"));
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setPointSizeF(6);
    terminal.setBold(true);
    for (int i = 0; i < 3; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        auto* t = new TwipsLabel(frame1, winui::indexedName("CurrentTempLBL", i),
                                 QStringLiteral("Current Temp (XC)"));
        auto* p = new TwipsLabel(frame1, winui::indexedName("CurrentPWMLBL", i),
                                 QStringLiteral("Current PWM (X%)"));
        for (TwipsLabel* l : {t, p}) {
            l->setFont(terminal);
            l->setWordWrap(true);
            l->setForeColor(ReadingTextColor[ui]);
        }
        // Pairs are 960 twips apart, but the third moves up by 120: its temperature is at 240 +
        // 1920 - 120 = 2040 and its duty at 2400. That duty label ends at 2715, just above the
        // check box at 2760; without the shift it would reach into the box.
        t->setPlace(120, static_cast<float>(240 + 960 * i - (i == 2 ? 120 : 0)), 1575, 315);
        p->setPlace(120, static_cast<float>(600 + 960 * i - (i == 2 ? 120 : 0)), 1575, 315);
        m_controls.CurrentTempLBL[ui] = t;
        m_controls.CurrentPWMLBL[ui] = p;
    }
    m_controls.FTHERMCHK = new winui::WrappingCheckBox(QStringLiteral("Drive fans to 100% on THERM"), frame1);
    m_controls.FTHERMCHK->setObjectName(QStringLiteral("FTHERMCHK"));
    TwipsCanvas::place(m_controls.FTHERMCHK, 240, 2760, 1335, 855);

    // Borderless, its caption "AFC" not shown, and reaching above the window so that the graph
    // starts at the window's top.
    m_frame = new TwipsCanvas(this, winui::indexedName("AFCFrame", 0));
    m_frame->setAccessibleName(QStringLiteral("AFC"));
    // The graph takes 120 to 3930 of the frame, which is 0 to 3810 of the window, so it ends above
    // the tabs at 3840.
    m_frame->placeInParent(1920, -120, 8625, 3975);
    AfcControls& k = m_controls;
    k.Graph[0] = new TwipsShape(m_frame, winui::indexedName("Graph", 0));
    // The same rectangle as Design, so that the first line places computed from Design fit the
    // graph. load() later takes its geometry from this shape, so a change here must be made in
    // Design too.
    k.Graph[0]->setGeometry(0, 120, 8535, 3810);
    k.Graph[0]->setColors(Qt::white, Qt::black);
    // These two turn a slider position or a duty into twips on the designed graph. They serve the
    // first places of the lines only; later moves go through the window's own geometry.
    const auto x = [](double units) { return static_cast<double>(Design.XCord(static_cast<float>(units))); };
    const auto y = [](double duty) { return static_cast<double>(Design.YCord(static_cast<float>(duty))); };
    for (int c = 0; c < 3; ++c) {
        const auto uc = static_cast<std::size_t>(c);
        k.TRangeShape[uc] = new TwipsShape(m_frame, winui::indexedName("TRangeShape", c));
        k.TRangeShape[uc]->setGeometry(static_cast<float>(x(100)), 120, 1000, 3810);
        k.TRangeShape[uc]->setColors(SwatchColor[uc], SwatchColor[uc]);
        k.TRangeShape[uc]->setVisible(false);
    }
    // Creates three runs of 13 segments, one run per channel. The order matters, because the
    // drawing code finds segment s of channel c at 13 * c + s. The segments get no position here;
    // DrawTransferCurve() lays them out.
    for (int n = 0; n < 39; ++n) {
        auto* l = new TwipsLine(m_frame, winui::indexedName("HeatingLine", n));
        const int c = n / 13;
        const int s = n % 13;
        // Segments 0 to 5 carry the channel's colour, and for channels 1 and 2 segment 6 as well.
        // So element 6 is grey, while element 19, segment 6 of channel 1, is green.
        const bool coloured = s < 6 || (c > 0 && s == 6);
        l->setPen(coloured ? CurveColor[static_cast<std::size_t>(c)] : Grey, 2, Qt::SolidLine);
        m_heating[static_cast<std::size_t>(n)] = l;
    }
    for (int i = 0; i < 3; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        // Vertical lines run from 120 to 3930, the full height of the graph. Positions 100 and 150
        // are placeholders until display() moves both ends to the slider's value.
        k.TminLine[ui] = line(m_frame, "TminLine", i, QLineF(x(100), 120, x(100), 3930),
                              QColor(255, 192, 192), Qt::DotLine, false);
        k.TTHERMLine[ui] = line(m_frame, "TTHERMLine", i, QLineF(x(150), 120, x(150), 3930),
                                QColor(255, 128, 128), Qt::DotLine, true);
        // Horizontal lines keep the x ends given here, as display() changes only their y.
        k.MinPWMLine[ui] =
            line(m_frame, "MinPWMLine", i, QLineF(8520, y(100), 0, y(100)), Blue, Qt::DotLine, false);
        // Although these look like one line per output, display() picks them by driving channel.
        k.MaxPWMLine[ui] =
            line(m_frame, "MaxPWMLine", i, QLineF(8520, y(200), 0, y(200)), Blue, Qt::DotLine, false);
        // Starts at the left edge and visible; the readings then move it sideways by setting both
        // x ends.
        k.CurrentTempLine[ui] = line(m_frame, "CurrentTempLine", i, QLineF(0, 120, 0, 3960), ChannelColor[ui],
                                     Qt::SolidLine, true);
        k.CurrentPWMLine[ui] = line(m_frame, "CurrentPWMLine", i, QLineF(8520, y(0), 0, y(0)),
                                    ChannelColor[ui], Qt::SolidLine, true);
    }
    k.TempRangeLowLBL[0] =
        label(m_frame, "TempRangeLowLBL", 0, QStringLiteral("0C, 100%PWM"), {120, 285}, LabelGrey);
    k.TempRangeHighLBL[0] =
        label(m_frame, "TempRangeHighLBL", 0, QStringLiteral("MaxC, 100%PWM"), {7080, 240}, LabelGrey);
    k.TempRangeLow1LBL[0] =
        label(m_frame, "TempRangeLow1LBL", 0, QStringLiteral("0C, 0%PWM"), {120, 3720}, LabelGrey);
    k.TempRangeHigh1LBL[0] =
        label(m_frame, "TempRangeHigh1LBL", 0, QStringLiteral("MaxC, 0%PWM"), {7080, 3720}, LabelGrey);
    const std::array<const char*, 6> legend = {"Int Temp", "Ext1 Temp", "Ext2 Temp",
                                               "PWM 1",    "PWM 2",     "PWM 3"};
    // The legend shares its name with the label above, which has index 0, so its entries take 1 to
    // 6. Rows are 120 twips apart, from 480 to 1080. The colour repeats after three: PWM 2 is
    // entry 4 and takes colour 4 % 3 = 1, the green of Ext1 Temp.
    for (int i = 0; i < 6; ++i)
        label(m_frame, "TempRangeHigh1LBL", i + 1, QLatin1String(legend[static_cast<std::size_t>(i)]),
              {120, 480 + 120 * i}, ChannelColor[static_cast<std::size_t>(i % 3)]);

    m_controls.TempTab = new TabControl(this, QStringLiteral("TempTab"), 360);
    TwipsCanvas::place(m_controls.TempTab, 0, 3840, 4575, 1575);
    // Pages are added in channel order because LoadSlidersFromDevice() uses the tab number as the
    // channel number.
    for (int c = 0; c < 3; ++c)
        buildTempTab(c);
    m_controls.TempTab->setTab(0);
    k.FanTab = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(k.FanTab, 4680, 3840, 5775, 1575);
    // Here too the order counts: the tab number is used as the PWM output's index in the control
    // arrays.
    for (int f = 0; f < 3; ++f)
        buildFanTab(f);
    k.FanTab->setTab(0);

    // Below the client area: built with their handlers, but neither shown nor reachable by Tab.
    m_refresh = new QPushButton(QStringLiteral("Refresh Settings"), this);
    m_refresh->setObjectName(QStringLiteral("RefreshCMD"));
    TwipsCanvas::place(m_refresh, 8520, 6000, 975, 450);
    m_refresh->hide();
    const std::array<const char*, 8> shows = {"Local Temp", "R1 Temp", "R2 Temp", "PWM 1",
                                              "PWM 2",      "PWM 3",   "Tmin",    "THERM "};
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(QLatin1String(shows[static_cast<std::size_t>(i)]), this);
        box->setObjectName(winui::indexedName("DisplayGraphCHK", i));
        // The boxes are checked before connectControls() runs, so this raises no
        // DisplayGraphCHK_Click().
        box->setChecked(true);
        box->hide();
        // Two rows of four: box 5 is at x = 120 + 1200 * 1 = 1320 and y = 5760 + 240 * 2 = 6240.
        // The division comes first, so i / 4 * 2 is either 0 or 2.
        TwipsCanvas::place(box, 120 + 1200 * (i % 4), 5760 + 240 * (i / 4 * 2), 1095, 195);
        m_controls.DisplayGraphCHK[static_cast<std::size_t>(i)] = box;
    }
}

void Advanced46AFCForm::buildTempTab(int c) {
    const auto uc = static_cast<std::size_t>(c);
    const std::array<const char*, 3> captions = {"Local", "Ext1", "Ext2"};
    QWidget* page = m_controls.TempTab->addTab(QLatin1String(captions[uc]));
    AfcControls& k = m_controls;
    // The top of 255 is provisional for both temperature sliders; load() sets 254 or 255 once the
    // temperature coding is known.
    k.TMINSlider[uc] = newSlider(page, "TMINSlider", c, {120, 360, 1935, 375}, 255);
    // Positions are Trange codes, and display() looks up the matching text for 0 to 15.
    k.TRangeSlider[uc] = newSlider(page, "TRangeSlider", c, {2040, 360, 1935, 375}, 15);
    k.TTHERMSlider[uc] = newSlider(page, "TTHERMSlider", c, {120, 720, 1935, 375}, 255);
    k.THYSTSlider[uc] = newSlider(page, "THYSTSlider", c, {2040, 720, 1935, 375}, 15);
    swatch(page, winui::indexedName("Shape1", c), SwatchColor[uc], {4200, 480, 135, 615});
}

void Advanced46AFCForm::buildFanTab(int f) {
    const auto uf = static_cast<std::size_t>(f);
    const std::array<const char*, 3> captions = {"PWM 1", "PWM 2", "PWM 3"};
    QWidget* page = m_controls.FanTab->addTab(QLatin1String(captions[uf]));
    AfcControls& k = m_controls;
    // Duty limits use the chip's full count of 0 to 255, not percent; the captions do the
    // conversion.
    k.MinPWMSlider[uf] = newSlider(page, "MinPWMSlider", f, {120, 360, 2535, 375}, 255);
    k.MaxPWMSlider[uf] = newSlider(page, "MaxPWMSlider", f, {2880, 360, 2535, 375}, 255);
    auto* behaviorLabel =
        new QLabel(f == 0 ? QStringLiteral("Fan Behavior:") : QStringLiteral("Fab Behavior:"), page);
    behaviorLabel->setObjectName(winui::indexedName("Label2", f));
    TwipsCanvas::place(behaviorLabel, 120, 720, 1035, 195);
    const std::array<const char*, 3> boxes = {"RedBox", "GreenBox", "BlueBox"};
    // The outer index is the box colour and the inner one the output, so [1][uf] is the green box
    // of output uf.
    const std::array<AfcControls::Three<QWidget>*, 3> arrays = {&k.RedBox, &k.GreenBox, &k.BlueBox};
    // The boxes start at 1200, 1320 and 1440. Being 135 wide on a step of 120, each covers the
    // last 15 twips of the one before.
    for (std::size_t b = 0; b < 3; ++b)
        (*arrays[b])[uf] = swatch(page, winui::indexedName(boxes[b], f), BoxColor[b],
                                  {1200 + 120 * static_cast<int>(b), 765, 135, 135});
    k.FanBehaviorCOMBO[uf] = parts::fanBehaviorList(page, f, behaviorLabel, QRect(120, 960, 5535, 285), true,
                                                    parts::serifListFont());
    auto* allow = new QCheckBox(QStringLiteral("Allow PWM to switch off"), page);
    allow->setObjectName(winui::indexedName("AllowPWMOffCHK", f));
    TwipsCanvas::place(allow, 120, 1320, 2175, 195);
    k.AllowPWMOffCHK[uf] = allow;
}

} // namespace fancontrol
