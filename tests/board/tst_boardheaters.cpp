/*
 * Checks how the heater switches of the board windows and of the heater window reach the
 * microcontroller, and what the diagnostics window tells from the same two bytes. The window tests
 * put bytes on a simulated board, open a window, click as the user does and compare the trace, the
 * controls, the board's bytes and the program's copy in Chip().HeaterControl. An update is a read
 * followed by a write made from the bytes just read, so a failed read must end it. Bytes and
 * faults go in before the step that reads them, and the trace is cleared after opening where a
 * click alone is judged.
 */
#include "app/frmmain.h"
#include "app/routing.h"
#include "board/boardframe.h"
#include "board/diagnosticsfrm.h"
#include "board/heaterbytes.h"
#include "board/heaterfrm.h"
#include "bus/chipstate.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/twips.h"
#include "shell/pollingpause.h"
#include "spy/commsfrm.h"
#include "tests/board/boardbench.h"
#include "tests/support/oncewhen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

using board::BoardWindow;
using boardtest::events;
using boardtest::openBoard;
using instruments::Toggle;
using winui::pixelsToTwips;

namespace {

// The model goes through the data tables as a plain int, which lets -1 mean a window opened with
// no model.
int m(ChipModel model) {
    return static_cast<int>(model);
}

// Turns a table's int back into a model; a negative number gives nullopt.
std::optional<ChipModel> modelOf(int model) {
    return model < 0 ? std::nullopt : std::optional<ChipModel>(static_cast<ChipModel>(model));
}

// Gives a control's state as text, so that one kind of comparison serves toggles, boxes and
// labels. qobject_cast on null gives null, so a missing control falls through to the last line,
// like one of an unexpected type.
QString shows(QWidget* w, const QString& name) {
    QWidget* c = w->findChild<QWidget*>(name);
    if (auto* toggle = qobject_cast<Toggle*>(c))
        return toggle->value() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto* box = qobject_cast<QCheckBox*>(c))
        return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text();
    // The name goes into the text, so a failed comparison tells which control was missing.
    return QStringLiteral("no control ") + name;
}

// Opens a window by name as the main window opens its children, once its load has run.
template <class T> T* openByName(WindowBench& bench) {
    // The cast makes a window of another class count as not opened. Null also comes back when the
    // load does not finish in time, so callers check the result first.
    auto* w = qobject_cast<T*>(bench.main().router().windows().open(QLatin1String(T::Name)));
    if (w && !boardtest::waitIdle(w))
        return nullptr;
    return w;
}

// Opens the window by a menu item when the name starts with "mnu", and by a toolbar key otherwise,
// as with Diags. The result is null if it did not open, is of another class or did not become idle
// in time.
template <class T> T* openDiagnostics(WindowBench& bench, const QString& via) {
    QWidget* w = via.startsWith(QLatin1String("mnu")) ? bench.openByMenu(via, QLatin1String(T::Name))
                                                      : bench.openByKey(via, QLatin1String(T::Name));
    auto* window = qobject_cast<T*>(w);
    if (window && !boardtest::waitIdle(window))
        return nullptr;
    return window;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The window tests build a bench of their own, but
// Chip() is reached outside it, so a test that relies on the copy's starting bytes sets them
// first.
class TstBoardHeaters : public QObject {
    Q_OBJECT
private slots:
    void heaterBytes_data();
    void heaterBytes();
    void heaterChanges_data();
    void heaterChanges();
    void loadAndRefreshRunNoHeaterUpdate();
    void failedMicroReadWritesNothing();
    void changeDuringAnUpdateFollowsIt();
    void heaterWindow();
    void heaterWindowShowsEachHeater_data();
    void heaterWindowShowsEachHeater();
    void heaterWindowBoxClick();
    void heaterWindowFailedRead();
    void diagnostics_data();
    void diagnostics();
    void diagnosticsOpensOnce();
    void diagnosticsToolTips_data();
    void diagnosticsToolTips();
};

// Byte 0 carries Q1 in bit 0 and Q2 in bit 1, and its upper six bits go back as read. Byte 1 goes
// back with bits 4 and 5 set.
void TstBoardHeaters::heaterBytes_data() {
    QTest::addColumn<int>("read0");
    QTest::addColumn<int>("read1");
    QTest::addColumn<bool>("q1");
    QTest::addColumn<bool>("q2");
    QTest::addColumn<int>("write0");
    QTest::addColumn<int>("write1");
    QTest::newRow("Q1 on") << 0x0C << 0x00 << true << false << 0x0D << 0x30;
    // 0xFF loses its two low bits and gives 0xFC; 0xC5 with the bits of 0x30 set gives 0xF5.
    QTest::newRow("both off") << 0xFF << 0xC5 << false << false << 0xFC << 0xF5;
    // Both heaters were on in 0x03, so Q2's old bit has to be cleared to reach 0x01.
    QTest::newRow("Q2 off, Q1 on") << 0x03 << 0x00 << true << false << 0x01 << 0x30;
    // Shows that 0x30 is set as bits and not added as a number: a byte 1 of 0x30 stays 0x30.
    QTest::newRow("both on, upper bits kept") << 0xF0 << 0x30 << true << true << 0xF3 << 0x30;
}

void TstBoardHeaters::heaterBytes() {
    QFETCH(int, read0);
    QFETCH(int, read1);
    QFETCH(bool, q1);
    QFETCH(bool, q2);
    QFETCH(int, write0);
    QFETCH(int, write1);
    const board::MicroBytes out =
        board::heaterUpdateBytes({static_cast<uint8_t>(read0), static_cast<uint8_t>(read1)}, q1, q2);
    QCOMPARE(int(out.byte0), write0);
    QCOMPARE(int(out.byte1), write1);
}

// A row gives the bytes on the board, the toggles clicked in turn and the transfers they must
// cause. The copy column has byte 0 in its high half, so 0x0C00 means 0x0C and 0x00.
void TstBoardHeaters::heaterChanges_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("byte0");
    QTest::addColumn<int>("byte1");
    QTest::addColumn<QString>("hiddenQ2"); // the other drawing's Q2 toggle, set behind the user
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<QString>("spy");
    QTest::addColumn<int>("copy"); // HeaterControl afterwards, bytes 0 and 1
    // 0x0C has both heater bits clear; the click sets bit 0 and gives 0x0D. The spy line gives
    // byte 0 alone, in hex without a leading zero.
    QTest::newRow("Q131 on") << m(ChipModel::XFC5231) << 0x0C << 0x00 << "" << QStringList{"Q131"}
                             << QStringList{"uC read", "uC<-0D,30"}
                             << "USB uC write (Heater control), value: D" << 0x0C00;
    // Two clicks make two full updates. The first reads FF,C5 and writes FE,F5; the second reads
    // that back and writes FC,F5. The copy therefore ends as 0xFEF5.
    QTest::newRow("Q131 off, then Q231 off")
        << m(ChipModel::XFC5243) << 0xFF << 0xC5 << "" << QStringList{"Q131", "Q231"}
        << QStringList{"uC read", "uC<-FE,F5", "uC read", "uC<-FC,F5"}
        << "USB uC write (Heater control), value: FC" << 0xFEF5;
    // Q232 switches bit 1 here, so 0x03 becomes 0x01.
    QTest::newRow("XFC5232 Q232 off")
        << m(ChipModel::XFC5232) << 0x03 << 0x00 << "" << QStringList{"Q232"}
        << QStringList{"uC read", "uC<-01,30"} << "USB uC write (Heater control), value: 1" << 0x0300;
    // The board starts with Q2 on (0x02). The other drawing's Q2 toggle is set to off, yet the
    // click must write 0x03 from the pair it belongs to; using the hidden toggle would give 0x01.
    QTest::newRow("each drawing its own pair")
        << m(ChipModel::XFC5231) << 0x02 << 0x00 << "off" << QStringList{"Q131"}
        << QStringList{"uC read", "uC<-03,30"} << "USB uC write (Heater control), value: 3" << 0x0200;
    QTest::newRow("second window") << m(ChipModel::XFC5246) << 0x00 << 0x00 << "" << QStringList{"Q232"}
                                   << QStringList{"uC read", "uC<-02,30"}
                                   << "USB uC write (Heater control), value: 2" << 0x0000;
    // Without a model the window still has a working pair of toggles, and Q132 turns 0x00 into
    // 0x01.
    QTest::newRow("no model") << -1 << 0x00 << 0x00 << "" << QStringList{"Q132"}
                              << QStringList{"uC read", "uC<-01,30"}
                              << "USB uC write (Heater control), value: 1" << 0x0000;
}

// The transfers are compared right after the clicks with no wait between, so a click must have run
// its whole update by the time mouseClick returns.
void TstBoardHeaters::heaterChanges() {
    QFETCH(int, model);
    QFETCH(int, byte0);
    QFETCH(int, byte1);
    QFETCH(QString, hiddenQ2);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, transfers);
    QFETCH(QString, spy);
    QFETCH(int, copy);
    // The bench needs a chip even in the row without a model, so it gets XFC5231 there, while
    // openBoard is still given nullopt.
    WindowBench bench(model < 0 ? ChipModel::XFC5231 : static_cast<ChipModel>(model));
    // Set before opening, so that the toggles start from the board's state and a click flips them
    // from there: with 0xFF on the board, clicking Q131 turns it off.
    bench.board().setMicro(static_cast<uint8_t>(byte0), static_cast<uint8_t>(byte1));
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    if (hiddenQ2 == "off")
        w->frame32()->q2()->setValue(false);
    CommsFRM::showSpy();
    QTimer* polling = bench.main().commsManager();
    // Stopped here, so that finding the timer active at the end proves the update started it.
    polling->stop();
    // Drops the transfers of the load, so that the trace holds those of the clicks alone.
    bench.board().clearTrace();
    // Looked at once the update has read the micro, while it waits before its write.
    bool pollingDuringUpdate = true;
    // The flag starts as true and becomes false only if this callback runs while the timer is
    // stopped; done() below confirms that it ran.
    OnceWhen seen([&] { return events(bench.trace()).contains("uC read"); },
                  [&] { pollingDuringUpdate = polling->isActive(); });
    for (const QString& toggle : clicks)
        QTest::mouseClick(w->findChild<QWidget*>(toggle), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), transfers);
    // The last micro write is the one compared, so the row with two clicks expects FC and not FE.
    QCOMPARE(SimBench::spyLines().filter("uC write").last(), spy);
    // The copy holds the bytes the last update read, not the ones it wrote.
    QCOMPARE(int(Chip().HeaterControl[0] << 8 | Chip().HeaterControl[1]), copy);
    QVERIFY(seen.done());
    QVERIFY(!pollingDuringUpdate);
    QVERIFY(polling->isActive());
    // Any other depth would mean that a pause was begun and not ended.
    QCOMPARE(PollingPause::depth(), 0);
}

// Filling the toggles from the board must not be taken for a user's change, or opening or
// refreshing the window would write to the micro.
void TstBoardHeaters::loadAndRefreshRunNoHeaterUpdate() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(0x03, 0x00);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    QTest::mouseClick(w->findChild<QWidget*>("RefreshCMD"), Qt::LeftButton);
    QVERIFY(bench.trace().filter("usb-micro-write").isEmpty());
    QCOMPARE(shows(w, "Q131"), "on");
    QCOMPARE(shows(w, "Q231"), "on");
}

// The write is built from the bytes read, so a failed read leaves nothing to build it from. The
// board, the copy and the toggle must stay as they were.
void TstBoardHeaters::failedMicroReadWritesNothing() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(0x0C, 0x00);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    // These differ from the bytes on the board, so a copy overwritten in spite of the failed read
    // would show.
    Chip().HeaterControl = {0x55, 0x66};
    // Set after the window has loaded, so that the read that fails is the click's and not one made
    // while opening.
    QVERIFY(bench.board().faults().parse("usb-micro-read#1"));
    bench.board().clearTrace();
    QTest::mouseClick(w->findChild<QWidget*>("Q131"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), QStringList{"uC read fail"});
    QCOMPARE(bench.board().micro(), (std::array<uint8_t, 2>{0x0C, 0x00}));
    QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{0x55, 0x66}));
    // The heater was not switched: the toggle shows it as before.
    QCOMPARE(shows(w, "Q131"), "off");
    QCOMPARE(shows(w, "Q231"), "off");
    // Once the board answers, the same click switches it.
    bench.board().clearTrace();
    // The fault covered one read. Had the toggle stayed on after the failure, this click would
    // turn it off and write 0x0C instead of 0x0D.
    QTest::mouseClick(w->findChild<QWidget*>("Q131"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), (QStringList{"uC read", "uC<-0D,30"}));
    QCOMPARE(shows(w, "Q131"), "on");
    // The failure brings up no message box, and polling must be running again after it.
    QVERIFY(bench.messages().boxes().isEmpty());
    QVERIFY(bench.main().commsManager()->isActive());
}

// A change made while an update runs must not be lost: it waits and gets an update of its own.
void TstBoardHeaters::changeDuringAnUpdateFollowsIt() {
    WindowBench bench(ChipModel::XFC5231);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    bench.board().clearTrace();
    // Q231 changes while the Q131 update waits before its read: a second update follows the first.
    QTimer::singleShot(5, w, [w] { QTest::mouseClick(w->findChild<QWidget*>("Q231"), Qt::LeftButton); });
    // The update runs inside mouseClick, and the timer above fires while that update waits.
    QTest::mouseClick(w->findChild<QWidget*>("Q131"), Qt::LeftButton);
    // The second update may still be under way when the click returns, so the trace is read once
    // the window is idle.
    QVERIFY(boardtest::waitIdle(w));
    const QStringList e = events(bench.trace());
    QCOMPARE(e.filter("uC<-").size(), 2);
    // The last write carries both heaters, 0x01 and 0x02 giving 0x03. What the first write carried
    // is left open.
    QCOMPARE(e.last(), "uC<-03,30");
    QCOMPARE(bench.board().micro()[0], 0x03);
    QCOMPARE(shows(w, "Q131"), "on");
    QCOMPARE(shows(w, "Q231"), "on");
    QVERIFY(bench.main().commsManager()->isActive());
}

void TstBoardHeaters::heaterWindow() {
    WindowBench bench(ChipModel::XFC5231);
    bench.setModel(ChipModel::XFC5231);
    bench.board().setMicro(0x03, 0x00);
    // The main window's item for it is hidden and disabled for good.
    QAction* item = bench.main().findChild<QAction*>("mnuHeaters");
    QVERIFY(item);
    QCOMPARE(item->text(), "Heaters");
    QVERIFY(!item->isVisible());
    QVERIFY(!item->isEnabled());
    // A disabled QAction emits nothing when triggered, so the window must still not be loaded; the
    // test then opens it by name.
    item->trigger();
    QVERIFY(!bench.loaded("HeaterFRM"));
    auto* w = openByName<board::HeaterFRM>(bench);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Heater Control");
    QCOMPARE(QSize(pixelsToTwips(w->width()), pixelsToTwips(w->height())), QSize(3390, 1530));
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(frame);
    // The position belongs to the MDI frame around the window, so it is read from the parent.
    QCOMPARE(frame->pos(), QPoint(winui::twipsToPixels(45), winui::twipsToPixels(330)));
    QCOMPARE(shows(w, "EnableHeaterCHK_0"), "ticked");
    QCOMPARE(shows(w, "EnableHeaterCHK_1"), "ticked");
    QCOMPARE(events(bench.trace()), QStringList{"uC read"}); // opening writes nothing
    // These controls exist but stay out of sight. isHidden is used because isVisible would also be
    // false for a control whose parent is not shown.
    for (const char* hidden : {"FreqTXT", "ZALTXT1", "Label1_1"}) {
        QWidget* c = w->findChild<QWidget*>(hidden);
        QVERIFY2(c && c->isHidden(), hidden);
    }
    QCOMPARE(shows(w, "Label1_1"), "Frequency (Hz)");
}

void TstBoardHeaters::heaterWindowShowsEachHeater_data() {
    QTest::addColumn<int>("byte0");
    QTest::addColumn<QString>("heater1");
    QTest::addColumn<QString>("heater2");
    QTest::newRow("0x01: heater 1 only") << 0x01 << "ticked"
                                         << "clear";
    QTest::newRow("0x02: heater 2 only") << 0x02 << "clear"
                                         << "ticked";
    // 0xFD is 1111 1101: bit 0 is set, bit 1 is clear, and the six bits above must not count.
    QTest::newRow("0xFD: the supply and upper bits tell nothing") << 0xFD << "ticked"
                                                                  << "clear";
}

// Ticking the boxes from the read must not act as a click, or opening the window would send the
// heaters back to the board.
void TstBoardHeaters::heaterWindowShowsEachHeater() {
    QFETCH(int, byte0);
    QFETCH(QString, heater1);
    QFETCH(QString, heater2);
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(static_cast<uint8_t>(byte0), 0x00);
    auto* w = openByName<board::HeaterFRM>(bench);
    QVERIFY(w);
    QCOMPARE(shows(w, "EnableHeaterCHK_0"), heater1);
    QCOMPARE(shows(w, "EnableHeaterCHK_1"), heater2);
    // The heaters stay as the board holds them.
    QCOMPARE(events(bench.trace()), QStringList{"uC read"});
    QCOMPARE(bench.board().micro(), (std::array<uint8_t, 2>{static_cast<uint8_t>(byte0), 0x00}));
}

// Unlike the board window, this one leaves polling running while it updates.
void TstBoardHeaters::heaterWindowBoxClick() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(0x03, 0x00);
    QTimer* polling = bench.main().commsManager();
    polling->start();
    auto* w = openByName<board::HeaterFRM>(bench);
    QVERIFY(w);
    bench.board().clearTrace();
    // Starts as false, so the check below also fails if the 25 ms timer did not fire during the
    // click.
    bool pollingDuringUpdate = false;
    QTimer::singleShot(25, w, [&] { pollingDuringUpdate = polling->isActive(); });
    // Both boxes start ticked from 0x03; clearing this one removes bit 1 and gives 0x01.
    QTest::mouseClick(w->findChild<QCheckBox*>("EnableHeaterCHK_1"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), (QStringList{"uC read", "uC<-01,30"}));
    QVERIFY(pollingDuringUpdate);
    QVERIFY(polling->isActive());
    // Either box sends both heaters.
    bench.board().clearTrace();
    // The other box is still clear from the click before, so clearing this one gives 0x00.
    QTest::mouseClick(w->findChild<QCheckBox*>("EnableHeaterCHK_0"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), (QStringList{"uC read", "uC<-00,30"}));
}

// When the opening read fails nothing is known about the heaters, so both boxes are clear although
// the board holds 0x03.
void TstBoardHeaters::heaterWindowFailedRead() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(0x03, 0x00);
    Chip().HeaterControl = {0x55, 0x66};
    // This makes two reads fail: the one made while opening and the one made by the click below.
    QVERIFY(bench.board().faults().parse("usb-micro-read#2"));
    auto* w = openByName<board::HeaterFRM>(bench);
    QVERIFY(w);
    QCOMPARE(shows(w, "EnableHeaterCHK_0"), "clear");
    QCOMPARE(shows(w, "EnableHeaterCHK_1"), "clear");
    QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{0x55, 0x66}));
    bench.board().clearTrace();
    // A click ticks the box before the update runs, so the failed read has to bring it back to
    // clear.
    QTest::mouseClick(w->findChild<QCheckBox*>("EnableHeaterCHK_0"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), QStringList{"uC read fail"});
    // The heater was not switched: the box shows it as before.
    QCOMPARE(shows(w, "EnableHeaterCHK_0"), "clear");
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Bit 2 of byte 0 (0x04) tells of the 12V supply and bit 3 (0x08) of the 5V supply.
void TstBoardHeaters::diagnostics_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<int>("byte0");
    QTest::addColumn<QString>("address"); // picked in the main window's list; empty: as found
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QStringList>("labels"); // device type, address, 12V, 5V, medium
    QTest::addColumn<QStringList>("transfers");
    const auto c46 = m(ChipModel::XFC5246);
    const QString usb = QStringLiteral("Communicating via USB");
    QTest::newRow("12V only") << c46 << false << 0x04 << ""
                              << ""
                              << "mnuDiagnostics"
                              << QStringList{"XFC5246 device present.", "Device Address: 0x2E",
                                             "12V supply OK.", "5V supply not available.", usb}
                              << QStringList{"uC read"};
    QTest::newRow("5V only") << c46 << false << 0x08 << ""
                             << ""
                             << "Diags"
                             << QStringList{"XFC5246 device present.", "Device Address: 0x2E",
                                            "12V supply not available.", "5V supply OK.", usb}
                             << QStringList{"uC read"};
    QTest::newRow("both") << c46 << false << 0x0C << ""
                          << ""
                          << "mnuDiagnostics"
                          << QStringList{"XFC5246 device present.", "Device Address: 0x2E", "12V supply OK.",
                                         "5V supply OK.", usb}
                          << QStringList{"uC read"};
    // 0xF3 is 1111 0011: bits 2 and 3 are clear and the rest are set, so neither supply is
    // available.
    QTest::newRow("other bits tell nothing")
        << m(ChipModel::XFC5243) << false << 0xF3 << ""
        << ""
        << "mnuDiagnostics"
        << QStringList{"XFC5243 device present.", "Device Address: 0x2E", "12V supply not available.",
                       "5V supply not available.", usb}
        << QStringList{"uC read"};
    // Over the SMBus the micro is not read, so the supply labels are empty even with 0x0C on the
    // board. The picked address B is shown as hex 0xB.
    QTest::newRow("PC's SMBus, address picked")
        << m(ChipModel::XFC5232) << true << 0x0C << "B"
        << ""
        << "mnuDiagnostics"
        << QStringList{"XFC5232 device present.", "Device Address: 0xB", "", "",
                       "Communicating via system SMBus."}
        << QStringList{};
    // Address 0 is shown like any other address and not taken for a missing one; without a model
    // the type label names no device.
    QTest::newRow("no model, address 0")
        << -1 << false << 0x0C << "0"
        << ""
        << "mnuDiagnostics"
        << QStringList{"Device type", "Device Address: 0x0", "12V supply OK.", "5V supply OK.", usb}
        << QStringList{"uC read"};
    // After a failed read the supply labels are empty rather than "not available", since nothing
    // was learned about the supplies.
    QTest::newRow("failed microcontroller read")
        << c46 << false << 0x0C << ""
        << "usb-micro-read#1"
        << "mnuDiagnostics" << QStringList{"XFC5246 device present.", "Device Address: 0x2E", "", "", usb}
        << QStringList{"uC read fail"};
}

// The window takes its values when it loads, so model, bytes, fault and address are all in place
// before it opens.
void TstBoardHeaters::diagnostics() {
    QFETCH(int, model);
    QFETCH(bool, smbus);
    QFETCH(int, byte0);
    QFETCH(QString, address);
    QFETCH(QString, fault);
    QFETCH(QString, via);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, transfers);
    WindowBench bench(model < 0 ? ChipModel::XFC5231 : static_cast<ChipModel>(model));
    if (smbus)
        bench.useSMBus();
    bench.setModel(modelOf(model));
    bench.board().setMicro(static_cast<uint8_t>(byte0), 0x5A);
    // Marks the copy, so that a copy filled by the read can be told from one left alone.
    Chip().HeaterControl = {0x11, 0x22};
    if (!fault.isEmpty())
        QVERIFY(bench.board().faults().parse(fault));
    if (!address.isEmpty())
        boardtest::pick(bench.main().addressList(), address);
    QTimer* polling = bench.main().commsManager();
    polling->start();
    auto* w = openDiagnostics<board::DiagnosticsFRM>(bench, via);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Board Diagnostics");
    QCOMPARE(QSize(pixelsToTwips(w->width()), pixelsToTwips(w->height())), QSize(4635, 2550));
    const QStringList names{"DeviceTypeLBL", "DeviceAddressLBL", "L12VSupplyLBL", "L5VSupplyLBL",
                            "CommsTypeLBL"};
    QStringList seen;
    for (const QString& n : names)
        seen << shows(w, n);
    QCOMPARE(seen, labels);
    // The trace is not cleared beforehand and polling is on, so the window's own read must be the
    // sole transfer up to here.
    QCOMPARE(events(bench.trace()), transfers);
    // The copy follows a good read only.
    const bool read = transfers == QStringList{"uC read"};
    // The SMBus row, with no transfer, and the row with the failed read both expect the marks
    // still in place.
    QCOMPARE(Chip().HeaterControl, read ? (std::array<uint8_t, 2>{static_cast<uint8_t>(byte0), 0x5A})
                                        : (std::array<uint8_t, 2>{0x11, 0x22}));
    QCOMPARE(w->findChild<QGroupBox*>("Frame1")->title(), "Power Supply");
    QCOMPARE(w->findChild<QGroupBox*>("Frame2")->title(), "Communications");
    QVERIFY(polling->isActive()); // never paused
    QCOMPARE(PollingPause::depth(), 0);
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Opening the window a second time must bring back the one already open without loading it again.
void TstBoardHeaters::diagnosticsOpensOnce() {
    WindowBench bench(ChipModel::XFC5231);
    bench.setModel(ChipModel::XFC5231);
    bench.board().setMicro(0x04, 0);
    auto* w = openDiagnostics<board::DiagnosticsFRM>(bench, "mnuDiagnostics");
    QVERIFY(w);
    // Another address picked while it is open: the label keeps what the load put there.
    boardtest::pick(bench.main().addressList(), "2C");
    // With the board now at 5V alone, a second load would change the supply labels.
    bench.board().setMicro(0x08, 0);
    bench.board().clearTrace();
    QCOMPARE(openDiagnostics<board::DiagnosticsFRM>(bench, "Diags"), w);
    // Gives a load that starts late the time to run before the trace is checked.
    QTest::qWait(30);
    QVERIFY(bench.trace().isEmpty());
    QCOMPARE(shows(w, "DeviceAddressLBL"), "Device Address: 0x2E");
    QCOMPARE(shows(w, "L12VSupplyLBL"), "12V supply OK.");
}

void TstBoardHeaters::diagnosticsToolTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    QTest::newRow("12V") << "L12VSupplyLBL"
                         << "12V Supply status.";
    QTest::newRow("5V") << "L5VSupplyLBL"
                        << "5V Supply status.";
    QTest::newRow("device type") << "DeviceTypeLBL"
                                 << "Device information.";
    QTest::newRow("device address") << "DeviceAddressLBL"
                                    << "Device Address.";
    QTest::newRow("medium") << "CommsTypeLBL"
                            << "How the evaluation software is communicating with the XFC52XX.";
    // An empty tip here demands that the frame has none.
    QTest::newRow("power supply frame") << "Frame1"
                                        << "";
    QTest::newRow("communications frame") << "Frame2"
                                          << "";
}

void TstBoardHeaters::diagnosticsToolTips() {
    QFETCH(QString, control);
    QFETCH(QString, tip);
    WindowBench bench(ChipModel::XFC5246);
    bench.setModel(ChipModel::XFC5246);
    auto* w = openDiagnostics<board::DiagnosticsFRM>(bench, "mnuDiagnostics");
    QVERIFY(w);
    QWidget* c = w->findChild<QWidget*>(control);
    QVERIFY(c);
    QCOMPARE(c->toolTip(), tip);
}

// QTEST_MAIN supplies a main with the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstBoardHeaters)
#include "tst_boardheaters.moc"
