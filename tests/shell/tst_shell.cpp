/*
 * Tests the chip window base class and the menu routing on a test bench with a simulated board,
 * whose transfer trace shows what reached the chip. The recurring pattern is a single-shot timer
 * of 5 ms set before a click: on the SMBus each transfer waits 20 ms in the event loop, so the
 * timer's code runs inside the handler that the click started. What that code does (more clicks,
 * changed controls, a close) must be held, replaced or dropped by the window, and the trace, the
 * counters of the test window and the recorded message boxes tell which. The timer therefore has
 * to be set before the click, and the bus chosen before either. The last tests need no wait: they
 * check nesting of the scopes, the frame's options and that the routing agrees with menus, toolbar
 * and registered windows.
 */
#include "app/frmmain.h"
#include "app/routing.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "shell/chipwindow.h"
#include "shell/mainwindowlink.h"
#include "shell/pollingpause.h"
#include "shell/readcheck.h"
#include "shell/windownames.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// A chip window as the coming windows are built: a read of three registers with the polling
// paused, a handler that fails half way, and a polling tick of its own.
class BusWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "THERMFRM";
    // Counts constructions, derived windows included. It is static, so it outlives the windows,
    // and init() sets it back to 0 for each test.
    static inline int loads = 0;

    // The controls get object names because the tests find most of them with findChild.
    BusWindow() : ChipWindow(Name) {
        ++loads;
        setWindowTitle(QStringLiteral("THERM Timer"));
        resize(300, 200);
        auto* read = new QPushButton(QStringLiteral("Read"), this);
        read->setObjectName(QStringLiteral("ReadCMD"));
        read->setGeometry(10, 10, 100, 30);
        auto* fail = new QPushButton(QStringLiteral("Fail"), this);
        fail->setObjectName(QStringLiteral("FailCMD"));
        fail->setGeometry(10, 50, 100, 30);
        m_value = new QLabel(this);
        m_value->setObjectName(QStringLiteral("ValueLBL"));
        m_value->setGeometry(10, 90, 200, 30);
        m_box = new QCheckBox(QStringLiteral("Bit 0"), this);
        m_box->setObjectName(QStringLiteral("BitCHK"));
        m_box->setGeometry(120, 10, 100, 30);
        m_list = new QComboBox(this);
        m_list->setObjectName(QStringLiteral("BitsCOMBO"));
        m_list->addItems(
            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        m_list->setGeometry(120, 50, 100, 30);
        auto* load = new QPushButton(QStringLiteral("Load"), this);
        load->setObjectName(QStringLiteral("LoadCMD"));
        load->setGeometry(10, 130, 100, 30);
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("PollTimer"));
        // Far shorter than a 20 ms transfer, so the timer fires many times during one tick's read.
        // The constructor does not start it; only tickIsNotReentered() does.
        m_timer->setInterval(1);

        // The program's own loading of the controls never writes them back; a user's change does.
        onBusEvent(m_box, &QCheckBox::toggled, [this](bool ticked) {
            if (!Refreshing())
                WriteByte(Chip().DeviceAddress, 0x67, ticked ? 1 : 0);
        });
        onBusEvent(m_list, &QComboBox::currentIndexChanged, [this](int index) {
            if (!Refreshing())
                WriteByte(Chip().DeviceAddress, 0x68, index);
        });
        onBusEvent(load, &QPushButton::clicked, [this] { loadControls(); });

        onBusEvent(read, &QPushButton::clicked, [this] { readThree(); });
        // The count goes up after the read and before the throw, so it counts handlers whose read
        // came back. The pause is a local object: the throw unwinds it, and polling resumes
        // without any code here.
        onBusEvent(fail, &QPushButton::clicked, [this] {
            PollingPause pause;
            ReadByte(Chip().DeviceAddress, 0x40);
            ++failures;
            throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
        });
        // Unlike a click, which is held while the window is busy, a tick that fires then is
        // dropped. The count goes up before the read, so a tick still waiting on the bus is
        // already counted.
        onTick(m_timer, [this] {
            ++ticks;
            ReadByte(Chip().DeviceAddress, 0x25);
        });
    }

    // The pause spans all three reads, so no poll falls between them. The label is set only after
    // the last read: when the window is closed during the first one, neither the other reads nor
    // the label are reached.
    void readThree() {
        PollingPause pause;
        ++reads;
        // Sampled after the pause began, so false is the expected value. The callback itself is
        // tested first, since it may not be set.
        pollingDuringRead = MainWindow().polling && MainWindow().polling();
        QStringList values;
        for (const uint8_t reg : {uint8_t{0x20}, uint8_t{0x21}, uint8_t{0x22}}) {
            values << QString::number(ReadByte(Chip().DeviceAddress, reg));
        }
        m_value->setText(values.join(QLatin1Char(' ')));
    }

    // Reads both registers, then sets the controls from them.
    void loadControls() {
        // Both reads are finished before the refreshing scope opens, so no bus wait falls between
        // setting one control and setting the other.
        const uint8_t bit = ReadByte(Chip().DeviceAddress, 0x67);
        const uint8_t index = ReadByte(Chip().DeviceAddress, 0x68);
        RefreshingScope refreshing(*this);
        refreshingAtLoad = Refreshing();
        // Setting the controls emits the same signals as a user's change; the scope keeps the two
        // handlers from writing the values back.
        m_box->setChecked(bit & 1);
        // The mask keeps the index within the four entries of the list: a register holding 0x06
        // selects entry 2.
        m_list->setCurrentIndex(index & 3);
    }

    QTimer* timer() const { return m_timer; }
    QCheckBox* box() const { return m_box; }
    QComboBox* list() const { return m_list; }

    int reads = 0;
    int failures = 0;
    int ticks = 0;
    // Starts as true, the failing value, so that a read which never sampled it cannot pass for a
    // paused one. refreshingAtLoad starts as false for the same reason.
    bool pollingDuringRead = true;
    bool refreshingAtLoad = false;

private:
    QLabel* m_value;
    QCheckBox* m_box;
    QComboBox* m_list;
    QTimer* m_timer;
};

// Gives the writes to address 2E in trace order, cut to their first four fields, as in
// "smbus-write 2E 67 01". Anything the trace adds after the value is left out of the comparison.
QStringList chipWrites(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace)
        if (line.contains(QLatin1String("write 2E")))
            out << line.section(QLatin1Char(' '), 0, 3);
    return out;
}

// Keeps three fields, as in "smbus-read 2E 20", so the tests compare which registers were read and
// in what order, not what they held.
QStringList chipReads(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace)
        if (line.contains(QLatin1String("read 2E")))
            out << line.section(QLatin1Char(' '), 0, 2);
    return out;
}

} // namespace

class TstShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closedDuringBusWait();
    void secondHandlerWaitsForTheFirst();
    void failingHandlerShowsOneBox();
    void tickIsNotReentered();
    void changesDuringAWaitRunAfterIt_data();
    void changesDuringAWaitRunAfterIt();
    void refreshingIsNotAUsersChange();
    void queuedOperationsKeepTheirPlace();
    void closedWithChangesWaiting();
    void failedReadsAreCounted_data();
    void failedReadsAreCounted();
    void chosenAgainDuringItsOpening_data();
    void chosenAgainDuringItsOpening();
    void frameOptions();
    void nestedPollingPauses();
    void refreshingNests();
    void routesResolve_data();
    void routesResolve();
    void everyMenuItemAndKeyHasARoute();

private:
    std::unique_ptr<WindowBench> m_bench;
    // Registers the test window before the menu is used, so that the menu item opens it. May be
    // called again in one test, as closedDuringBusWait() does.
    BusWindow* open() {
        m_bench->main().router().windows().registerWindow<BusWindow>();
        auto* w = m_bench->openByMenu<BusWindow>(QStringLiteral("mnuTHERM"));
        return w;
    }
};

void TstShell::init() {
    m_bench = std::make_unique<WindowBench>();
    m_bench->setModel(ChipModel::XFC5231);
    BusWindow::loads = 0;
}

// Qt Test runs this after each test, also when a check failed and left the test early, so no
// window or timer of one test reaches the next.
void TstShell::cleanup() {
    m_bench.reset();
}

void TstShell::closedDuringBusWait() {
    m_bench->useSMBus(); // every transfer waits 20 ms in the event loop
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    // Guarded pointers, because closing deletes the window and its frame while the test still asks
    // about them.
    QPointer<BusWindow> w = open();
    QVERIFY(w);
    QPointer<QWidget> frame = w->parentWidget();
    QVERIFY(qobject_cast<QMdiSubWindow*>(frame.data()));
    bool hiddenAtOnce = false;
    // The user closes the window while its first read waits.
    QTimer::singleShot(5, frame, [&] {
        frame->close();
        // Taken straight after the close, with the read still pending: the frame is already
        // hidden, but the window still exists and is marked as closing.
        hiddenAtOnce = frame->isHidden() && w && w->closing();
    });
    QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
    QVERIFY(hiddenAtOnce);
    // The window may be gone by the time the click returns; its member can be looked at only if it
    // is not.
    QVERIFY(!w || !w->pollingDuringRead); // polling was paused during the read
    // Nothing after the read that was under way reached the chip, nor touched the window.
    QCOMPARE(chipReads(m_bench->trace()), QStringList{"smbus-read 2E 20"});
    QTRY_VERIFY(!w);
    QVERIFY(!frame);
    // The pause taken by the interrupted read has ended too, or polling would stay stopped for the
    // rest of the program.
    QVERIFY(polling->isActive());
    QVERIFY(!m_bench->loaded("THERMFRM"));
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Opened again, it is a new window.
    QVERIFY(open());
    QCOMPARE(BusWindow::loads, 2);
}

void TstShell::secondHandlerWaitsForTheFirst() {
    m_bench->useSMBus();
    BusWindow* w = open();
    auto* read = w->findChild<QPushButton*>("ReadCMD");
    auto* fail = w->findChild<QPushButton*>("FailCMD");
    // Clicks while the read waits on the bus wait for it, then run in the order made.
    QTimer::singleShot(5, w, [&] {
        // Fail is clicked before Read, the reverse of the order in which the buttons were made, so
        // the register 40 has to appear in the trace before the second 20, 21, 22.
        QTest::mouseClick(fail, Qt::LeftButton);
        QTest::mouseClick(read, Qt::LeftButton);
        QVERIFY(w->changesWaiting());
    });
    QTest::mouseClick(read, Qt::LeftButton);
    // The click returns once its own handler is done. The two held clicks have not run yet, so the
    // counts are still 1 and 0.
    QCOMPARE(w->reads, 1);
    QCOMPARE(w->failures, 0);
    QCOMPARE(chipReads(m_bench->trace()),
             (QStringList{"smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22"}));
    QTRY_COMPARE(w->reads, 2);
    // The count of reads goes up before the transfers of that read, so reaching 2 does not mean
    // the trace is complete. Waiting for the idle window does.
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QCOMPARE(w->failures, 1);
    QCOMPARE(chipReads(m_bench->trace()),
             (QStringList{"smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22", "smbus-read 2E 40",
                          "smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22"}));
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(w->findChild<QLabel*>("ValueLBL")->text(), "0 0 0");
    // Afterwards the window takes clicks at once again.
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(w->reads, 3);
}

void TstShell::failingHandlerShowsOneBox() {
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    BusWindow* w = open();
    auto* fail = w->findChild<QPushButton*>("FailCMD");
    QTest::mouseClick(fail, Qt::LeftButton);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().title, "THERM Timer");
    QCOMPARE(m_bench->messages().boxes().first().text, "Error:6, Overflow");
    // The program goes on: the window is free again and polling runs.
    QVERIFY(!w->busy());
    QVERIFY(w->isVisible());
    QVERIFY(polling->isActive());
    // Depth 0 shows that the throw released the handler's pause; a count left at 1 would keep
    // polling off.
    QCOMPARE(PollingPause::depth(), 0);
    QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
    QCOMPARE(w->reads, 1);
    QTest::mouseClick(fail, Qt::LeftButton);
    QCOMPARE(w->failures, 2);
    QCOMPARE(m_bench->messages().boxes().size(), 2);
}

void TstShell::tickIsNotReentered() {
    m_bench->useSMBus();
    BusWindow* w = open();
    QElapsedTimer clock;
    clock.start();
    w->timer()->start();
    // Each tick waits 20 ms on the bus while the timer fires every millisecond: the ticks that
    // fire meanwhile start nothing.
    QTRY_VERIFY(w->ticks >= 3);
    w->timer()->stop();
    QTRY_VERIFY(!w->busy());
    // Copied once the window is idle, so that the trace holds the read of every tick counted.
    const int ticks = w->ticks;
    // Each tick costs at least one wait of 20 ms. After 65 ms the bound is 65 / 20 + 1 = 4 ticks;
    // re-entered ticks, one each millisecond, would go far past it.
    QVERIFY2(ticks <= clock.elapsed() / 20 + 1, qPrintable(QString::number(ticks)));
    // One read for each tick: a firing that was dropped left no transfer behind.
    QCOMPARE(chipReads(m_bench->trace()).size(), ticks);
    // A tick does not start while a click's operation waits on the bus.
    w->ticks = 0;
    w->timer()->start();
    // Sent from the event loop, so the click may find a tick waiting on the bus. It is then held,
    // not dropped, which is why the check below retries.
    QTimer::singleShot(0, w,
                       [w] { QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton); });
    QTRY_COMPARE(w->reads, 1);
    QTRY_VERIFY(!w->busy());
    w->timer()->stop();
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstShell::changesDuringAWaitRunAfterIt_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("box ticked") << "BitCHK" << QStringList{"smbus-write 2E 67 01"};
    // Two steps down give index 1, then 2. Both changes wait under the same control, the second
    // replaces the first, and a single write of 02 remains.
    QTest::newRow("list moved twice: its last value") << "BitsCOMBO" << QStringList{"smbus-write 2E 68 02"};
}

void TstShell::changesDuringAWaitRunAfterIt() {
    QFETCH(QString, control);
    QFETCH(QStringList, writes);
    m_bench->useSMBus();
    BusWindow* w = open();
    // With both registers at 0, the load sets the controls back to values that differ from the
    // user's, so a change lost during the load would show.
    m_bench->board().setReg(0x67, 0x00);
    m_bench->board().setReg(0x68, 0x00);
    m_bench->board().clearTrace();
    // The user changes a control while the load waits on its first read; the load then sets the
    // control from the chip.
    QTimer::singleShot(5, w, [&] {
        if (control == QLatin1String("BitCHK")) {
            // Aimed near the left edge, where the tick box is drawn. The centre of the control may
            // lie beyond its short label, where a click does nothing.
            QTest::mouseClick(w->box(), Qt::LeftButton, {}, QPoint(5, w->box()->height() / 2));
        } else {
            QTest::keyClick(w->list(), Qt::Key_Down);
            QTest::keyClick(w->list(), Qt::Key_Down);
        }
        QVERIFY(w->changesWaiting());
    });
    QTest::mouseClick(w->findChild<QPushButton*>("LoadCMD"), Qt::LeftButton);
    // Shows that the load really ran to the point of setting the controls, so the empty list of
    // writes below means something.
    QVERIFY(w->refreshingAtLoad);
    // Nothing was written during the load, and the change arrives once it is over.
    QCOMPARE(chipWrites(m_bench->trace()), QStringList());
    QTRY_COMPARE(chipWrites(m_bench->trace()), writes);
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    // The control shows what the chip now holds.
    QCOMPARE(w->box()->isChecked(), m_bench->board().reg(0x67) == 1);
    QCOMPARE(w->list()->currentIndex(), static_cast<int>(m_bench->board().reg(0x68)));
    // Just the two reads of the load: carrying out the held change does not load the window again.
    QCOMPARE(chipReads(m_bench->trace()), (QStringList{"smbus-read 2E 67", "smbus-read 2E 68"}));
}

void TstShell::refreshingIsNotAUsersChange() {
    m_bench->useSMBus();
    BusWindow* w = open();
    // Both flags start with the failing value, so the test passes only if the timer's code and the
    // line after the wait have both run.
    bool nested = true;
    bool outer = false;
    QTimer::singleShot(5, w, [&] { nested = w->Refreshing(); });
    {
        shell::ChipWindow::RefreshingScope refreshing(*w);
        // Has to keep the event loop running long enough for the 5 ms timer to fire inside the
        // scope.
        Delay(0.03);
        outer = w->Refreshing();
    }
    // Code run by a wait inside a refresh is not part of it; the refresh still is, after the wait.
    QVERIFY(!nested);
    QVERIFY(outer);
    QVERIFY(!w->Refreshing());
}

void TstShell::queuedOperationsKeepTheirPlace() {
    m_bench->useSMBus();
    BusWindow* w = open();
    QStringList ran;
    QTimer::singleShot(5, w, [&] {
        // Queued as a1, b, a2, the operations run as a2, b: the new one takes over the first
        // place, and a1 never runs.
        w->queueOnBus(QStringLiteral("a"), [&] { ran << QStringLiteral("a1"); });
        w->queueOnBus(QStringLiteral("b"), [&] { ran << QStringLiteral("b"); });
        // A later operation under the same key replaces the waiting one in its place.
        w->queueOnBus(QStringLiteral("a"), [&] { ran << QStringLiteral("a2"); });
        QVERIFY(ran.isEmpty());
    });
    QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
    // The click returns before the held operations start; they come later, from the event loop.
    QVERIFY(ran.isEmpty());
    QTRY_COMPARE(ran, (QStringList{"a2", "b"}));
    // Idle, an operation runs at once.
    w->queueOnBus(QStringLiteral("a"), [&] { ran << QStringLiteral("a3"); });
    // Checked without a retry, since the operation has to be complete when queueOnBus() returns.
    QCOMPARE(ran, (QStringList{"a2", "b", "a3"}));
}

void TstShell::closedWithChangesWaiting() {
    m_bench->useSMBus();
    QPointer<BusWindow> w = open();
    QPointer<QWidget> frame = w->parentWidget();
    m_bench->board().clearTrace();
    QTimer::singleShot(5, w, [&] {
        // Both the click and the ticked box are held behind the load's first read. The close that
        // follows has to discard them, or the trace would show register 20 and a write to 67.
        QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
        QTest::mouseClick(w->box(), Qt::LeftButton, {}, QPoint(5, w->box()->height() / 2));
        frame->close();
    });
    QTest::mouseClick(w->findChild<QPushButton*>("LoadCMD"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    // Long enough for three transfers of 20 ms, so that anything sent late would be in the trace.
    QTest::qWait(60);
    // The read under way finished; nothing after it, nor anything the user had asked for, was sent.
    QCOMPARE(m_bench->trace().size(), 1);
    QCOMPARE(chipReads(m_bench->trace()), QStringList{"smbus-read 2E 67"});
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstShell::failedReadsAreCounted_data() {
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("failed");
    QTest::newRow("read answered") << "" << false;
    // A rule names the kind of transfer, the address and the register; #1 makes it fail one such
    // request. The next two rows must not affect the read of 67.
    QTest::newRow("read cancelled") << "usb-read@2E:67#1" << true;
    QTest::newRow("another register fails") << "usb-read@2E:68#1" << false;
    QTest::newRow("a write fails") << "usb-write@2E:67#1" << false;
}

void TstShell::failedReadsAreCounted() {
    QFETCH(QString, faults);
    QFETCH(bool, failed);
    m_bench->board().setReg(0x67, 0x5A);
    if (!faults.isEmpty())
        QVERIFY(m_bench->board().faults().parse(faults));
    // Answers the message box that a failed transfer brings up, so the transfer is given up
    // instead of waiting for a user.
    m_bench->messages().answer(winui::MsgResult::Cancel);
    // A failed read comes back as no value at all, so the caller cannot mistake it for a
    // register's content.
    const std::optional<uint8_t> read =
        shell::readOrNone([] { return ReadByte(Chip().DeviceAddress, 0x67); });
    // Made after the read, so a failure that came earlier is not held against it: ok() is true in
    // the cancelled row as well.
    const shell::ReadCheck check;
    QCOMPARE(!read.has_value(), failed);
    if (read)
        QCOMPARE(*read, uint8_t{0x5A});
    QVERIFY(check.ok());
    // A write that fails is no failed read.
    WriteByte(Chip().DeviceAddress, 0x67, 0x5A);
    QVERIFY(check.ok());
}

namespace {
// A window that reads the chip when first shown.
struct LoadingWindow : BusWindow {
    // Inherits the name THERMFRM, so the same menu item opens this window in place of the plain
    // one.
    void loadFromChip() override { readThree(); }
};
// A window whose load the routing calls after opening it.
struct RoutedLoadWindow : BusWindow, shell::LoadsOnOpening {
    static constexpr char Name[] = "FRMVisual";
    // The base constructor has already used its own name, THERMFRM, so the object name is set
    // again to match the one declared here.
    RoutedLoadWindow() { setObjectName(QLatin1String(Name)); }
    // Runs the read through runOnBus(), so that the window counts as busy while it waits, as it
    // does for a click.
    void Form_Load() override {
        runOnBus([this] { readThree(); });
    }
};
} // namespace

void TstShell::chosenAgainDuringItsOpening_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::newRow("loads when first shown") << "mnuTHERM"
                                            << "THERMFRM";
    QTest::newRow("loaded by the routing") << "mnuVisualDisplay"
                                           << "FRMVisual";
}

void TstShell::chosenAgainDuringItsOpening() {
    QFETCH(QString, menu);
    QFETCH(QString, window);
    m_bench->useSMBus();
    m_bench->main().router().windows().registerWindow<LoadingWindow>();
    m_bench->main().router().windows().registerWindow<RoutedLoadWindow>();
    QList<QWidget*> seen;
    // The main window is the timer's context because the chip window does not exist yet. The inner
    // choice runs while the outer one, on the next line, waits for the first read.
    QTimer::singleShot(5, &m_bench->main(), [&] { seen << m_bench->openByMenu(menu, window); });
    auto* w = qobject_cast<BusWindow*>(m_bench->openByMenu(menu, window));
    QVERIFY(w);
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    // One window, brought to the front by the second choice, and loaded once.
    QCOMPARE(seen, QList<QWidget*>{w});
    // The constructor of BusWindow does the counting, so a second window of either derived type
    // would make this 2.
    QCOMPARE(BusWindow::loads, 1);
    QCOMPARE(w->reads, 1);
    QCOMPARE(m_bench->main().mdiArea()->subWindowList().size(), 1);
    QCOMPARE(m_bench->main().mdiArea()->activeSubWindow(), w->parentWidget());
    // Three reads, not six: the second choice did not start the load again.
    QCOMPARE(chipReads(m_bench->trace()),
             (QStringList{"smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22"}));
}

void TstShell::frameOptions() {
    struct FixedWindow : BusWindow {
        FixedWindow() {
            FrameOptions options;
            options.minimise = false;
            options.placeTwips = QPoint(450, 300);
            // Set in the constructor, before the window has been put into its frame.
            setFrameOptions(options);
        }
    };
    m_bench->main().router().windows().registerWindow<FixedWindow>();
    auto* w = m_bench->openByMenu<BusWindow>(QStringLiteral("mnuTHERM"));
    QVERIFY(w);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(frame);
    // The options say nothing about maximising, yet the frame must not offer that button either.
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(frame->windowFlags() & Qt::WindowMinimizeButtonHint));
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel: 450 / 15 = 30 and 300 /
    // 15 = 20.
    QCOMPARE(frame->pos(), QPoint(30, 20));
}

void TstShell::nestedPollingPauses() {
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    {
        PollingPause outer;
        QVERIFY(!polling->isActive());
        // The throw destroys the inner pause before the handler is entered, which takes the depth
        // from 2 to 1 while the outer pause lives on.
        try {
            PollingPause inner;
            QCOMPARE(PollingPause::depth(), 2);
            throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
        } catch (const XfcError&) {
        }
        // The inner pause ended with an error: polling still waits for the outer one.
        QVERIFY(!polling->isActive());
        QCOMPARE(PollingPause::depth(), 1);
    }
    QVERIFY(polling->isActive());
    QCOMPARE(PollingPause::depth(), 0);
}

void TstShell::refreshingNests() {
    BusWindow* w = open();
    QVERIFY(!w->Refreshing());
    {
        shell::ChipWindow::RefreshingScope outer(*w);
        {
            shell::ChipWindow::RefreshingScope inner(*w);
            QVERIFY(w->Refreshing());
        }
        // An inner refresh never clears an outer one.
        QVERIFY(w->Refreshing());
    }
    QVERIFY(!w->Refreshing());
}

void TstShell::routesResolve_data() {
    QTest::addColumn<int>("group");
    QTest::newRow("XFC5231/2") << static_cast<int>(ModelGroup::FirstFamily);
    QTest::newRow("XFC5243") << static_cast<int>(ModelGroup::XFC5243);
    QTest::newRow("XFC5244") << static_cast<int>(ModelGroup::XFC5244);
    QTest::newRow("XFC5245/6") << static_cast<int>(ModelGroup::SecondFamily);
    QTest::newRow("no model") << static_cast<int>(ModelGroup::None);
}

// Asks each route for its window under one model group. The result is null when the route opens
// nothing for that group, and the tests below state exactly when that may be, in both directions.
void TstShell::routesResolve() {
    QFETCH(int, group);
    const auto g = static_cast<ModelGroup>(group);
    for (const Route& route : Router::routes()) {
        // A route may have no menu item; its toolbar key then names it in the failure messages.
        const QString what = QLatin1String(route.menu ? route.menu : route.key);
        const char* window = route.window(g);
        switch (route.kind) {
        case RouteKind::Window:
        case RouteKind::VisualDisplay:
            // A window of the program for every group; only the fan settings need a model.
            QCOMPARE(window == nullptr,
                     g == ModelGroup::None && route.kind == RouteKind::Window && what == "mnuConfigFans");
            if (window)
                QVERIFY2(shell::isKnownWindow(window), qPrintable(what));
            break;
        case RouteKind::BasicAFC:
        case RouteKind::AdvancedAFC:
            // The XFC5244 has no fan control windows, and nothing opens without a model.
            QCOMPARE(window == nullptr, g == ModelGroup::XFC5244 || g == ModelGroup::None);
            if (window)
                QVERIFY2(shell::isKnownWindow(window), qPrintable(what));
            break;
        default:
            QVERIFY2(!window, qPrintable(what)); // an action, not a window
            break;
        }
    }
    // Every window the program registers is one the routing knows.
    auto& registry = m_bench->main().router().windows().registry();
    // Without one name known to be there, an empty registry would pass the loop below unnoticed.
    QVERIFY(registry.registered("ReadWriteForm"));
    for (const QString& name : registry.names())
        QVERIFY2(shell::isKnownWindow(name.toStdString()), qPrintable(name));
}

// Compares both ways: each menu item and toolbar key must lead to a route, and each route's menu
// item and key must exist in the main window.
void TstShell::everyMenuItemAndKeyHasARoute() {
    FrmMain& main = m_bench->main();
    QStringList menuItems, keys;
    for (QAction* a : main.findChildren<QAction*>()) {
        if (a->objectName().startsWith("mnu"))
            menuItems << a->objectName();
    }
    // Buttons are numbered from 1, and a null action ends the loop. Separators take up a number
    // but are no keys.
    for (int i = 1; QAction* a = main.toolbarButton(i); ++i)
        if (!a->isSeparator())
            keys << a->objectName();
    // The fixed counts keep the loops from passing on empty lists. They have to be changed
    // together with the menus or the toolbar.
    QCOMPARE(menuItems.size(), 16);
    QCOMPARE(keys.size(), 14);
    for (const QString& m : menuItems)
        QVERIFY2(Router::menuRoute(m), qPrintable(m));
    for (const QString& k : keys)
        QVERIFY2(Router::keyRoute(k), qPrintable(k));
    for (const Route& route : Router::routes()) {
        if (route.menu)
            QVERIFY2(menuItems.contains(route.menu), route.menu);
        if (route.key)
            QVERIFY2(keys.contains(route.key), route.key);
    }
}

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
