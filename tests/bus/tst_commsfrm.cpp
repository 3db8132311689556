/*
 * Drives the window that lists bus transfers through its own buttons, check boxes, timer and
 * frame, and compares what it shows with the switches behind it. A test sets up a SimBench, opens
 * the window with showSpy and, where traffic matters, selects USB and calls ReadByte or WriteByte.
 * The shared state is the pair LogReads and LogWrites: a transfer is listed, and a closed window
 * reopened, only while the switch for its direction is on. Controls are looked up by object name
 * in whichever window is loaded at that moment. Tests that place the window in an MDI area must
 * clear the host again, because it refers to a local variable.
 */
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "platform/winui/twips.h"
#include "spy/commsfrm.h"
#include "tests/support/simbench.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

namespace {
// Searches the loaded window on each call, so after a reopen it finds the new window's control and
// not a stale one. It gives null when no window is loaded or no child has both this name and type
// T; callers that use the result directly must have opened the window first.
template <class T> T* control(const char* name) {
    CommsFRM* w = CommsFRM::loaded();
    if (!w)
        return nullptr;
    return w->findChild<T*>(QLatin1String(name));
}
void click(const char* name) {
    // Asking for the common base class lets one helper press both push buttons and check boxes.
    QAbstractButton* b = control<QAbstractButton>(name);
    // A failed check returns from this helper only. The test is marked as failed, but the calling
    // test function carries on with its next line.
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class TstCommsFrm : public QObject {
    Q_OBJECT
private slots:
    void opensListingReadsAndWrites();
    void pauseAndResume();
    void checkBoxWhilePausedTakesEffect();
    void clearEmptiesTheList();
    void timerEmptiesAFullList_data();
    void timerEmptiesAFullList();
    void closedWindowReopensOnNextListedTransfer();
    void closedWindowIsUnloadedAtOnce();
    void closedWhilePausedStaysClosed();
    void hasNoMaximiseButton();
    void showingAnOpenWindowChangesNothing();
    void opensInsideItsHost();
    void keepsItsWidthAndStretchesTheList_data();
    void keepsItsWidthAndStretchesTheList();
    void longLinesCanBeReadWhole_data();
    void longLinesCanBeReadWhole();
};

void TstCommsFrm::opensListingReadsAndWrites() {
    SimBench bench;
    // Both switches must start off, otherwise the check after showSpy would not prove that opening
    // the window turns them on.
    QVERIFY(!Chip().LogReads && !Chip().LogWrites);
    CommsFRM::showSpy();
    CommsFRM* w = CommsFRM::loaded();
    QVERIFY(w);
    QCOMPARE(w->objectName(), "CommsFRM");
    QCOMPARE(w->windowTitle(), "Communications");
    QVERIFY(Chip().LogReads && Chip().LogWrites);
    QVERIFY(control<QCheckBox>("ReadsCHK")->isChecked());
    QVERIFY(control<QCheckBox>("WritesCHK")->isChecked());
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Pause");
    QCOMPARE(control<QPushButton>("ClearCMD")->text(), "Clear");
    QCOMPARE(control<QLabel>("DisplayLBL")->text(), "Display:");
    QCOMPARE(control<QListView>("StatusList")->toolTip(), "List of most recent communications.");
    QCOMPARE(control<QPushButton>("PauseCMD")->toolTip(), "Pause logging.");
    QVERIFY(w->findChild<QTimer*>("CommsTimer")->isActive());
    QCOMPARE(w->findChild<QTimer*>("CommsTimer")->interval(), 1000);
}

void TstCommsFrm::pauseAndResume() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    click("PauseCMD");
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Resume");
    QVERIFY(!Chip().LogReads && !Chip().LogWrites);
    // With both switches off the transfer still takes place, but it leaves no line in the open
    // window.
    ReadByte(0x2E, 0x3E);
    QVERIFY(SimBench::spyLines().isEmpty());
    click("WritesCHK"); // unchecked while paused: takes effect at once, still false
    click("PauseCMD");
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Pause");
    QVERIFY(Chip().LogReads);
    QVERIFY(!Chip().LogWrites);
    ReadByte(0x2E, 0x3E);
    WriteByte(0x2E, 0x40, 1);
    // Only one line is expected from the two transfers. Resume took the state of each box, so
    // reads are on again while the write stays unlisted, and the read made during the pause is not
    // added afterwards.
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte read from Address 2E, ptr: 3E returned: D5"});
}

void TstCommsFrm::checkBoxWhilePausedTakesEffect() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    click("ReadsCHK"); // unchecked
    click("PauseCMD");
    click("ReadsCHK"); // checked again while paused: reads are listed at once
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Resume");
    QVERIFY(Chip().LogReads);
    QVERIFY(!Chip().LogWrites);
    ReadByte(0x2E, 0x3E);
    QCOMPARE(SimBench::spyLines().size(), 1);
    // Reads are already on here, but the caption still says Resume, so this click resumes: it sets
    // both switches from their checked boxes and brings writes back.
    click("PauseCMD");
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Pause");
    QVERIFY(Chip().LogReads && Chip().LogWrites);
}

void TstCommsFrm::clearEmptiesTheList() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    ReadByte(0x2E, 0x3E);
    ReadByte(0x2E, 0x3E);
    QCOMPARE(SimBench::spyLines().size(), 2);
    click("ClearCMD");
    QVERIFY(SimBench::spyLines().isEmpty());
}

void TstCommsFrm::timerEmptiesAFullList_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("afterTick");
    // The two rows sit on either side of the limit: a tick leaves 2001 lines alone, while one more
    // line makes it empty the whole list, not just trim it.
    QTest::newRow("2001 stay") << 2001 << 2001;
    QTest::newRow("2002 go") << 2002 << 0;
}

void TstCommsFrm::timerEmptiesAFullList() {
    QFETCH(int, lines);
    QFETCH(int, afterTick);
    SimBench bench;
    CommsFRM::showSpy();
    CommsFRM* w = CommsFRM::loaded();
    // Lines go straight into the window without any transfer, which makes the exact count
    // independent of how many lines a transfer would add.
    for (int i = 0; i < lines; ++i)
        w->appendLine(QString::number(i));
    QTimer* timer = w->findChild<QTimer*>("CommsTimer");
    QSignalSpy ticks(timer, &QTimer::timeout);
    // The timer runs at 1000 ms, so 1500 ms is enough for one tick, and the wait ends at that
    // tick. Slots run in the order they were connected, so a handler connected before this spy has
    // finished by then.
    QVERIFY(ticks.wait(1500));
    QCOMPARE(w->lineCount(), afterTick);
}

void TstCommsFrm::closedWindowReopensOnNextListedTransfer() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    click("WritesCHK"); // writes off, not paused
    ReadByte(0x2E, 0x3E);
    CommsFRM::loaded()->close();
    QTRY_VERIFY(!CommsFRM::loaded());
    QVERIFY(Chip().LogReads);
    QVERIFY(!Chip().LogWrites);
    WriteByte(0x2E, 0x40, 1); // not listed: stays closed
    QVERIFY(!CommsFRM::loaded());
    // Reads are still switched on after the close, so this transfer loads a new window. That
    // window starts with an empty list: the earlier read of 3E is gone and only the line for 3F
    // stands in it.
    ReadByte(0x2E, 0x3F);
    QVERIFY(CommsFRM::loaded());
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte read from Address 2E, ptr: 3F returned: 0"});
    // Reloaded: boxes checked, caption Pause, writes listed again.
    QVERIFY(control<QCheckBox>("WritesCHK")->isChecked());
    QVERIFY(Chip().LogWrites);
    WriteByte(0x2E, 0x40, 2);
    // The read that reopened the window and this write make two lines, which shows that the reload
    // switched writes on again although they were off at the close.
    QCOMPARE(SimBench::spyLines().size(), 2);
}

void TstCommsFrm::closedWindowIsUnloadedAtOnce() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    ReadByte(0x2E, 0x3E);
    CommsFRM* old = CommsFRM::loaded();
    old->close();
    // A transfer before the event loop has run (say, one that waited on the bus while the user
    // closed the window) already finds it gone and opens a new one.
    ReadByte(0x2E, 0x3F);
    QVERIFY(CommsFRM::loaded() != old);
    QVERIFY(CommsFRM::loaded()->isVisible());
    // Only the second read is listed. Had the transfer still reached the closed window, the line
    // for 3E would stand before it.
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte read from Address 2E, ptr: 3F returned: 0"});
}

void TstCommsFrm::closedWhilePausedStaysClosed() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    click("PauseCMD");
    // Pausing has turned both switches off and closing does not turn them on, so neither transfer
    // below has a reason to load the window.
    CommsFRM::loaded()->close();
    QTRY_VERIFY(!CommsFRM::loaded());
    ReadByte(0x2E, 0x3E);
    WriteByte(0x2E, 0x40, 1);
    QVERIFY(!CommsFRM::loaded());
    CommsFRM::showSpy(); // the menu opens it again, listing both
    QVERIFY(Chip().LogReads && Chip().LogWrites);
}

void TstCommsFrm::showingAnOpenWindowChangesNothing() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    CommsFRM* first = CommsFRM::loaded();
    click("PauseCMD");
    ReadByte(0x2E, 0x3E);
    CommsFRM::showSpy();
    // The same window object with its Resume caption shows that a second showSpy neither reloads
    // it nor resets the pause.
    QCOMPARE(CommsFRM::loaded(), first);
    QCOMPARE(control<QPushButton>("PauseCMD")->text(), "Resume");
    QVERIFY(!Chip().LogReads);
}

void TstCommsFrm::hasNoMaximiseButton() {
    {
        // The inner block destroys this bench and ends the first case before the second bench is
        // constructed below.
        SimBench bench;
        CommsFRM::showSpy();
        const Qt::WindowFlags flags = CommsFRM::loaded()->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }
    SimBench bench;
    // Locals are destroyed in reverse order, so the area and the sub-windows it owns go before the
    // bench does.
    QMdiArea area;
    area.show();
    CommsFRM::setHost([&](QWidget* w) { area.addSubWindow(w)->show(); });
    CommsFRM::showSpy();
    QVERIFY(area.subWindowList().first()->isVisible());
    // Inside an area the title bar buttons belong to the sub-window that addSubWindow wraps around
    // the widget, so the flags are read from that frame and not from the hosted window.
    const Qt::WindowFlags flags = area.subWindowList().first()->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The host function holds a reference to the local area, so it has to be removed before the
    // area goes out of scope.
    CommsFRM::setHost({});
}

void TstCommsFrm::opensInsideItsHost() {
    SimBench bench;
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    CommsFRM::setHost([&](QWidget* w) { area.addSubWindow(w)->show(); });
    bench.useUsb();
    CommsFRM::showSpy();
    QCOMPARE(area.subWindowList().size(), 1);
    QCOMPARE(area.subWindowList().first()->widget(), CommsFRM::loaded());
    // The user closes the frame, not the widget in it, and that must unload the hosted window as
    // well.
    area.subWindowList().first()->close();
    QTRY_VERIFY(!CommsFRM::loaded());
    ReadByte(0x2E, 0x3E);
    // The read opens the window through the host again. A count of one also shows that the closed
    // sub-window has left the area and no empty frame stayed behind.
    QCOMPARE(area.subWindowList().size(), 1);
    CommsFRM::setHost({});
}

void TstCommsFrm::keepsItsWidthAndStretchesTheList_data() {
    QTest::addColumn<bool>("hosted");
    QTest::newRow("own window") << false;
    QTest::newRow("inside the main window") << true;
}

void TstCommsFrm::keepsItsWidthAndStretchesTheList() {
    QFETCH(bool, hosted);
    SimBench bench;
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    if (hosted)
        CommsFRM::setHost([&](QWidget* w) { area.addSubWindow(w)->show(); });
    CommsFRM::showSpy();
    // The host is needed only while showSpy opens the window, so it is cleared at once, before any
    // check can leave the function.
    CommsFRM::setHost({});
    CommsFRM* w = CommsFRM::loaded();
    // The outer size is the frame's: the sub-window's, or the window system's around a window.
    QWidget* frame = hosted ? w->parentWidget() : w;
    // A sub-window's size already includes its drawn frame. For a top-level window size() is the
    // client area alone, so frameGeometry is needed to count the window system's border.
    const auto outer = [&] { return hosted ? frame->size() : frame->frameGeometry().size(); };
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel and 5205 twips come to
    // 347 pixels.
    const int width = winui::twipsToPixels(5205);
    const int offset = winui::twipsToPixels(800);
    auto* pause = control<QPushButton>("PauseCMD");
    auto* list = control<QListView>("StatusList");
    for (int height : {400, 300}) {
        // Each pass asks for a width of 500, which the window must refuse by going back to its own
        // width, while it accepts the new height.
        frame->resize(500, height);
        QCOMPARE(outer().width(), width);
        // The row is measured from the outer height, title bar included, though y() counts within
        // the window. The list's height equals the row's y, so it grows and shrinks with the
        // window.
        const int row = outer().height() - offset;
        QCOMPARE(pause->y(), row);
        QCOMPARE(control<QCheckBox>("ReadsCHK")->y(), row);
        QCOMPARE(control<QCheckBox>("WritesCHK")->y(), row);
        QCOMPARE(control<QLabel>("DisplayLBL")->y(), row);
        QCOMPARE(control<QPushButton>("ClearCMD")->y(), row);
        QCOMPARE(list->height(), row);
    }
    frame->resize(width, 20); // below the row's offset: nothing goes negative
    QCOMPARE(list->height(), 0);
}

void TstCommsFrm::longLinesCanBeReadWhole_data() {
    QTest::addColumn<int>("longRow");   // where the long line stands among ten short ones
    QTest::addColumn<bool>("oneByOne"); // each line shown before the next one comes
    QTest::addColumn<bool>("hosted");
    QTest::newRow("first line") << 0 << false << false;
    QTest::newRow("among the lines") << 5 << false << false;
    QTest::newRow("newest line") << 10 << false << false;
    QTest::newRow("after lines shown") << 5 << true << false;
    QTest::newRow("inside the main window") << 5 << true << true;
}

void TstCommsFrm::longLinesCanBeReadWhole() {
    QFETCH(int, longRow);
    QFETCH(bool, oneByOne);
    QFETCH(bool, hosted);
    SimBench bench;
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // As the main window hosts it: the frame comes around the window's own client size.
    if (hosted)
        CommsFRM::setHost([&](QWidget* w) {
            // Taken before addSubWindow, because putting the widget into a frame can change its
            // size.
            const QSize client = w->size();
            QMdiSubWindow* sub = area.addSubWindow(w);
            sub->show();
            // The difference between sub and w is what the frame takes up. If it is 8 by 30
            // pixels, a client of 340 by 300 needs a sub-window of 348 by 330.
            sub->resize(client + sub->size() - w->size());
        });
    CommsFRM::showSpy();
    CommsFRM::setHost({});
    CommsFRM* w = CommsFRM::loaded();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QListView* list = w->statusList();
    const QString shortLine = QStringLiteral("31 Address: 2E, ptr: 3E returned: 0");
    QString longLine = QStringLiteral("USB micro write: ");
    // Measured with the list's own font, the text grows to at least twice the visible width, so it
    // is cut off whatever font the machine has.
    while (list->fontMetrics().horizontalAdvance(longLine) < 2 * list->viewport()->width())
        longLine += QStringLiteral("ptr: 3E value: 5A, ");
    longLine += QStringLiteral("end");
    for (int row = 0; row <= 10; ++row) {
        w->appendLine(row == longRow ? longLine : shortLine);
        if (oneByOne)
            QTRY_COMPARE(list->model()->rowCount(), row + 1);
    }
    // The model receives appended lines later, from the event loop, so the row count has to be
    // awaited before any index is used.
    QTRY_COMPARE(list->model()->rowCount(), 11);

    // The list scrolls sideways far enough to show the end of the long line.
    QScrollBar* bar = list->horizontalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const QModelIndex index = list->model()->index(longRow, 0);
    const QRect item = list->visualRect(index);
    // Scrolled fully right, the item starts left of the viewport. With a 300 pixel viewport and
    // 700 pixels of text, left must be -400 or less for the end to be visible.
    QVERIFY(item.left() + list->fontMetrics().horizontalAdvance(longLine) <= list->viewport()->width());

    // Hovering a line cut off by the list's edge shows the whole line; a line that fits leaves
    // the list's own tool tip.
    const auto tipAt = [&](int row) {
        bar->setValue(0);
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        // sendEvent delivers the event before it returns, so the tool tip's text can be read
        // straight afterwards without waiting for a real hover.
        QApplication::sendEvent(list->viewport(), &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    };
    QCOMPARE(tipAt(longRow), longLine);
    // Picks a row that holds a short line: row 0, unless the long line stands there itself, in
    // which case row 1.
    QCOMPARE(tipAt(longRow == 0 ? 1 : 0), "List of most recent communications.");
}

QTEST_MAIN(TstCommsFrm)
#include "tst_commsfrm.moc"
