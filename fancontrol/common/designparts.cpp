/*
 * Builds the widgets that the fan control windows are composed of. The small helpers each create
 * one named and placed control, while measuredFrame, channelTab and fanTab combine them into a
 * whole frame or tab page. Those three also store the pointers in the arrays of AfcControls, which
 * is where the slider code looks the controls up, so they must run before that code is used. The
 * widgets are created with a parent, and Qt deletes them together with it.
 */
#include "fancontrol/common/designparts.h"

#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/indexedname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

namespace fancontrol::parts {

QFont smallFont(const QWidget* w, double points) {
    // This is a copy of the font: the widget keeps its own unless the caller sets the result on
    // it.
    QFont f = w->font();
    f.setPointSizeF(points);
    return f;
}

QFont terminalFont(double points) {
    QFont f(QStringLiteral("Terminal"));
    // The hint decides what Qt picks where no font of this family is installed: a typewriter face,
    // so the captions stay fixed-pitch.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

instruments::GSlider* slider(QWidget* parent, const QString& name, QRect twips, double max,
                             std::optional<double> value, const QString& toolTip) {
    auto* s = new instruments::GSlider(parent);
    s->setObjectName(name);
    // The range is set before the value, so that a start value such as 250 of 255 already lies
    // within it when it is set. A value of 0 is still a value and is set; only an empty optional
    // leaves the slider's own.
    s->setRange(0, max);
    if (value)
        s->setValue(*value);
    s->setToolTip(toolTip);
    TwipsCanvas::place(s, twips.x(), twips.y(), twips.width(), twips.height());
    return s;
}

QFont serifListFont() {
    QFont f(QStringLiteral("MS Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(6.75);
    return f;
}

QComboBox* fanBehaviorList(QWidget* parent, int index, QLabel* caption, QRect twips, bool enabled,
                           const std::optional<QFont>& font, const QString& toolTip) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(winui::indexedName("FanBehaviorCOMBO", index));
    // The items go in table order, so the list's currentIndex is also the index in
    // FanBehaviorTexts. PwmSliders passes that index on to drivingChannels, so sorting or
    // inserting entries here would change which curves are drawn.
    for (const char* text : FanBehaviorTexts)
        combo->addItem(QLatin1String(text));
    // QComboBox makes the first item added to an empty list current. The choice is therefore
    // cleared after the loop; cleared before it, the list would open on the first behaviour.
    combo->setCurrentIndex(-1);
    if (!enabled)
        combo->setEnabled(false);
    if (font)
        combo->setFont(*font);
    if (!toolTip.isEmpty())
        combo->setToolTip(toolTip);
    TwipsCanvas::place(combo, twips.x(), twips.y(), twips.width(), twips.height());
    // The caption is used without a check, so the caller has to create it first. As its buddy, the
    // list gets the focus when the caption's shortcut, if it has one, is pressed.
    caption->setBuddy(combo);
    return combo;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setFont(smallFont(parent, 7));
    // The height is fixed at 255 twips, which is 17 pixels at 96 dots per inch (15 twips to the
    // pixel).
    TwipsCanvas::place(box, left, top, width, 255);
    return box;
}

QWidget* filled(QWidget* parent, const QString& name, const QColor& color, QRect twips) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    // A plain child widget does not paint its Window colour by itself, so both steps are needed:
    // the palette holds the colour and autoFillBackground has Qt paint it.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    TwipsCanvas::place(w, twips.x(), twips.y(), twips.width(), twips.height());
    return w;
}

TwipsLine* line(TwipsCanvas* canvas, const QString& name, QLineF twips, const QColor& color, int width,
                Qt::PenStyle style, bool visible) {
    auto* l = new TwipsLine(canvas, name);
    l->setPoints(static_cast<float>(twips.x1()), static_cast<float>(twips.y1()),
                 static_cast<float>(twips.x2()), static_cast<float>(twips.y2()));
    l->setPen(color, width, style);
    l->setVisible(visible);
    return l;
}

TwipsLabel* label(QWidget* parent, const QString& name, const QString& caption, QRectF twips,
                  const QColor& color, const std::optional<QFont>& font,
                  std::optional<Qt::Alignment> alignment) {
    auto* l = new TwipsLabel(parent, name, caption);
    if (font)
        l->setFont(*font);
    l->setForeColor(color);
    if (alignment)
        l->setAlignment(*alignment);
    l->setPlace(static_cast<float>(twips.x()), static_cast<float>(twips.y()),
                static_cast<float>(twips.width()), static_cast<float>(twips.height()));
    return l;
}

QGroupBox* measuredFrame(QWidget* window, AfcControls& controls, const QFont& labelFont,
                         std::optional<Qt::Alignment> alignment) {
    // Indexed by row: one entry colours both the temperature and the PWM label of that row.
    static const std::array<QColor, 3> Reading = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};
    auto* frame = new QGroupBox(QStringLiteral("Measured Temp/PWM"), window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(smallFont(window, 7));
    TwipsCanvas::place(frame, 0, 0, 2175, 1695);
    // The rows are 480 twips apart, with the PWM label 240 below its temperature: temperatures at
    // 240, 720 and 1200, PWM at 480, 960 and 1440. The last label ends at 1440 + 255 = 1695,
    // exactly the frame's height, so another row needs a taller frame.
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        controls.CurrentTempLBL[u] =
            label(frame, winui::indexedName("CurrentTempLBL", i), QStringLiteral("Current Temp (XC)"),
                  QRectF(120, 240 + 480 * i, 1935, 255), Reading[u], labelFont, alignment);
        controls.CurrentPWMLBL[u] =
            label(frame, winui::indexedName("CurrentPWMLBL", i), QStringLiteral("Current PWM (X%)"),
                  QRectF(120, 480 + 480 * i, 1935, 255), Reading[u], labelFont, alignment);
    }
    return frame;
}

QWidget* channelTab(AfcControls& controls, int c) {
    // c has to be 0 to 2: it indexes this table and the control arrays without a check.
    static constexpr std::array<const char*, 3> Captions = {"Local", "Ext1", "Ext2"};
    const auto u = static_cast<std::size_t>(c);
    QWidget* page = controls.TempTab->addTab(QLatin1String(Captions[u]));
    // The sliders differ only in their top. The tops below step by 360 while a slider is 375 high,
    // so neighbours overlap by 15 twips.
    const auto at = [](int top) { return QRect(120, top, 1935, 375); };
    const auto make = [&](const char* name, int top, double max, double value) {
        return slider(page, winui::indexedName(name, c), at(top), max, value);
    };
    AfcControls& k = controls;
    // For the five temperature sliders 255 is only a first maximum, which setTemperatureTops
    // replaces by 254 or 255. TRange and THYST stop at 15, the same limit writeTemperatureSlider
    // clamps them to.
    k.MaxTempLimitSlider[u] = make("MaxTempLimitSlider", 360, 255, 0);
    k.MinTempLimitSlider[u] = make("MinTempLimitSlider", 720, 255, 0);
    k.OpPointSlider[u] = make("OpPointSlider", 1080, 255, 0);
    k.TMINSlider[u] = make("TMINSlider", 1440, 255, 100);
    k.TTHERMSlider[u] = make("TTHERMSlider", 1800, 255, 250);
    k.TRangeSlider[u] = make("TRangeSlider", 2160, 15, 15);
    k.THYSTSlider[u] = make("THYSTSlider", 2520, 15, 10);
    k.CopyOpPtCHK[u] =
        checkBox(page, winui::indexedName("CopyOpPtCHK", c), QStringLiteral("Copy to OpPt"), 120, 3000, 1935);
    k.EnableDynamicTminCHK[u] = checkBox(page, winui::indexedName("EnableDynamicTminCHK", c),
                                         QStringLiteral("Enable Dynamic tmin"), 120, 3240, 1935);
    return page;
}

void fanTab(AfcControls& controls, int f, const FanTabDesign& design) {
    const auto u = static_cast<std::size_t>(f);
    AfcControls& k = controls;
    // addTab appends, so the fan tabs have to be built in the order 0, 1, 2. Only then does
    // FanTab's tab number equal f, which PwmSliders relies on when it uses Tab() as an index into
    // FanBehaviorCOMBO. The caption counts from 1: f = 0 gives "PWM 1".
    QWidget* page = k.FanTab->addTab(QStringLiteral("PWM %1").arg(f + 1));
    k.MinPWMSlider[u] =
        slider(page, winui::indexedName("MinPWMSlider", f), QRect(120, 360, 2535, 375), 255, 50);
    k.MaxPWMSlider[u] =
        slider(page, winui::indexedName("MaxPWMSlider", f), QRect(3000, 360, 2535, 375), 255, 200);

    auto* behaviorLabel = new QLabel(design.behaviorCaption, page);
    behaviorLabel->setObjectName(winui::indexedName("Label2", f));
    behaviorLabel->setFont(smallFont(page, 7));
    TwipsCanvas::place(behaviorLabel, 120, 720, 1035, 240);
    // The three boxes are 135 wide but start 120 apart (1200, 1320, 1440), so each overlaps the
    // one before by 15 twips and they read as one strip. Siblings created later lie on top, so the
    // order of creation decides whose edge shows.
    k.RedBox[u] =
        filled(page, winui::indexedName("RedBox", f), QColor(255, 192, 192), QRect(1200, 765, 135, 135));
    k.GreenBox[u] =
        filled(page, winui::indexedName("GreenBox", f), QColor(192, 255, 192), QRect(1320, 765, 135, 135));
    k.BlueBox[u] =
        filled(page, winui::indexedName("BlueBox", f), QColor(192, 255, 255), QRect(1440, 765, 135, 135));

    // The list is enabled from the start here, unlike the one in buildTabFoot. The caption has to
    // exist by now, since it becomes the list's buddy; it is not kept in AfcControls, only by the
    // page.
    k.FanBehaviorCOMBO[u] = fanBehaviorList(page, f, behaviorLabel, QRect(120, 960, 5535, design.listHeight),
                                            true, design.listFont);
    k.AllowPWMOffCHK[u] = checkBox(page, winui::indexedName("AllowPWMOffCHK", f),
                                   QStringLiteral("Allow PWM to switch off"), 120, 1320, 2535);
}

} // namespace fancontrol::parts
