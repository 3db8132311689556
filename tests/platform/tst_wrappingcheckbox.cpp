#include "platform/winui/designfonts.h"
#include "platform/winui/twips.h"
#include "platform/winui/wrappingcheckbox.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using winui::WrappingCheckBox;

namespace {

const QString Caption = QStringLiteral("Drive fans to 100% on THERM");

// A box as the advanced window of the second family places it: 1335 x 855 twips at the window's font.
void place(WrappingCheckBox& box) {
    box.setFont(winui::designFont());
    box.setGeometry(0, 0, winui::twipsToPixels(1335), winui::twipsToPixels(855));
    box.show();
}

// The runs of pixel rows within the area that hold a dark pixel: the lines of text drawn there.
QList<QPair<int, int>> inkRows(const QImage& image, const QRect& area) {
    QList<QPair<int, int>> rows;
    bool inRun = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inRun)
            rows.append({y, y});
        if (ink)
            rows.last().second = y;
        inRun = ink;
    }
    return rows;
}

// The lines a caption takes when each line holds as many whole words as fit the width.
int wrappedLines(const QFontMetrics& fm, const QString& text, int width) {
    int lines = 0;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            ++lines;
            line = word;
        } else {
            line = longer;
        }
    }
    return lines + 1;
}

} // namespace

class TstWrappingCheckBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { winui::installDesignFonts(); }
    void wrapsWithinTheBox();
    void clickTogglesOnIndicatorAndText_data();
    void clickTogglesOnIndicatorAndText();
    void spaceToggles();
};

// The caption wraps at words beside the indicator, wholly inside the box: at the window's font the
// room beside the indicator is narrower than "100% on THERM", so it takes three lines.
void TstWrappingCheckBox::wrapsWithinTheBox() {
    WrappingCheckBox box(Caption);
    place(box);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect room = box.textRoom();
    const QRect text = box.textRect();
    QVERIFY2(room.contains(text), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                 .arg(text.x())
                                                 .arg(text.y())
                                                 .arg(text.width())
                                                 .arg(text.height())
                                                 .arg(room.width())
                                                 .arg(room.height())));
    const QFontMetrics fm(winui::designFont());
    // Each line fits the room's width on its own: no word is cut.
    QVERIFY(fm.boundingRect(QRect(0, 0, room.width(), 1000), WrappingCheckBox::TextFlags, Caption).width() <=
            room.width());

    const QImage image = box.grab().toImage();
    const QList<QPair<int, int>> lines = inkRows(image, room);
    QCOMPARE(lines.size(), wrappedLines(fm, Caption, room.width()));
    QCOMPARE(lines.size(), 3);
    for (const auto& line : lines)
        QVERIFY(line.second - line.first < fm.lineSpacing());
    // Centred on the box's height, as the indicator is.
    const int middle = (lines.first().first + lines.last().second) / 2;
    QVERIFY(qAbs(middle - box.height() / 2) <= fm.lineSpacing() / 2);

    // Its size hint is the box's width and the wrapped caption's height.
    QCOMPARE(box.sizeHint().width(), box.width());
    QVERIFY(box.sizeHint().height() >= text.height());
    QVERIFY(box.sizeHint().height() <= box.height());
    QCOMPARE(box.heightForWidth(box.width()), box.sizeHint().height());
    // The same caption on one line for a box wide enough.
    QVERIFY(box.heightForWidth(1000) < box.sizeHint().height());
}

void TstWrappingCheckBox::clickTogglesOnIndicatorAndText_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("indicator") << QStringLiteral("indicator") << true;
    QTest::newRow("first line") << QStringLiteral("first line") << true;
    QTest::newRow("last line") << QStringLiteral("last line") << true;
    QTest::newRow("below the text") << QStringLiteral("below") << false;
}

void TstWrappingCheckBox::clickTogglesOnIndicatorAndText() {
    QFETCH(QString, where);
    QFETCH(bool, toggles);
    WrappingCheckBox box(Caption);
    box.setObjectName(QStringLiteral("FTHERMCHK"));
    place(box);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect text = box.textRect();
    QPoint at;
    if (where == QLatin1String("indicator"))
        at = QPoint(text.left() / 2, box.height() / 2);
    else if (where == QLatin1String("first line"))
        at = QPoint(text.center().x(), text.top() + 2);
    else if (where == QLatin1String("last line"))
        at = QPoint(text.center().x(), text.bottom() - 2);
    else
        at = QPoint(text.center().x(), std::min(box.height() - 1, text.bottom() + 3));
    QVERIFY(where != QLatin1String("below") || at.y() > text.bottom());

    QSignalSpy clicked(&box, &QCheckBox::clicked);
    QSignalSpy toggled(&box, &QCheckBox::toggled);
    QSignalSpy state(&box, &QCheckBox::stateChanged);
    QTest::mouseClick(&box, Qt::LeftButton, {}, at);
    QCOMPARE(box.isChecked(), toggles);
    QCOMPARE(clicked.size(), toggles ? 1 : 0);
    QCOMPARE(toggled.size(), toggles ? 1 : 0);
    QCOMPARE(state.size(), toggles ? 1 : 0);
    if (toggles) {
        QCOMPARE(clicked.first().first().toBool(), true);
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        QCOMPARE(box.isChecked(), false);
        QCOMPARE(clicked.size(), 2);
    }
    QCOMPARE(box.objectName(), QStringLiteral("FTHERMCHK"));
}

void TstWrappingCheckBox::spaceToggles() {
    WrappingCheckBox box(Caption);
    place(box);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    QTest::keyClick(&box, Qt::Key_Space);
    QVERIFY(box.isChecked());
    QCOMPARE(clicked.size(), 1);
    QTest::keyClick(&box, Qt::Key_Space);
    QVERIFY(!box.isChecked());
    QCOMPARE(clicked.size(), 2);
}

QTEST_MAIN(TstWrappingCheckBox)
#include "tst_wrappingcheckbox.moc"
