#include "app/frmmain.h"
#include "app/routing.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/instruments/lgauge.h"
#include "platform/winui/designfonts.h"
#include "platform/winui/wrappingcheckbox.h"
#include "settings/tempfields.h"
#include "spy/commsfrm.h"
#include "tests/support/overlaps.h"
#include "tests/support/windowbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QtTest>
#include <algorithm>
#include <optional>

Q_DECLARE_METATYPE(std::optional<ChipModel>)

namespace {

// The text as drawn: mnemonic marks removed, "&&" shown as "&".
QString shownText(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The advance of the widest line of the text, without the blanks at its end, which show nothing.
int textWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

QString whereIs(const QWidget* w) {
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()),
                                       w->objectName().isEmpty() ? QStringLiteral("(unnamed)")
                                                                 : w->objectName());
}

QString misfit(const QWidget* w, const QString& text, int needs, int has, const char* what = "wide") {
    return QStringLiteral("%1: \"%2\" needs %3 px %4, has %5")
        .arg(whereIs(w), text)
        .arg(needs)
        .arg(QLatin1String(what))
        .arg(has);
}

// A label's text with the label's own room: its contents less margin and indent.
void checkLabel(const QLabel* label, const QString& text, QStringList& out) {
    if (!label->pixmap().isNull() || text.trimmed().isEmpty())
        return;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QString plain = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    const QFontMetrics fm = label->fontMetrics();
    QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment a = label->alignment();
    if (a & (Qt::AlignLeft | Qt::AlignRight))
        room.setWidth(room.width() - indent);
    if (label->wordWrap()) {
        const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, plain);
        if (needed.width() > room.width())
            out << misfit(label, plain, needed.width(), room.width());
        // The last line's descent may reach into the border, as any caption's does.
        if (needed.height() - fm.descent() > room.height())
            out << misfit(label, plain, needed.height(), room.height(), "high");
        return;
    }
    const int needs = textWidth(fm, plain);
    if (needs > room.width())
        out << misfit(label, plain, needs, room.width());
    // The letters, from the top of the tallest to the bottom of the deepest, lie within the
    // label's height where its alignment sets the lines.
    const QStringList lines = plain.split(QLatin1Char('\n'));
    const int block = int(lines.size()) * fm.lineSpacing() - fm.leading();
    const int top = (a & Qt::AlignTop)      ? room.top()
                    : (a & Qt::AlignBottom) ? room.bottom() + 1 - block
                                            : room.top() + (room.height() - block) / 2;
    // A glyph reaching past its font's own ascent or descent counts to the edge of the line.
    const int inkTop = top + std::max(0, fm.ascent() + fm.tightBoundingRect(lines.first()).top());
    const int inkBottom = top + int(lines.size() - 1) * fm.lineSpacing() + fm.ascent() +
                          std::min(fm.descent() - 1, fm.tightBoundingRect(lines.last()).bottom());
    if (inkTop < room.top() || inkBottom > room.bottom())
        out << misfit(label, plain, inkBottom - inkTop + 1, room.height(), "high");
}

void checkButton(const QAbstractButton* button, const QString& text, QStringList& out) {
    if (text.isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    QRect room = button->style()->subElementRect(element, &opt, button);
    const QString shown = shownText(text);
    if (qobject_cast<const winui::WrappingCheckBox*>(button)) {
        // The whole caption, wrapped at its words, lies within the room beside the indicator.
        const QRect wrapped =
            button->fontMetrics().boundingRect(room, winui::WrappingCheckBox::TextFlags, text);
        if (wrapped.width() > room.width())
            out << misfit(button, shown, wrapped.width(), room.width());
        if (!room.contains(wrapped))
            out << misfit(button, shown, wrapped.height(), room.height(), "high");
        return;
    }
    if (element == QStyle::SE_PushButtonContents && !opt.icon.isNull())
        room.setWidth(room.width() - opt.iconSize.width() - 4);
    const int needs = textWidth(button->fontMetrics(), shown);
    if (needs > room.width())
        out << misfit(button, shown, needs, room.width());
}

// A closed list shows the chosen entry in its edit field, one pixel in at either side.
void checkCombo(const QComboBox* combo, const QStringList& texts, QStringList& out) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()
                            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                            .adjusted(1, 0, -1, 0);
    for (const QString& text : texts) {
        const int needs = textWidth(combo->fontMetrics(), text);
        if (needs > field.width())
            out << misfit(combo, text, needs, field.width());
    }
}

QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    if (!texts.contains(combo->currentText()))
        texts << combo->currentText();
    return texts;
}

void checkTabs(const QTabBar* bar, QStringList& out) {
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(bar);
        opt.rect = bar->tabRect(i);
        opt.text = bar->tabText(i);
        opt.shape = bar->shape();
        opt.documentMode = bar->documentMode();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        const QString shown = shownText(bar->tabText(i));
        const int needs = textWidth(bar->fontMetrics(), shown);
        if (needs > room.width())
            out << misfit(bar, shown, needs, room.width());
        if (!bar->rect().contains(bar->tabRect(i)))
            out << misfit(bar, shown, bar->tabRect(i).right() + 1, bar->width(), "of bar");
    }
}

// Shown with the window, or on a page of a tabbed control the user can bring up.
bool showsSomeTime(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (p->isWindow() || p->size().isEmpty())
            return false;
        if (!p->isHidden())
            continue;
        const QWidget* parent = p->parentWidget();
        const bool page = qobject_cast<const QStackedWidget*>(parent) ||
                          qobject_cast<const fancontrol::TabControl*>(parent);
        if (!page && p->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return true;
}

// The controls of the window whose text is checked.
QList<QWidget*> textControls(QWidget* window) {
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (overlaps::isToolkitPart(w) || !showsSomeTime(w, window))
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QTabBar*>(w))
            found << w;
    }
    return found;
}

QStringList checkText(QWidget* w, const QString& text) {
    QStringList out;
    if (auto* label = qobject_cast<QLabel*>(w))
        checkLabel(label, text, out);
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        checkButton(check, text, out);
    else if (auto* radio = qobject_cast<QRadioButton*>(w))
        checkButton(radio, text, out);
    else if (auto* push = qobject_cast<QPushButton*>(w))
        checkButton(push, text, out);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        checkCombo(combo, {text}, out);
    return out;
}

QStringList checkShownTexts(QWidget* window) {
    QStringList out;
    for (QWidget* w : textControls(window)) {
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, label->text(), out);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            checkButton(check, check->text(), out);
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            checkButton(radio, radio->text(), out);
        else if (auto* push = qobject_cast<QPushButton*>(w))
            checkButton(push, push->text(), out);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo, entries(combo), out);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabs(bar, out);
    }
    return out;
}

// A text of a graph: a caption drawn on a canvas, with the area its letters take in the canvas.
struct GraphText {
    QLabel* label;
    QRect ink;
};

QList<GraphText> graphTexts(const fancontrol::TwipsCanvas* canvas) {
    QList<GraphText> texts;
    for (QLabel* label : canvas->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden() || label->text().trimmed().isEmpty())
            continue;
        const QRect drawn = overlaps::drawnRect(label);
        if (!drawn.isEmpty())
            texts << GraphText{label, drawn.translated(label->pos())};
    }
    return texts;
}

// The stem a graph's line and its caption share: "TminLine_0" and "TMinLBL_0" give "tmin_0".
QString stem(const QString& name, const QString& kind) {
    const qsizetype at = name.lastIndexOf(kind, -1, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return (name.left(at) + name.mid(at + kind.size())).toLower();
}

// Whether the line passes over the letters (less a pixel at each side, where a line may pass
// between them).
bool crosses(const QLineF& line, const QRect& ink) {
    const QRectF inner = QRectF(ink).adjusted(1, 1, -1, -1);
    if (inner.isEmpty())
        return false;
    if (inner.contains(line.p1()) || inner.contains(line.p2()))
        return true;
    const QLineF edges[] = {{inner.topLeft(), inner.topRight()},
                            {inner.topRight(), inner.bottomRight()},
                            {inner.bottomRight(), inner.bottomLeft()},
                            {inner.bottomLeft(), inner.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& e) {
        return line.intersects(e, nullptr) == QLineF::BoundedIntersection;
    });
}

// Texts of the graphs of a window that cover one another; a corner text of a graph that a line
// crosses; a Tmin caption crossed by its own dotted line.
QStringList checkGraphs(QWidget* window) {
    QStringList out;
    for (auto* canvas : window->findChildren<fancontrol::TwipsCanvas*>()) {
        if (!showsSomeTime(canvas, window))
            continue;
        const QList<GraphText> texts = graphTexts(canvas);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRect common = texts[i].ink.intersected(texts[j].ink);
                if (common.width() > 1 && common.height() > 1)
                    out << QStringLiteral("%1: \"%2\" and \"%3\" cover one another")
                               .arg(canvas->objectName(), texts[i].label->text(), texts[j].label->text());
            }
        }
        const qreal scale = 1.0 / winui::TwipsPerPixel;
        const QPointF hidden(0, canvas->hiddenTopTwips());
        for (QObject* item : canvas->items()) {
            const auto* line = qobject_cast<fancontrol::TwipsLine*>(item);
            if (!line || !line->isVisible())
                continue;
            const QLineF pixels((QPointF(line->x1(), line->y1()) - hidden) * scale,
                                (QPointF(line->x2(), line->y2()) - hidden) * scale);
            const QString lineStem = stem(line->objectName(), QStringLiteral("Line"));
            for (const GraphText& t : texts) {
                const QString name = t.label->objectName();
                const bool corner = name.startsWith(QLatin1String("TempRange"));
                // The other markers' lines end inside their captions' boxes as designed.
                const bool own = lineStem.startsWith(QLatin1String("tmin")) &&
                                 stem(name, QStringLiteral("LBL")) == lineStem;
                if ((corner || own) && crosses(pixels, t.ink))
                    out << QStringLiteral("%1: line %2 crosses \"%3\"")
                               .arg(canvas->objectName(), line->objectName(), t.label->text());
            }
        }
    }
    return out;
}

// Texts a gauge draws that cover one another.
QStringList checkGauge(const instruments::LGauge* gauge) {
    QStringList out;
    const QList<instruments::LGauge::DrawnText> texts = gauge->drawnTexts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF common = texts[i].area().intersected(texts[j].area());
            if (!texts[i].text.isEmpty() && !texts[j].text.isEmpty() && common.width() > 1 &&
                common.height() > 1)
                out << QStringLiteral("%1: \"%2\" and \"%3\" cover one another")
                           .arg(whereIs(gauge), texts[i].text, texts[j].text);
        }
    }
    return out;
}

QStringList checkGauges(QWidget* window) {
    QStringList out;
    for (auto* gauge : window->findChildren<instruments::LGauge*>())
        if (showsSomeTime(gauge, window))
            out << checkGauge(gauge);
    return out;
}

// Lays out the pages a stack does not show in the place of the page it shows, as the stack does
// when one of them is brought up.
void layOutPages(QWidget* window) {
    for (auto* stack : window->findChildren<QStackedWidget*>()) {
        const QRect place = stack->currentWidget() ? stack->currentWidget()->geometry() : stack->rect();
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i) != stack->currentWidget())
                stack->widget(i)->setGeometry(place);
    }
    overlaps::layOut(window);
}

// The longest texts a control shows at run time: controls named by the pattern, in windows
// named by the window pattern.
struct RunTimeTexts {
    const char* window;
    const char* control;
    QStringList texts;
};

// Every THERM limit the slider can show, in seconds.
QStringList thermLimitTexts() {
    QStringList texts;
    for (int byte = 0; byte < 256; ++byte)
        texts << settings::ThermFields::secondsText(settings::ThermFields::seconds(byte));
    return texts;
}

const QList<RunTimeTexts>& runTimeTexts() {
    static const QList<RunTimeTexts> table = {
        // The graphs' readings and sliders, at their widest.
        {"AFC|Advanced", "^CurrentPWMLBL", {"PWM 1 Duty Cycle: 100%", "PWM 3 Duty Cycle: 100%"}},
        {"AFC",
         "^CurrentTempLBL",
         {"Local Temp: -127C", "Ext 1 Temp: -127C", "Ext 2 Temp: -127C", "ExtTemp1: -127C"}},
        {"AFC", "(?i)^tminlbl", {"Tmin (-127C)", "Tmin (-63.5C)", "Tmin (190.5C)"}},
        {"AFC", "(?i)^tthermlbl", {"Ttherm (-127C)", "Ttherm (190.5C)"}},
        {"^DiagnosticsFRM$", "^L12VSupplyLBL$", {"12V supply not available.", "12V supply OK."}},
        {"^DiagnosticsFRM$", "^L5VSupplyLBL$", {"5V supply not available."}},
        {"^DiagnosticsFRM$", "^DeviceTypeLBL$", {"XFC5231 device present."}},
        {"^DiagnosticsFRM$", "^DeviceAddressLBL$", {"Device Address: 0x7F"}},
        {"^DiagnosticsFRM$", "^CommsTypeLBL$", {"Communicating via system SMBus."}},
        {".", "^StateOfPin5_10LBL", {"PWM 2 output is Disabled", "PWM 2 output is Enabled"}},
        {".", "^TACH4STATELBL", {"TACH4 input has been disabled", "TACH4 input is enabled"}},
        {".", "^Pin5_10DescLBL$", {"Pin 10 config"}},
        {".", "^Pin914FuncLBL$", {"Pin 14 config"}},
        {"^THERMFRM$", "^StartCMD$", {"Start", "Stop"}},
        {"^THERMFRM$", "^THERMLimitLBL$", thermLimitTexts()},
    };
    return table;
}

} // namespace

class TstTextsFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void designFontsResolveToArialMetrics();
    void findsTextsThatDoNotFit();
    void gaugeValuesStandApartFromTheScale_data();
    void gaugeValuesStandApartFromTheScale();
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
    void everyWindowOpensInView_data() { everyTextShowsWhole_data(); }
    void everyWindowOpensInView();
};

void TstTextsFit::initTestCase() {
    winui::installDesignFonts();
}

void TstTextsFit::cleanup() {
    WindowBench::closeAllWindows();
}

// The design's font names resolve to the metric-compatible font, the program's font is the
// design's Arial 8.25 pt.
void TstTextsFit::designFontsResolveToArialMetrics() {
    for (const char* family : {"Arial", "MS Sans Serif"})
        QCOMPARE(QFontInfo(QFont(QLatin1String(family))).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QApplication::font().family(), QStringLiteral("Arial"));
    QCOMPARE(QApplication::font().pointSizeF(), 8.25);
    // The metric font at 8.25 pt (11 px): "12V supply not available." is 122 px wide.
    QCOMPARE(
        QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("12V supply not available.")),
        122);
}

// The checks themselves, on controls whose fit is known.
void TstTextsFit::findsTextsThatDoNotFit() {
    QWidget window;
    window.resize(400, 300);
    const QString text = QStringLiteral("Fan Behavior");
    const int width = window.fontMetrics().horizontalAdvance(text);
    auto* fits = new QLabel(text, &window);
    fits->setGeometry(0, 0, width, 20);
    auto* cut = new QLabel(text, &window);
    cut->setObjectName(QStringLiteral("cutLBL"));
    cut->setGeometry(0, 30, width - 2, 20);
    auto* box = new QCheckBox(text, &window);
    box->setObjectName(QStringLiteral("cutCHK"));
    box->setGeometry(0, 60, width + 4, 20); // the indicator takes more than 4 px
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("cutCOMBO"));
    combo->addItems({QStringLiteral("a"), text + text});
    combo->setGeometry(0, 90, width + 30, 22);
    auto* hiddenCut = new QLabel(text, &window);
    hiddenCut->setGeometry(0, 120, 10, 20);
    hiddenCut->hide();
    // A caption that wraps: whole on three lines, cut on one.
    const QString caption = QStringLiteral("Drive fans to 100% on THERM");
    auto* wraps = new winui::WrappingCheckBox(caption, &window);
    wraps->setGeometry(0, 150, 89, 57);
    auto* wrapCut = new winui::WrappingCheckBox(caption, &window);
    wrapCut->setObjectName(QStringLiteral("cutWrapCHK"));
    wrapCut->setGeometry(100, 150, 89, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList found = checkShownTexts(&window);
    QCOMPARE(found.size(), 4);
    QVERIFY(found[0].startsWith(QLatin1String("QLabel cutLBL: \"Fan Behavior\"")));
    QVERIFY(found[1].startsWith(QLatin1String("QCheckBox cutCHK")));
    QVERIFY(found[2].startsWith(QLatin1String("QComboBox cutCOMBO: \"Fan BehaviorFan Behavior\"")));
    QVERIFY2(found[3].startsWith(QLatin1String("winui::WrappingCheckBox cutWrapCHK")) &&
                 found[3].contains(QLatin1String("high")),
             qPrintable(found[3]));
    QVERIFY(checkText(fits, text + QLatin1Char('x')).size() == 1);
}

// A limit of the visual display's gauge at either end of the scale: its value stands clear of the
// scale's end value.
void TstTextsFit::gaugeValuesStandApartFromTheScale_data() {
    QTest::addColumn<double>("limit");
    QTest::newRow("top") << 191.0;
    QTest::newRow("below the top") << 185.0;
    QTest::newRow("middle") << 60.0;
    QTest::newRow("bottom") << -64.0;
}

void TstTextsFit::gaugeValuesStandApartFromTheScale() {
    QFETCH(double, limit);
    instruments::LGauge g;
    g.resize(73, 387);
    g.setMinimum(-64);
    g.setMaximum(191);
    g.setCurrentPointer(0);
    g.setPointerPlacementStart(0);
    g.setPointerPlacementEnd(1);
    g.setPointerSize(0.09);
    g.setPointerShowValue(true);
    g.setPointerValue(0, limit);
    g.setCaption(QStringLiteral("25 C"));
    const QList<instruments::LGauge::DrawnText> texts = g.drawnTexts();
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[2].text, QString::number(limit, 'f', 0));
    QVERIFY2(checkGauge(&g).isEmpty(), qPrintable(checkGauge(&g).join(QLatin1Char('\n'))));
    // Each text lies within the gauge.
    for (const auto& t : texts)
        QVERIFY2(QRectF(g.rect()).contains(t.area()), qPrintable(t.text));
}

// Every window a menu item opens, for every model: each text shows whole, at opening and with
// the longest texts it shows at run time, and the texts of its graphs lie apart.
void TstTextsFit::everyTextShowsWhole_data() {
    QTest::addColumn<std::optional<ChipModel>>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    for (const MenuWindow& m : menuWindows())
        QTest::newRow(qPrintable(m.tag)) << m.model << m.menu << m.window;
}

void TstTextsFit::everyTextShowsWhole() {
    QFETCH(std::optional<ChipModel>, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    WindowBench bench(model.value_or(ChipModel::XFC5231));
    bench.setModel(model);
    QWidget* w = openedByMenu(bench, menu, window);
    QVERIFY2(w, qPrintable(window));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    layOutPages(w);

    QStringList found = checkShownTexts(w);
    found << checkGraphs(w) << checkGauges(w);
    for (const RunTimeTexts& row : runTimeTexts()) {
        if (!QRegularExpression(QLatin1String(row.window)).match(window).hasMatch())
            continue;
        const QRegularExpression name(QLatin1String(row.control));
        for (QWidget* c : textControls(w)) {
            if (!name.match(c->objectName()).hasMatch())
                continue;
            for (const QString& text : row.texts)
                found << checkText(c, text);
        }
    }
    found.removeDuplicates();
    // A picture of the window for the one who looks into a failure.
    if (const QString folder = qEnvironmentVariable("XFC_TEXTS_PICTURES"); !folder.isEmpty())
        w->grab().save(QStringLiteral("%1/%2-%3.png")
                           .arg(folder,
                                QString::fromLatin1(QTest::currentDataTag())
                                    .replace(QLatin1String(" / "), QLatin1String("-")),
                                window));
    // One line each: a single failure message would be cut short.
    for (const QString& f : found)
        qWarning("%s", qPrintable(f));
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts not shown whole").arg(found.size())));
}

// A window that fits in the main window's work area opens wholly in view, its frame's buttons
// clear of the work area's scroll bars.
void TstTextsFit::everyWindowOpensInView() {
    QFETCH(std::optional<ChipModel>, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    WindowBench bench(model.value_or(ChipModel::XFC5231));
    bench.setModel(model);
    QWidget* w = openedByMenu(bench, menu, window);
    QVERIFY2(w, qPrintable(window));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub)
        return; // a window of its own
    QMdiArea* area = sub->mdiArea();
    QVERIFY(area);
    const QRect view = area->viewport()->rect();
    if (sub->width() > view.width() || sub->height() > view.height())
        return; // reached by scrolling, as the main window's fit test shows
    QVERIFY2(view.contains(sub->geometry()), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                                            .arg(window)
                                                            .arg(sub->x())
                                                            .arg(sub->y())
                                                            .arg(sub->width())
                                                            .arg(sub->height())
                                                            .arg(view.width())
                                                            .arg(view.height())));
}

QTEST_MAIN(TstTextsFit)
#include "tst_textsfit.moc"
