/*
 * Drives the two board configuration windows against a simulated evaluation board and checks what
 * they show together with the exact bus transfers they make. Most tests are table driven: a data
 * slot fills rows, and the slot it belongs to builds a fresh WindowBench, seeds registers and
 * switch bytes, opens the window, acts as a user would and compares the trace. Seeding comes
 * before the opening because the opening itself reads the chip and writes to it, and the trace is
 * cleared after the opening so that only the action's transfers are compared. Expected transfers
 * use the short forms of events(): "read 7D" and "7D<-01" for registers, "4B:=40" for a byte sent
 * to a switch chip. The later tests close the window or add user input while an operation is still
 * waiting, and check that polling and its pause count come back to rest.
 */
#include "app/frmmain.h"
#include "app/routing.h"
#include "board/boarddrawing.h"
#include "board/boardframe.h"
#include "board/switchaccess4546frm.h"
#include "board/switchaccessfrm.h"
#include "bus/chipstate.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"
#include "shell/chipwindow.h"
#include "shell/hostports.h"
#include "shell/pollingpause.h"
#include "shell/startupstate.h"
#include "spy/commsfrm.h"
#include "tests/board/boardbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using board::BoardFrame;
using board::BoardWindow;
using boardtest::events;
using boardtest::openBoard;
using boardtest::pick;
using instruments::Toggle;
using winui::pixelsToTwips;

namespace {

// Compared as a whole with the text of the message boxes a failed USB read brings up, so a change
// of wording in the adapter's box has to be made here too.
const QString UsbBox = QStringLiteral("USB Vendor Request Error, close software?");

// -1 for no model.
std::optional<ChipModel> modelOf(int model) {
    // Any negative number gives an empty optional, which openBoard receives as "no chip
    // identified". boardModel maps the same number to a real chip, because the simulated board has
    // to hold something.
    if (model < 0)
        return std::nullopt;
    // The cast is not range checked: the number has to come from m(), as it does in the tables
    // here.
    return static_cast<ChipModel>(model);
}

// Table columns hold the model as a plain int, so -1 can stand beside the real models and QTest
// needs no knowledge of the enum type.
int m(ChipModel model) {
    return static_cast<int>(model);
}

// The simulated board's chip model for a row (with no model identified, an XFC5231 sits there).
ChipModel boardModel(int model) {
    // Differs from modelOf on purpose: for -1 the window is told nothing while the board still
    // answers as a chip, which is the situation of the "no model" row.
    return model < 0 ? ChipModel::XFC5231 : static_cast<ChipModel>(model);
}

// Applies "78=06" (a register), "4B=80" (a switch chip), "uC=02" (the microcontroller's byte 0)
// to the board before the window opens.
void setUpBoard(WindowBench& bench, const QString& setup) {
    // Items are applied from left to right, so "78=03,7D=01" sets register 0x78 to 0x03 and then
    // 0x7D to 0x01. An empty setup string yields no items and leaves the board as the bench made
    // it.
    for (const QString& item : setup.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // One setup string serves both the board and the window: items with a leading dash are for
        // setUpWindow and would otherwise be parsed here as a register name.
        if (item.startsWith(QLatin1Char('-')))
            continue;
        // Key and value are both hexadecimal, except for the key "uC". The two switch chips are
        // picked out by address; every other key is taken as a register of the monitored chip.
        const QString key = item.section(QLatin1Char('='), 0, 0);
        // toUInt gives 0 for text it cannot parse, and the cast keeps the low eight bits, so
        // values have to be written as one or two hex digits.
        const auto value = static_cast<uint8_t>(item.section(QLatin1Char('='), 1).toUInt(nullptr, 16));
        if (key == QLatin1String("uC"))
            bench.board().setMicro(value, 0);
        else if (key == QLatin1String("4B") || key == QLatin1String("4A"))
            bench.board().setSwitchValue(static_cast<uint8_t>(key.toUInt(nullptr, 16)), value);
        else
            bench.board().setReg(static_cast<uint8_t>(key.toUInt(nullptr, 16)), value);
    }
}

// "-AutoCFG31CHK": clears that check box once the window is open.
void setUpWindow(QWidget* w, const QString& setup) {
    // Runs after the opening, since the check box has to exist. The opening's own switch set-up
    // has therefore already happened with the box still ticked; only later actions see it cleared.
    // mid(1) drops the dash, so "-AutoCFG31CHK" looks up AutoCFG31CHK, which must be a check box
    // of the window.
    for (const QString& item : setup.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (item.startsWith(QLatin1Char('-')))
            w->findChild<QCheckBox*>(item.mid(1))->setChecked(false);
}

// Looks through the whole tree below w by object name and type. With the default type any widget
// matches; a narrower T also demands that the control is of that class.
template <class T = QWidget> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    // qFail is called directly because the QFAIL macro returns without a value, which a function
    // with a result cannot do. It records the failure and carries on, so the caller still receives
    // the null pointer.
    if (!c)
        QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
    return c;
}

// What the user sees of a control: a list's entry, a box's tick, a toggle's state, a label.
QString shows(QWidget* w, const QString& name) {
    // Reads the widget's own state, which works for hidden controls as well: refreshShows compares
    // the text of GPIODirCOMBO in a row where that list is hidden.
    QWidget* c = child(w, name);
    if (auto* list = qobject_cast<QComboBox*>(c))
        return list->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(c))
        return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* toggle = qobject_cast<Toggle*>(c))
        return toggle->value() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text();
    // A widget of none of these kinds gives an empty string, so a row that names one fails its
    // comparison unless it expects empty text.
    return {};
}

// The user's click or choice: "ListName=Entry", or the name of a box or toggle.
void act(QWidget* w, const QString& action) {
    // The equals sign decides the kind of action: "TACHConfigCOMBO=THERM" picks the entry THERM in
    // that list, while "CHKTHERMOP_1" is clicked.
    if (action.contains(QLatin1Char('='))) {
        pick(child<QComboBox>(w, action.section(QLatin1Char('='), 0, 0)),
             action.section(QLatin1Char('='), 1));
        return;
    }
    // A click reverses the present state, so the result depends on the setup: with 7C=04 a click
    // on CHKTHERMOP_1 sets a bit, with 7C=44 it clears that bit. The mouse events are delivered
    // synchronously, so the call comes back after the handler has run.
    QTest::mouseClick(child(w, action), Qt::LeftButton);
}

// The register access control's pending request, as the polling timer serves it.
class PendingWrite : public RegisterRequestSource {
public:
    // Raised by the test to ask for one transfer and lowered through SetFlag by whoever serves it.
    // The test waits for it to fall to know that the polled write has been made.
    bool flag = false;
    bool Flag() const override { return flag; }
    void SetFlag(bool f) override { flag = f; }
    // False makes the request a write, which is why the value setter further down can ignore what
    // it is given.
    bool ExecuteRead() const override { return false; }
    int CommunicationsType() const override { return D8_AP8_DA8; }
    // Device 2E, register 40 and value 55 together produce the trace line "smbus-write 2E 40 55
    // ok". Register 0x40 is none of the registers the pin 9 list touches, so the polled write
    // cannot be mistaken for the window's own.
    float DeviceAddress() const override { return 0x2E; }
    float AddressPointer() const override { return 0x40; }
    float RWValue() const override { return 0x55; }
    void SetRWValue(float) override {}
    void StopAutomaticReading() override {}
};

// The trace as events() gives it, with the switch chips' reads as "4B?".
QStringList eventsWithSwitchReads(const QStringList& trace) {
    // Works line by line and keeps the order, so switch reads stay in their place among the
    // register transfers. The tests that use events() alone list no switch reads, although a sent
    // byte is read back.
    QStringList out;
    for (const QString& line : trace) {
        // The first word of a trace line is the kind of transfer and the second the address, so a
        // switch read of chip 4B becomes "4B?". The value read is dropped: the order tests care
        // about when the chip is read, not what it holds.
        const QStringList p = line.split(QLatin1Char(' '));
        if (p.size() >= 5 && p[0].endsWith(QLatin1String("switch-read")))
            out << p[1] + QLatin1Char('?');
        else
            out << events({line});
    }
    return out;
}

} // namespace

// Has no fields and no init or cleanup slots: each test builds its own bench, and for a
// table-driven test each row does. QTest finds the slots through the meta-object and pairs each
// data slot with its test by name, so the two have to be renamed together.
class TstSwitchAccess : public QObject {
    Q_OBJECT
private slots:
    void opensByModel_data();
    void opensByModel();
    void showingAgainReadsNothing();
    void openingSetsSwitchesByRules();
    void secondWindowLoadWritesNoPin10Bit();
    void refreshReadsInOrder_data();
    void refreshReadsInOrder();
    void controlTexts_data();
    void controlTexts();
    void drawingCaptions_data();
    void drawingCaptions();
    void refreshShows_data();
    void refreshShows();
    void userChanges_data();
    void userChanges();
    void displayFollowsPin9();
    void togglesSendTheirByte_data();
    void togglesSendTheirByte();
    void cancelledReadInRefresh();
    void cancelledSwitchReadLeavesToggles();
    void cancelledReadInHandler_data();
    void cancelledReadInHandler();
    void unreadSwitchChipIsNeverSent_data();
    void unreadSwitchChipIsNeverSent();
    void failedMicroReadLeavesHeaters();
    void stuckSwitchShowsWhatItHolds();
    void cancelledReadBackEndsRetries();
    void pcSMBusLeavesTheBoardAlone();
    void closedDuringRefresh();
    void closedDuringAnOperation_data();
    void closedDuringAnOperation();
    void closedAtAStepOfAnOperation_data();
    void closedAtAStepOfAnOperation();
    void refreshClickDuringRefreshRunsAfterIt();
    void changesDuringAWaitRunAfterIt();
    void toggleDuringAWaitReachesTheSwitch_data();
    void toggleDuringAWaitReachesTheSwitch();
    void noPolledWriteBetweenReadAndWrite();
    void drawingsPlaceTogglesOnLines_data();
    void drawingsPlaceTogglesOnLines();
};

// Fixes which window and which drawing belong to a chip. XFC5245 and XFC5246 get the second
// window, the others the first; XFC5231, XFC5243 and XFC5245 show Frame31, the rest Frame32. The
// "via" column is either the menu action or "Switch" for the key.
void TstSwitchAccess::opensByModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("via");
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("clientTwips");
    // Sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 7140 by 5565 means
    // 476 by 371 pixels and 7710 by 6645 means 514 by 443.
    const QSize first(7140, 5565);
    const QSize second(7710, 6645);
    const QString menu = QStringLiteral("mnuSwitchProgram");
    QTest::newRow("XFC5243") << m(ChipModel::XFC5243) << menu << false << "SwitchAccessFRM"
                             << "Frame31"
                             << "Label1_14"
                             << "XFC5243" << first;
    QTest::newRow("XFC5231 by key") << m(ChipModel::XFC5231) << "Switch" << false << "SwitchAccessFRM"
                                    << "Frame31"
                                    << "Label1_14"
                                    << "XFC5231" << first;
    QTest::newRow("XFC5232") << m(ChipModel::XFC5232) << menu << false << "SwitchAccessFRM"
                             << "Frame32"
                             << "Label1_36"
                             << "XFC5232" << first;
    QTest::newRow("XFC5244") << m(ChipModel::XFC5244) << menu << false << "SwitchAccessFRM"
                             << "Frame32"
                             << "Label1_36"
                             << "XFC5244" << first;
    // The board holds an XFC5231 in this row, yet the label reads XFC5232 and the second drawing
    // shows. The window therefore follows the identified model, with a default when there is none,
    // and not the chip on the board.
    QTest::newRow("no model") << -1 << menu << false << "SwitchAccessFRM"
                              << "Frame32"
                              << "Label1_36"
                              << "XFC5232" << first;
    QTest::newRow("XFC5245") << m(ChipModel::XFC5245) << menu << false << "SwitchAccess4546FRM"
                             << "Frame31"
                             << "Label1_14"
                             << "XFC5245" << second;
    QTest::newRow("XFC5246 by key") << m(ChipModel::XFC5246) << "Switch" << false << "SwitchAccess4546FRM"
                                    << "Frame32"
                                    << "Label1_36"
                                    << "XFC5246" << second;
    // On the PC's SMBus the window, drawing, label and size are the same as over USB; what differs
    // there is the access to the switch chips and the microcontroller, which
    // pcSMBusLeavesTheBoardAlone covers.
    QTest::newRow("XFC5231 on the PC's SMBus") << m(ChipModel::XFC5231) << menu << true << "SwitchAccessFRM"
                                               << "Frame31"
                                               << "Label1_14"
                                               << "XFC5231" << first;
    QTest::newRow("XFC5246 on the PC's SMBus")
        << m(ChipModel::XFC5246) << menu << true << "SwitchAccess4546FRM"
        << "Frame32"
        << "Label1_36"
        << "XFC5246" << second;
}

// Opens the window once by the row's route and checks the frame around it, its size, the drawing
// in front and the state of polling afterwards.
void TstSwitchAccess::opensByModel() {
    QFETCH(int, model);
    QFETCH(QString, via);
    QFETCH(bool, smbus);
    QFETCH(QString, window);
    QFETCH(QString, shown);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QSize, clientTwips);
    WindowBench bench(boardModel(model));
    if (smbus)
        bench.useSMBus();
    QTimer* polling = bench.main().commsManager();
    QVERIFY(!polling->isActive()); // as after Skip
    BoardWindow* w = openBoard(bench, modelOf(model), via);
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), "Eval board configuration");
    // The window has to sit inside an MDI subwindow: the tests that close it do so through
    // parentWidget(), which is this subwindow.
    QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QCOMPARE(QSize(pixelsToTwips(w->width()), pixelsToTwips(w->height())), clientTwips);
    // Both drawings exist in every window and lie on the same rectangle, so it is not enough that
    // the right one is visible; the other has to be out of sight.
    const QString hidden = shown == "Frame31" ? "Frame32" : "Frame31";
    QVERIFY(child(w, shown)->isVisible());
    QVERIFY(!child(w, hidden)->isVisible());
    QCOMPARE(shows(w, label), text);
    // The polling timer runs afterwards, at the interval it held.
    QVERIFY(polling->isActive());
    // Pausing for the load must not disturb the timer's period, and it starts here from a stopped
    // timer.
    QCOMPARE(polling->interval(), 1000);
    // A depth of zero means that every pause begun during the load was also ended; one left over
    // would keep polling off for whatever comes next.
    QCOMPARE(PollingPause::depth(), 0);
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Asking for a window that is already open must bring back the same object without a new load.
// Only after a close does opening read the chip again.
void TstSwitchAccess::showingAgainReadsNothing() {
    WindowBench bench(ChipModel::XFC5232);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5232);
    QVERIFY(w);
    bench.board().clearTrace();
    QCOMPARE(bench.openByMenu("mnuSwitchProgram", "SwitchAccessFRM"), w);
    // Keeps the event loop turning for a moment, so a load that was merely queued would still show
    // up in the trace before it is checked.
    QTest::qWait(50);
    QVERIFY(bench.trace().isEmpty());
    // Closed and opened again, it loads afresh.
    w->parentWidget()->close();
    // Closing deletes the window from the event loop, not on the spot, so the test has to wait
    // until it is no longer listed as loaded.
    QTRY_VERIFY(!bench.loaded("SwitchAccessFRM"));
    QVERIFY(bench.trace().isEmpty()); // closing writes nothing
    QVERIFY(openBoard(bench, ChipModel::XFC5232));
    QVERIFY(events(bench.trace()).contains("read 7D"));
}

// Traces the automatic set-up for pin 9 on TACH 4. Switch item n is bit n-1 of its byte, so items
// 3 and 8 of U3 are 0x84, and items 1 and 4 of U4 are 0x09.
void TstSwitchAccess::openingSetsSwitchesByRules() {
    WindowBench bench(ChipModel::XFC5232);
    bench.board().setSwitchValue(0x4B, 0x18);
    bench.board().setSwitchValue(0x4A, 0x00);
    // The load writes registers, so all 256 are kept for a comparison afterwards: each write-back
    // has to put in exactly what was there.
    std::array<uint8_t, 256> before{};
    for (int r = 0; r < 256; ++r)
        before[static_cast<size_t>(r)] = bench.board().reg(static_cast<uint8_t>(r));
    BoardWindow* w = openBoard(bench, ChipModel::XFC5232);
    QVERIFY(w);
    // 0x18 is kept because the rules do not govern items 4 and 5: 0x18 with 0x84 added is 0x9C. A
    // result of 0x84 would mean the set-up had overwritten switches that are not its own.
    QCOMPARE(bench.board().switchValue(0x4B), 0x9C);
    QCOMPARE(bench.board().switchValue(0x4A), 0x09);
    // The toggles have to agree with the chips, since the next byte sent has to start from what
    // the chip holds.
    QCOMPARE(w->frame32()->u3().byte(), 0x9C);
    QCOMPARE(w->frame32()->u4().byte(), 0x09);
    for (int r = 0; r < 256; ++r)
        QCOMPARE(bench.board().reg(static_cast<uint8_t>(r)), before[static_cast<size_t>(r)]);
    // Every list wrote its register back once, with nothing changed.
    const QStringList e = events(bench.trace());
    // The nine are 0x78 twice, 0x7D, 0x6F, 0x7C twice, and 0x60, 0x5F and 0x61 once each. Switch
    // sends use ":=" and so do not count here.
    QCOMPARE(e.filter("<-").size(), 9);
}

// In the first window loading the pin 10 list writes 0x78 back; in the second it must not, at the
// opening or in Refresh. Only a user's own choice writes it, as a row of userChanges shows.
void TstSwitchAccess::secondWindowLoadWritesNoPin10Bit() {
    WindowBench bench(ChipModel::XFC5246);
    bench.board().setSwitchValue(0x4B, 0x80);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5246);
    QVERIFY(w);
    QVERIFY(!events(bench.trace()).contains("78<-00"));
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    QVERIFY(!events(bench.trace()).contains("78<-00"));
    // Shows that Refresh really ran its lists, so the lack of a write to 0x78 above is not just
    // the lack of a Refresh.
    QVERIFY(events(bench.trace()).contains("7D<-00"));
    // With pin 14 on TACH 4 the rules of this window want item 8 of U3, which was already on. Item
    // 3, which the first window's second drawing adds, stays off.
    QCOMPARE(bench.board().switchValue(0x4B), 0x80);
}

// Each row lists a whole Refresh, transfer by transfer. "read 7D", "read 7D", "7D<-01" is one
// list: the first read picks the entry, then the handler reads again and writes the byte back. For
// 0x78 one read picks two entries and two handlers follow, which makes three reads and two writes.
void TstSwitchAccess::refreshReadsInOrder_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("transfers");
    // The microcontroller, the switch chips (the pin-function rules keep every switch they do not
    // set), then each list's register read just before the list is set, its handler reading and
    // writing it back at once; the switch chips once more at the end. One read of 0x78 serves two
    // lists; 0x7C is read once for each GPIO list.
    QTest::newRow("XFC5231: THERM directions in the Trange registers")
        << m(ChipModel::XFC5231) << "78=03,7D=01,6F=01,7C=0C,60=08,5F=00,61=08"
        << QStringList{"uC read", "4B?",     "4A?",     "read 78", "read 78", "78<-03",  "read 78", "78<-03",
                       "read 7D", "read 7D", "7D<-01",  "read 6F", "read 6F", "6F<-01",  "read 7C", "read 7C",
                       "7C<-0C",  "read 7C", "read 7C", "7C<-0C",  "read 60", "read 60", "60<-08",  "read 5F",
                       "read 5F", "5F<-00",  "read 61", "read 61", "61<-08",  "4B?",     "4A?"};
    // Here the three THERM direction lists live in 0x7C along with the two GPIO lists, so the same
    // group of three transfers appears five times. Each write carries 0xE0 unchanged, so no
    // handler may clear the bits of another list.
    QTest::newRow("XFC5243: THERM directions in 0x7C")
        << m(ChipModel::XFC5243) << "7C=E0"
        << QStringList{"uC read", "4B?",     "4A?",     "read 78", "read 78", "78<-00",  "read 78", "78<-00",
                       "read 7D", "read 7D", "7D<-00",  "read 6F", "read 6F", "6F<-00",  "read 7C", "read 7C",
                       "7C<-E0",  "read 7C", "read 7C", "7C<-E0",  "read 7C", "read 7C", "7C<-E0",  "read 7C",
                       "read 7C", "7C<-E0",  "read 7C", "read 7C", "7C<-E0",  "4B?",     "4A?"};
    // The second window: no write-back of 0x78 while it loads, and the THERM output and timer
    // boxes read 0x7C three times and 0x78 once more.
    QTest::newRow("XFC5246") << m(ChipModel::XFC5246) << "7D=02"
                             << QStringList{"uC read", "4B?",     "4A?",     "read 78", "read 7D", "read 7D",
                                            "7D<-02",  "read 6F", "read 6F", "6F<-00",  "read 7C", "read 7C",
                                            "7C<-00",  "read 7C", "read 7C", "7C<-00",  "read 60", "read 60",
                                            "60<-00",  "read 5F", "read 5F", "5F<-00",  "read 61", "read 61",
                                            "61<-00",  "read 7C", "read 7C", "read 7C", "read 78", "4B?",
                                            "4A?"};
}

// Compares complete sequences, so an added, dropped or reordered transfer anywhere in Refresh
// makes a row fail.
void TstSwitchAccess::refreshReadsInOrder() {
    QFETCH(int, model);
    QFETCH(QString, setup);
    QFETCH(QStringList, transfers);
    WindowBench bench(boardModel(model));
    // Has to come before the opening: the switch set-up and the lists' first state are worked out
    // from these registers.
    setUpBoard(bench, setup);
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    // Without the automatic set-up the switch chips are only read.
    for (const char* box : {"AutoCFG31CHK", "AutoCFG32CHK"})
        child<QCheckBox>(w, box)->setChecked(false);
    // The opening made the same kind of transfers, including switch sends from the automatic
    // set-up, so they are dropped before Refresh is recorded.
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    // The expected list ends with two switch reads, so the comparison must not be made until the
    // window has finished.
    QVERIFY(boardtest::waitIdle(w));
    QCOMPARE(eventsWithSwitchReads(bench.trace()), transfers);
    QVERIFY(bench.main().commsManager()->isActive());
}

// Texts are compared exactly, and most rows run for both windows because the two share these
// controls. Rows outside the loop cover the texts in which the windows differ.
void TstSwitchAccess::controlTexts_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("what"); // "tip", "caption" or "entries"
    QTest::addColumn<QStringList>("expected");
    const auto c31 = m(ChipModel::XFC5231);
    const auto c46 = m(ChipModel::XFC5246);
    for (const int model : {c31, c46}) {
        const QByteArray window = model == c31 ? "first window: " : "second window: ";
        // Puts the window's name in front of the row's, since the same names occur in both passes
        // of the loop. newRow copies its tag, so the temporary byte array need not outlive the
        // call.
        const auto row = [&](const char* name, const char* control, const char* what, const QStringList& e) {
            QTest::newRow((window + name).constData()) << model << control << what << e;
        };
        row("pin 15 tip", "PWM1_XTOCfgCOMBO", "tip", {"Program pin 15"});
        row("pin 9 tip", "TACHConfigCOMBO", "tip", {"Program pin 9"});
        row("THERM enable tip", "THERM_5VCOMBO", "tip", {"Enable/Disable THERM"});
        // "No tip" is a list holding one empty string, not an empty list, because the test always
        // adds the tool tip it finds, even an empty one.
        row("GPIO direction has no tip", "GPIODirCOMBO", "tip", {""});
        row("GPIO polarity tip", "GPIOPolCOMBO", "tip", {"Set GPIO Polarity"});
        row("pin 5 tip", "ConfigPWM2COMBO", "tip", {"Configure Pin 5"});
        row("local THERM direction tip", "THERMDirection_0", "tip", {"Local temp therm direction."});
        row("remote 1 THERM direction tip", "THERMDirection_1", "tip", {"Remote 1 temp therm direction."});
        row("remote 2 THERM direction tip", "THERMDirection_2", "tip", {"Remote 2 temp therm direction."});
        row("Q1 heater tip, first drawing", "Q131", "tip", {"Enable eval board heaters for Q1"});
        row("Q2 heater tip, first drawing", "Q231", "tip", {"Enable eval board heaters for Q2"});
        row("Q1 heater, second drawing: none", "Q132", "tip", {""});
        row("Q2 heater, second drawing: none", "Q232", "tip", {""});
        row("refresh tip", "RefreshCMD", "tip",
            {"Read settings from the eval board to set up this window again."});
        // The tip ends with a full stop and the caption of the same box does not; the two texts
        // are not interchangeable in an exact comparison.
        row("automatic set-up tip, first drawing", "AutoCFG31CHK", "tip",
            {"Automatically configure switches when dropdown list changes."});
        row("automatic set-up, second drawing: no tip", "AutoCFG32CHK", "tip", {""});
        for (const char* box : {"AutoCFG31CHK", "AutoCFG32CHK"})
            row(box, box, "caption", {"Automatically configure switches when dropdown list changes"});
        // Captions of a frame are given from the top down, in the order the test sorts them, and
        // not in the order the labels were created.
        row("THERM direction captions", "THERMDirFrame", "caption", {"IntTemp", "Ext 1 Temp", "Ext 2 Temp"});
        row("THERM direction entries", "THERMDirection_1", "entries",
            {"THERM is input only", "THERM is bi-directional"});
    }
    // The entries stand in index order, so swapping them would fail as well as renaming them.
    QTest::newRow("first window: THERM enable entries")
        << c31 << "THERM_5VCOMBO"
        << "entries" << QStringList{"THERM is Disabled", "THERM is Enabled"};
    QTest::newRow("second window: THERM enable entries")
        << c46 << "THERM_5VCOMBO"
        << "entries" << QStringList{"THERM Disabled, 2.5V Enabled", "THERM Enabled, 2.5V Disabled"};
    QTest::newRow("second window: THERM output captions")
        << c46 << "THERMOPtionPanel"
        << "caption"
        << QStringList{"THERM Output Enable R1", "THERM Output Enable L", "THERM Output Enable R2",
                       "THERM Timer Enable"};
    QTest::newRow("second window: THERM enable box") << c46 << "CHKTHERMEnable"
                                                     << "caption" << QStringList{"THERM Enable"};
    for (const char* box : {"CHKTHERMOP_0", "CHKTHERMOP_1", "CHKTHERMOP_2", "CHKTHERMTimer"})
        QTest::newRow((QByteArray("second window: no tip on ") + box).constData())
            << c46 << box << "tip" << QStringList{""};
}

// Gathers the row's texts into one list in three ways: the tool tip of any widget, all entries of
// a list, or captions. A caption row may name a check box, which gives its own text, or a
// container, which gives the texts inside it.
void TstSwitchAccess::controlTexts() {
    QFETCH(int, model);
    QFETCH(QString, control);
    QFETCH(QString, what);
    QFETCH(QStringList, expected);
    WindowBench bench(boardModel(model));
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    QWidget* c = child(w, control);
    QVERIFY(c);
    QStringList seen;
    if (what == "tip") {
        seen << c->toolTip();
    } else if (what == "entries") {
        // Rows of kind "entries" have to name a combo box, since the cast result is used directly.
        auto* list = qobject_cast<QComboBox*>(c);
        for (int i = 0; i < list->count(); ++i)
            seen << list->itemText(i);
    } else if (auto* box = qobject_cast<QCheckBox*>(c)) {
        seen << box->text();
    } else {
        // The captions inside a frame or panel, from the top down.
        QList<QWidget*> parts;
        // Collects labels and check boxes at any depth; other children, such as the lists beside
        // the captions, are left out.
        for (QWidget* part : c->findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(part) || qobject_cast<QCheckBox*>(part))
                parts << part;
        // findChildren does not promise the order on screen, so the parts are sorted by height.
        // y() counts from each part's own parent, which makes the order meaningful for parts that
        // share one.
        std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (QWidget* part : parts)
            seen << (qobject_cast<QLabel*>(part) ? qobject_cast<QLabel*>(part)->text()
                                                 : qobject_cast<QCheckBox*>(part)->text());
    }
    QCOMPARE(seen, expected);
}

// The first three pin texts have fixed places: the test takes them by index as the labels of the
// pin 15, pin 9 and pin 5 lists. On the second pin-out the same three lists carry the labels Pin
// 24, Pin 14 and Pin 10.
void TstSwitchAccess::drawingCaptions_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("pins"); // beside the pin 15, pin 9 and pin 5 lists, then the others
    QTest::addColumn<QStringList>("boxes");
    const QStringList diodes{"D1+", "D1-", "D2+", "D2-"};
    // The space at the end of the third caption belongs to the text on the drawing and is needed
    // for the comparison to match.
    const QStringList firstBoxes{"To TACH 4 Circuit", "To THERM Circuit", "Disable PWM 2 fan drive circuit. ",
                                 "Enable SMBALERT circuit for pin 10"};
    const QStringList lowFrequency{"PWM1, low freq fan connect", "PWM2, low freq fan connect",
                                   "PWM3, low freq fan connect"};
    // The dummy supply is only on the second pin-out, in both windows, while the low frequency fan
    // boxes are only in the second window. The rows add these lists together accordingly.
    const QStringList dummy{"5V Dummy Supply"};
    const auto c31 = m(ChipModel::XFC5231);
    const auto c46 = m(ChipModel::XFC5246);
    QTest::newRow("first window, first pin-out")
        << c31 << "Frame31" << QStringList{"Pin 15", "Pin 9", "Pin 5", "PWM2/SMBALERT"} + diodes
        << firstBoxes;
    QTest::newRow("first window, second pin-out")
        << c31 << "Frame32" << QStringList{"Pin 24", "Pin 14", "Pin 10", "5V"} + diodes << firstBoxes + dummy;
    QTest::newRow("second window, first pin-out")
        << c46 << "Frame31"
        << QStringList{"Pin 15", "Pin 9", "Pin 5", "PWM2/SMBALERT", "PWM 1", "PWM 3"} + diodes
        << firstBoxes + lowFrequency;
    QTest::newRow("second window, second pin-out")
        << c46 << "Frame32"
        << QStringList{"Pin 24", "Pin 14", "Pin 10", "2.5V/THERM", "PWM 1", "PWM 3"} + diodes
        << firstBoxes + lowFrequency + dummy;
}

// Sorts the drawing's labels into circuit boxes and pin texts by their frame shape, checks both
// sets for completeness, and then checks where three of the pin labels stand.
void TstSwitchAccess::drawingCaptions() {
    QFETCH(int, model);
    QFETCH(QString, frame);
    QFETCH(QStringList, pins);
    QFETCH(QStringList, boxes);
    WindowBench bench(boardModel(model));
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    // The drawing under test need not be the one in front: two rows open XFC5231 or XFC5246 and
    // look at the other frame, which is built and placed all the same.
    auto* f = child<BoardFrame>(w, frame);
    QStringList pinTexts;
    QStringList boxTexts;
    QMap<QString, QLabel*> byText;
    for (QLabel* l : f->findChildren<QLabel*>()) {
        // The model label shares the "Label1_" prefix but shows the chip's name, so it is taken
        // out by identity. Labels with other names are not part of the drawing's captions.
        if (!l->objectName().startsWith("Label1_") || l == f->modelLabel())
            continue;
        // Keyed by caption, so a pin label can be found again by its text. If two labels had the
        // same text, the later one would replace the earlier.
        byText[l->text()] = l;
        // A circuit box is a framed rectangle filled in the tool-tip colour.
        if (l->frameShape() == QFrame::Box) {
            boxTexts << l->text();
            QVERIFY(l->autoFillBackground());
            QCOMPARE(l->palette().color(l->backgroundRole()), l->palette().color(QPalette::ToolTipBase));
        } else {
            pinTexts << l->text();
        }
    }
    // A sorted copy is compared so that the order in which the labels are found does not matter;
    // pins itself must stay unsorted, because its first three entries are used by index below.
    QStringList sortedPins = pins;
    sortedPins.sort();
    pinTexts.sort();
    QCOMPARE(pinTexts, sortedPins);
    QStringList sortedBoxes = boxes;
    sortedBoxes.sort();
    boxTexts.sort();
    QCOMPARE(boxTexts, sortedBoxes);
    // The pin labels of the three pin lists: left of the pin 15 and pin 9 lists on their rows,
    // above the pin 5 list.
    const auto place = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint()), c->size()); };
    // Lists and labels need not have the same parent, so place() maps each into window coordinates
    // before any two rectangles are compared.
    const QRect pwm1 = place(child(w, "PWM1_XTOCfgCOMBO"));
    const QRect tach = place(child(w, "TACHConfigCOMBO"));
    const QRect pwm2 = place(child(w, "ConfigPWM2COMBO"));
    // The comparison of the pin texts has passed by now, so these lookups find a label and do not
    // return null.
    const QRect p15 = place(byText.value(pins[0]));
    const QRect p9 = place(byText.value(pins[1]));
    const QRect p5 = place(byText.value(pins[2]));
    // Being on the same row means that the list's middle height falls inside the label's height,
    // so labels and lists of different heights still count as aligned.
    QVERIFY(p15.right() < pwm1.left() && p15.top() < pwm1.center().y() && p15.bottom() > pwm1.center().y());
    QVERIFY(p9.right() < tach.left() && p9.top() < tach.center().y() && p9.bottom() > tach.center().y());
    // QRect::bottom() is the last row inside the rectangle, so label and list may share one pixel
    // row at most. The two remaining conditions ask for an overlap from left to right, not for
    // equal centres.
    QVERIFY(p5.bottom() <= pwm2.top() && p5.left() < pwm2.right() && p5.right() > pwm2.left());
}

// Each row seeds registers and states what the load makes of them. The two low bits of 0x7D choose
// the pin function: 0 is TACH 4, 1 is THERM, 2 is SMBusALERT and 3 is GPIO.
void TstSwitchAccess::refreshShows_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("shown"); // "Control=what it shows"
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    const QString in = QStringLiteral("THERM is input only");
    const QString bi = QStringLiteral("THERM is bi-directional");
    // For XFC5243 bit 0x40 of 0x7C alone makes the local direction bi-directional. The models of
    // the next two rows take the same setting from bit 0x08 of 0x60, 0x5F and 0x61, for list 0, 1
    // and 2 in that order.
    QTest::newRow("XFC5243 THERM directions in 0x7C")
        << m(ChipModel::XFC5243) << "7C=40"
        << QStringList{"THERMDirection_0=" + bi, "THERMDirection_1=" + in, "THERMDirection_2=" + in}
        << QStringList{} << QStringList{};
    QTest::newRow("XFC5232 THERM directions in the Trange registers")
        << m(ChipModel::XFC5232) << "60=08,5F=00,61=08"
        << QStringList{"THERMDirection_0=" + bi, "THERMDirection_1=" + in, "THERMDirection_2=" + bi}
        << QStringList{} << QStringList{};
    QTest::newRow("XFC5244 reads the Trange registers too")
        << m(ChipModel::XFC5244) << "5F=08" << QStringList{"THERMDirection_1=" + bi, "THERMDirection_0=" + in}
        << QStringList{"Frame32"} << QStringList{"Frame31"};
    // 0x03 holds two settings: bit 0x01 turns pin 5 into SMBusALERT and bit 0x02 enables THERM.
    // With 7D=01 selecting THERM for pin 9, the direction frame appears as well.
    QTest::newRow("0x78 = 0x03, one read for two lists")
        << m(ChipModel::XFC5231) << "78=03,7D=01"
        << QStringList{"ConfigPWM2COMBO=SMBusALERT", "THERM_5VCOMBO=THERM is Enabled"}
        << QStringList{"THERM_5VCOMBO", "THERMDirFrame", "Line26", "Line9_5"}
        << QStringList{"GPIODirCOMBO", "GPIOPolCOMBO", "Line9_4"};
    // The low two bits of 0xFE are 2, hence SMBusALERT; the six bits above them must not influence
    // the choice.
    QTest::newRow("0x7D = 0xFE") << m(ChipModel::XFC5231) << "7D=FE"
                                 << QStringList{"TACHConfigCOMBO=SMBusALERT"} << QStringList{}
                                 << QStringList{"THERM_5VCOMBO", "GPIODirCOMBO", "Line9_5"};
    // Bit 0x04 of 0x7C selects output, and the list takes that on although pin 9 is a tachometer
    // input. It must stay hidden all the same, with the polarity list, until pin 9 is set to GPIO.
    QTest::newRow("TACH 4 with the GPIO direction bit set")
        << m(ChipModel::XFC5231) << "7C=04"
        << QStringList{"TACHConfigCOMBO=TACH 4", "GPIODirCOMBO=GPIO is output"} << QStringList{}
        << QStringList{"GPIODirCOMBO",  "GPIOPolCOMBO", "THERM_5VCOMBO",
                       "THERMDirFrame", "Line9_4",      "Line9_5"};
    // 0x0C is 0x04 for output plus 0x08 for high. The polarity list only appears for an output, so
    // both bits are needed to see its text in use.
    QTest::newRow("GPIO output") << m(ChipModel::XFC5232) << "7D=03,7C=0C"
                                 << QStringList{"GPIODirCOMBO=GPIO is output", "GPIOPolCOMBO=GPIO is high"}
                                 << QStringList{"GPIODirCOMBO", "GPIOPolCOMBO", "Line9_1", "Line9_2",
                                                "Line9_3"}
                                 << QStringList{"THERM_5VCOMBO"};
    // The same bit 0x40 of 0x7C that drives THERMDirection_0 on XFC5243 belongs to CHKTHERMOP_1
    // here, so the local channel has another index in this window. Bit 0x02 of 0x78, THERM enable
    // in the first window, is the timer box here.
    QTest::newRow("XFC5245 THERM output of the local channel")
        << m(ChipModel::XFC5245) << "7C=40,78=02"
        << QStringList{"CHKTHERMOP_0=clear", "CHKTHERMOP_1=ticked", "CHKTHERMOP_2=clear",
                       "CHKTHERMTimer=ticked"}
        << QStringList{"THERMOPtionPanel"} << QStringList{"THERMDirFrame", "THERM_5VCOMBO", "AutoCFG31CHK"};
    QTest::newRow("XFC5246 pin 14 THERM")
        << m(ChipModel::XFC5246) << "7D=01,7C=04" << QStringList{"TACHConfigCOMBO=THERM"}
        << QStringList{"Line9_2", "Line9_5"} << QStringList{"GPIODirCOMBO", "GPIOPolCOMBO",  "Line9_1",
                                                            "Line9_3",      "THERMDirFrame", "THERM_5VCOMBO"};
    // In 0x0E bit 0x01 is clear and bit 0x02 is set, so Q1 is off and Q2 on. Both drawings have
    // their own pair of toggles and have to agree; the higher bits change nothing shown.
    QTest::newRow("heaters from the microcontroller")
        << m(ChipModel::XFC5231) << "uC=0E" << QStringList{"Q131=off", "Q231=on", "Q132=off", "Q232=on"}
        << QStringList{} << QStringList{};
}

// There is no click on Refresh: the opening performs the same load, and the board is seeded before
// it.
void TstSwitchAccess::refreshShows() {
    QFETCH(int, model);
    QFETCH(QString, setup);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    WindowBench bench(boardModel(model));
    setUpBoard(bench, setup);
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    // Both sides carry the control's name, so a failing comparison says which control was wrong
    // and not only which text.
    for (const QString& s : shown)
        QCOMPARE(s.section('=', 0, 0) + "=" + shows(w, s.section('=', 0, 0)), s);
    // Shown or hidden by the window, whichever drawing is in front.
    for (const QString& name : visible)
        QVERIFY2(!child(w, name)->isHidden(), qPrintable(name));
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() is also false
    // when a parent is hidden. A control in the drawing behind could not be told apart with
    // isVisible().
    for (const QString& name : hidden)
        QVERIFY2(child(w, name)->isHidden(), qPrintable(name));
}

// Every change is a read, a write with only the control's own bits altered, and then, where the
// automatic set-up applies, the two switch bytes. The seeds put neighbouring bits in place to show
// that they survive.
void TstSwitchAccess::userChanges_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<QStringList>("visible");
    const auto c31 = m(ChipModel::XFC5231);
    const auto c32 = m(ChipModel::XFC5232);
    const auto c46 = m(ChipModel::XFC5246);
    // 0x06 becomes 0x07: only bit 0x01 belongs to this list. U3 goes to 0x87, which is the 0x84 of
    // the second drawing with TACH 4 plus items 1 and 2 (0x03).
    QTest::newRow("XFC5232 pin 10 to SMBusALERT")
        << c32 << "78=06"
        << "ConfigPWM2COMBO=SMBusALERT" << QStringList{"read 78", "78<-07", "4B:=87", "4A:=09"}
        << QStringList{};
    // The low two bits go from 1 to 3 while 0xF0 is kept, giving 0xF3. In U3 item 7 (0x40) takes
    // over from item 8 (0x80), and item 3 (0x04) stays on, hence 0x44.
    QTest::newRow("XFC5232 pin 14 to GPIO")
        << c32 << "7D=F1"
        << "TACHConfigCOMBO=GPIO" << QStringList{"read 7D", "7D<-F3", "4B:=44", "4A:=09"}
        << QStringList{"GPIODirCOMBO", "Line9_1"};
    // The switch goes from item 8 to item 7: 0x80 has to be cleared as 0x40 is set, so the two are
    // not on together.
    QTest::newRow("XFC5231 pin 9 to THERM")
        << c31 << "4B=80"
        << "TACHConfigCOMBO=THERM" << QStringList{"read 7D", "7D<-01", "4B:=40", "4A:=09"}
        << QStringList{"THERM_5VCOMBO", "Line9_5"};
    QTest::newRow("XFC5231 pin 9 to TACH 4")
        << c31 << "7D=F1"
        << "TACHConfigCOMBO=TACH 4" << QStringList{"read 7D", "7D<-F0", "4B:=80", "4A:=09"} << QStringList{};
    QTest::newRow("XFC5231 box cleared: no switch")
        << c31 << "4B=80,-AutoCFG31CHK"
        << "TACHConfigCOMBO=THERM" << QStringList{"read 7D", "7D<-01"} << QStringList{};
    // AutoCFG32CHK is still ticked in this row, but it belongs to the drawing behind. Only the box
    // of the drawing in front decides whether switches are sent.
    QTest::newRow("XFC5231 the other drawing's box does not count")
        << c31 << "-AutoCFG31CHK"
        << "ConfigPWM2COMBO=SMBusALERT" << QStringList{"read 78", "78<-01"} << QStringList{};
    // PWM 2 is already shown here. Picking it again must still read, write and send, so the
    // handler cannot depend on the entry having changed.
    QTest::newRow("XFC5231 the same entry still writes")
        << c31 << ""
        << "ConfigPWM2COMBO=PWM 2" << QStringList{"read 78", "78<-00", "4B:=80", "4A:=09"} << QStringList{};
    QTest::newRow("XFC5231 XNOR tree test")
        << c31 << ""
        << "PWM1_XTOCfgCOMBO=XNOR tree test" << QStringList{"read 6F", "6F<-01", "4B:=80", "4A:=09"}
        << QStringList{};
    // The switch bytes are sent although a GPIO direction changes neither of them: U3 is 0x40
    // because pin 9 is on GPIO, both before and after.
    QTest::newRow("XFC5231 GPIO output")
        << c31 << "7D=03"
        << "GPIODirCOMBO=GPIO is output" << QStringList{"read 7C", "7C<-04", "4B:=40", "4A:=09"}
        << QStringList{"GPIOPolCOMBO", "Line9_4"};
    QTest::newRow("XFC5231 GPIO high")
        << c31 << "7D=03,7C=04"
        << "GPIOPolCOMBO=GPIO is high" << QStringList{"read 7C", "7C<-0C", "4B:=40", "4A:=09"}
        << QStringList{};
    // Enabling THERM is one of the choices that do not run the switch set-up, so the expected list
    // ends with the register write.
    QTest::newRow("XFC5231 THERM enabled: no switch")
        << c31 << "7D=01"
        << "THERM_5VCOMBO=THERM is Enabled" << QStringList{"read 78", "78<-02"}
        << QStringList{"THERMDirFrame", "Line26", "Line20", "Line17", "Line19"};
    // 0x05 becomes 0x45: bit 0x40 is added and both other bits stay. The following row does the
    // same in 0x5F, where 0xC2 with bit 0x08 added is 0xCA.
    QTest::newRow("XFC5243 local THERM direction in 0x7C")
        << m(ChipModel::XFC5243) << "7D=01,78=02,7C=05"
        << "THERMDirection_0=THERM is bi-directional" << QStringList{"read 7C", "7C<-45"} << QStringList{};
    QTest::newRow("XFC5231 remote 1 THERM direction")
        << c31 << "7D=01,78=02,5F=C2"
        << "THERMDirection_1=THERM is bi-directional" << QStringList{"read 5F", "5F<-CA"} << QStringList{};
    // The second window sends U3 alone after a pin 14 choice, whereas the first window sends U3
    // and then U4. A "4A:=" entry here would be one transfer too many.
    QTest::newRow("XFC5246 pin 14 to THERM sends U3 once")
        << c46 << "4B=80"
        << "TACHConfigCOMBO=THERM" << QStringList{"read 7D", "7D<-01", "4B:=40"} << QStringList{"Line9_2"};
    QTest::newRow("XFC5245 pin 9 to THERM")
        << m(ChipModel::XFC5245) << "4B=80"
        << "TACHConfigCOMBO=THERM" << QStringList{"read 7D", "7D<-01", "4B:=40"} << QStringList{};
    QTest::newRow("XFC5246 SMBusALERT leaves the switches")
        << c46 << "4B=80"
        << "TACHConfigCOMBO=SMBusALERT" << QStringList{"read 7D", "7D<-02"} << QStringList{};
    QTest::newRow("XFC5246 a user's pin 10 choice writes")
        << c46 << ""
        << "ConfigPWM2COMBO=SMBusALERT" << QStringList{"read 78", "78<-01"} << QStringList{};
    QTest::newRow("XFC5246 GPIO output") << c46 << "7D=03"
                                         << "GPIODirCOMBO=GPIO is output" << QStringList{"read 7C", "7C<-04"}
                                         << QStringList{"GPIOPolCOMBO", "Line9_3"};
    // 0x04 with bit 0x40 added is 0x44. The next row starts from 0x44 and clicks the same box,
    // which takes it back to 0x04, so both directions keep the GPIO bit.
    QTest::newRow("XFC5246 THERM output L")
        << c46 << "7C=04"
        << "CHKTHERMOP_1" << QStringList{"read 7C", "7C<-44"} << QStringList{};
    QTest::newRow("XFC5246 THERM output L cleared")
        << c46 << "7C=44"
        << "CHKTHERMOP_1" << QStringList{"read 7C", "7C<-04"} << QStringList{};
    QTest::newRow("XFC5246 THERM output R2")
        << c46 << ""
        << "CHKTHERMOP_2" << QStringList{"read 7C", "7C<-80"} << QStringList{};
    QTest::newRow("XFC5246 THERM timer")
        << c46 << "78=01"
        << "CHKTHERMTimer" << QStringList{"read 78", "78<-03"} << QStringList{};
}

// Compares the trace as soon as act() returns: the handler's waits are spent inside the click or
// the pick, so everything it sends has been recorded by then.
void TstSwitchAccess::userChanges() {
    QFETCH(int, model);
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QStringList, transfers);
    QFETCH(QStringList, visible);
    WindowBench bench(boardModel(model));
    setUpBoard(bench, setup);
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    setUpWindow(w, setup);
    QTimer* polling = bench.main().commsManager();
    // Stopped for two reasons: polled transfers would mix with the expected ones, and the check at
    // the end then proves that the operation starts the timer itself.
    polling->stop();
    bench.board().clearTrace();
    act(w, action);
    QCOMPARE(events(bench.trace()), transfers);
    for (const QString& name : visible)
        QVERIFY2(child(w, name)->isVisible(), qPrintable(name));
    // The polling timer runs afterwards, also when it was off before.
    QVERIFY(polling->isActive());
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Walks one window through several pin 9 functions and checks which controls follow. Each step
// relies on the state left by the step before, so the order of the picks is part of the test.
void TstSwitchAccess::displayFollowsPin9() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setReg(0x7D, 0x01);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    const QStringList therm{"THERMDirFrame", "Line26", "Line20", "Line17", "Line19"};
    // Returns the visible names in the order they were given, so a result equal to the whole input
    // means that all of them show, and an empty list means that none does.
    const auto visibleOf = [w](const QStringList& names) {
        QStringList v;
        for (const QString& n : names)
            if (w->findChild<QWidget*>(n)->isVisible())
                v << n;
        return v;
    };
    QVERIFY(child(w, "THERM_5VCOMBO")->isVisible());
    // Pin 9 is on THERM but THERM is not yet enabled, so the enable list shows and the direction
    // controls do not.
    QCOMPARE(visibleOf(therm), QStringList{});
    pick(child<QComboBox>(w, "THERM_5VCOMBO"), "THERM is Enabled");
    QCOMPARE(visibleOf(therm), therm);
    // Leaving THERM has to hide the direction controls although THERM is still enabled in 0x78;
    // the pin's function outranks the enable bit.
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "TACH 4");
    QCOMPARE(visibleOf(therm + QStringList{"THERM_5VCOMBO", "GPIODirCOMBO", "Line9_5"}), QStringList{});
    // The direction starts as input, so the direction list and its line appear while the polarity
    // list waits for the output choice of the next pick.
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "GPIO");
    QCOMPARE(visibleOf({"GPIODirCOMBO", "GPIOPolCOMBO", "Line9_4", "Line9_5"}),
             (QStringList{"GPIODirCOMBO", "Line9_5"}));
    pick(child<QComboBox>(w, "GPIODirCOMBO"), "GPIO is output");
    QCOMPARE(visibleOf({"GPIODirCOMBO", "GPIOPolCOMBO", "Line9_4", "Line9_5"}),
             (QStringList{"GPIODirCOMBO", "GPIOPolCOMBO", "Line9_4", "Line9_5"}));
}

// Expected bytes follow from item n being bit n-1: U3 item 1 is 0x01 and item 8 is 0x80. The
// columns u3 and u4 hold what both chips must contain afterwards, so a send to the wrong chip
// shows too.
void TstSwitchAccess::togglesSendTheirByte_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("behind"); // switch bytes written behind the window, then Refresh
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<int>("u3");
    QTest::addColumn<int>("u4");
    // 0x3C with item 1 added is 0x3D. Some of the switches in 0x3C have no visible toggle on this
    // drawing, and they must still be part of the byte that is sent.
    QTest::newRow("hidden switches keep their state") << m(ChipModel::XFC5231) << "4B=3C"
                                                      << "U3_31_1" << QStringList{"4B:=3D"} << 0x3D << 0x09;
    // U4 holds 0x09 after the opening; without item 4 (0x08) 0x01 is left. U3 shows 0x84: the 0x04
    // seeded by the test and item 8 from the set-up for TACH 4.
    QTest::newRow("U4 item 4 off") << m(ChipModel::XFC5232) << ""
                                   << "U4_4" << QStringList{"4A:=01"} << 0x84 << 0x01;
    QTest::newRow("all off sends 0x00") << m(ChipModel::XFC5231) << "4B=80"
                                        << "U3_31_8" << QStringList{"4B:=00"} << 0x00 << 0x09;
    QTest::newRow("item 8 alone") << m(ChipModel::XFC5231) << "4B=00"
                                  << "U3_31_8" << QStringList{"4B:=80"} << 0x80 << 0x09;
    QTest::newRow("second window") << m(ChipModel::XFC5246) << "4A=09"
                                   << "U4_2" << QStringList{"4A:=0B"} << 0x84 << 0x0B;
}

// Checks the byte that goes out on a click and, with a timer, the state of window and polling
// while it is under way.
void TstSwitchAccess::togglesSendTheirByte() {
    QFETCH(int, model);
    QFETCH(QString, behind);
    QFETCH(QString, toggle);
    QFETCH(QStringList, transfers);
    QFETCH(int, u3);
    QFETCH(int, u4);
    WindowBench bench(boardModel(model));
    bench.board().setSwitchValue(0x4B, 0x04); // the dummy supply, as the second drawing's rules leave it
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    // With the set-up still active, Refresh would send the rules' own bytes and undo the values
    // written behind the window.
    for (const char* box : {"AutoCFG31CHK", "AutoCFG32CHK"})
        child<QCheckBox>(w, box)->setChecked(false);
    if (!behind.isEmpty()) {
        // The window does not know of bytes changed on the board directly; Refresh has to read
        // them before a toggle can add to them. Without it 0x3C would not be found in the byte
        // sent.
        setUpBoard(bench, behind);
        QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    }
    QTimer* polling = bench.main().commsManager();
    polling->stop();
    bench.board().clearTrace();
    // While the byte goes out the window takes no input, and polling waits.
    bool enabledMeanwhile = true;
    // Both flags start out true and the test expects false, so if the timer does not fire during
    // the send the checks fail and do not pass by accident.
    bool pollingMeanwhile = true;
    // Ten milliseconds fall inside the send, which waits before the byte, after it and again
    // before the read-back. The timer can only fire because those waits run an event loop.
    QTimer::singleShot(10, w, [&] {
        enabledMeanwhile = w->isEnabled();
        pollingMeanwhile = polling->isActive();
    });
    QTest::mouseClick(child(w, toggle), Qt::LeftButton);
    QVERIFY(!enabledMeanwhile);
    QVERIFY(!pollingMeanwhile);
    QCOMPARE(events(bench.trace()), transfers);
    QCOMPARE(int(bench.board().switchValue(0x4B)), u3);
    QCOMPARE(int(bench.board().switchValue(0x4A)), u4);
    QVERIFY(w->isEnabled());
    QVERIFY(polling->isActive());
}

// One failed read must cost only the list it was meant for. The chip is changed to GPIO after the
// opening, so a list that still reads THERM can only be showing its former entry.
void TstSwitchAccess::cancelledReadInRefresh() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setReg(0x7D, 0x01);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    bench.board().setReg(0x7D, 0x03);
    // Makes the next read of register 7D on device 2E fail, once. It is armed after the opening,
    // whose reads would otherwise use it up.
    QVERIFY(bench.board().faults().parse("usb-read@2E:7D#1"));
    bench.messages().answer(winui::MsgResult::Cancel);
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    const QStringList e = events(bench.trace());
    QVERIFY(e.contains("read 7D fail"));
    // The failing read is the one that should choose the entry, so the handler must not run at
    // all: writing back a guess would change the 0x03 the chip holds.
    QVERIFY(e.filter("7D<-").isEmpty());
    QVERIFY(e.contains("78<-00")); // the other steps went on
    QVERIFY(e.contains("6F<-00"));
    QCOMPARE(bench.board().reg(0x7D), 0x03);
    QCOMPARE(shows(w, "TACHConfigCOMBO"), "THERM"); // the list keeps what it showed
    QCOMPARE(bench.messages().texts(), QStringList{UsbBox});
    QVERIFY(bench.main().commsManager()->isActive());
}

// Chip and toggles are made to differ: U3 holds 0x3C while its toggles still show 0x80, so a
// failed read that cleared or altered the toggles would be seen.
void TstSwitchAccess::cancelledSwitchReadLeavesToggles() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setSwitchValue(0x4B, 0x80);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    // Keeps Refresh from sending switch bytes, so the two boxes expected at the end come from the
    // two reads of U3 and nothing else.
    child<QCheckBox>(w, "AutoCFG31CHK")->setChecked(false);
    bench.board().setSwitchValue(0x4B, 0x3C);
    bench.board().setSwitchValue(0x4A, 0x01);
    // Both reads of U3 in Refresh fail; U4 comes in.
    QVERIFY(bench.board().faults().parse("usb-switch-read@4B#2"));
    // A default answer is used because two boxes come up; the tests with a single failure queue
    // one answer.
    bench.messages().setDefaultAnswer(winui::MsgResult::Cancel);
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    QCOMPARE(w->frame31()->u3().byte(), 0x80);
    // The failure of one chip must not stop the reading of the other: 0x01 is U4's new value and
    // not the 0x09 left by the opening.
    QCOMPARE(w->frame31()->u4().byte(), 0x01);
    QCOMPARE(bench.messages().texts(), QStringList(2, UsbBox));
}

// Each row makes the handler's read fail and lists the state before the choice, which is also what
// must be seen afterwards. The "fails" text is the one event allowed in the trace.
void TstSwitchAccess::cancelledReadInHandler_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("fails");
    QTest::addColumn<QString>("shown"); // "Control=what it shows afterwards", as before the choice
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    const auto c31 = m(ChipModel::XFC5231);
    const auto c46 = m(ChipModel::XFC5246);
    QTest::newRow("THERM enable list, 0x78 cancelled")
        << c31 << "7D=01"
        << "usb-read@2E:78#1"
        << "THERM_5VCOMBO=THERM is Enabled"
        << "read 78 fail"
        << "THERM_5VCOMBO=THERM is Disabled" << QStringList{"THERM_5VCOMBO"}
        << QStringList{"THERMDirFrame", "THERMDirection_0", "Line26", "Line20", "Line17", "Line19"};
    QTest::newRow("pin 9 list") << c31 << ""
                                << "usb-read@2E:7D#1"
                                << "TACHConfigCOMBO=GPIO"
                                << "read 7D fail"
                                << "TACHConfigCOMBO=TACH 4" << QStringList{}
                                << QStringList{"GPIODirCOMBO", "THERM_5VCOMBO", "Line9_5"};
    QTest::newRow("pin 5 list") << c31 << ""
                                << "usb-read@2E:78#1"
                                << "ConfigPWM2COMBO=SMBusALERT"
                                << "read 78 fail"
                                << "ConfigPWM2COMBO=PWM 2" << QStringList{} << QStringList{};
    QTest::newRow("GPIO direction list") << c31 << "7D=03"
                                         << "usb-read@2E:7C#1"
                                         << "GPIODirCOMBO=GPIO is output"
                                         << "read 7C fail"
                                         << "GPIODirCOMBO=GPIO is input" << QStringList{"GPIODirCOMBO"}
                                         << QStringList{"GPIOPolCOMBO", "Line9_4"};
    QTest::newRow("second window's pin 14 list")
        << c46 << ""
        << "usb-read@2E:7D#1"
        << "TACHConfigCOMBO=THERM"
        << "read 7D fail"
        << "TACHConfigCOMBO=TACH 4" << QStringList{} << QStringList{"Line9_2"};
    QTest::newRow("THERM output box") << c46 << ""
                                      << "usb-read@2E:7C#1"
                                      << "CHKTHERMOP_0"
                                      << "read 7C fail"
                                      << "CHKTHERMOP_0=clear" << QStringList{} << QStringList{};
    // Starts from a ticked box, so the click would clear it. That makes sure the old state is
    // restored in this direction as well and the box is not simply cleared.
    QTest::newRow("THERM timer box") << c46 << "78=02"
                                     << "usb-read@2E:78#1"
                                     << "CHKTHERMTimer"
                                     << "read 78 fail"
                                     << "CHKTHERMTimer=ticked" << QStringList{} << QStringList{};
}

// By the time a handler runs, the control already shows the user's choice. After a failed read it
// has to go back, because the chip did not get the choice, and a second try then has to succeed.
void TstSwitchAccess::cancelledReadInHandler() {
    QFETCH(int, model);
    QFETCH(QString, setup);
    QFETCH(QString, fault);
    QFETCH(QString, action);
    QFETCH(QString, fails);
    QFETCH(QString, shown);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    WindowBench bench(boardModel(model));
    setUpBoard(bench, setup);
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    const QString control = shown.section('=', 0, 0);
    // Checks the starting state first; if the seed had not taken effect, an unchanged control
    // afterwards would prove nothing.
    QCOMPARE(control + "=" + shows(w, control), shown); // as the chip holds it
    const uint8_t u3 = bench.board().switchValue(0x4B);
    // A lambda called at once lets the snapshot be const. It is taken after the opening, whose
    // writes are not the subject here.
    const std::array<uint8_t, 256> before = [&] {
        std::array<uint8_t, 256> r{};
        for (int i = 0; i < 256; ++i)
            r[static_cast<size_t>(i)] = bench.board().reg(static_cast<uint8_t>(i));
        return r;
    }();
    // Armed after the opening so that the single failure hits the handler's read and not a read of
    // the load.
    QVERIFY(bench.board().faults().parse(fault));
    bench.messages().answer(winui::MsgResult::Cancel);
    bench.board().clearTrace();
    act(w, action);
    // Nothing written, no switch set; the control shows what it showed before, and so does the
    // display that follows it; polling runs again.
    QCOMPARE(events(bench.trace()), QStringList{fails});
    QCOMPARE(bench.board().switchValue(0x4B), u3);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(bench.board().reg(static_cast<uint8_t>(i)), before[static_cast<size_t>(i)]);
    // The same text as before the action: the list or box has taken back the user's choice.
    QCOMPARE(control + "=" + shows(w, control), shown);
    for (const QString& name : visible)
        QVERIFY2(child(w, name)->isVisible(), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(!child(w, name)->isVisible(), qPrintable(name));
    QCOMPARE(bench.messages().texts(), QStringList{UsbBox});
    QVERIFY(bench.main().commsManager()->isActive());
    // Chosen again with the bus answering, the choice reaches the chip and stays.
    bench.board().clearTrace();
    // The failure was good for one read only, so this second attempt meets a working bus. Picking
    // or clicking anew is possible because the control went back to its old state.
    act(w, action);
    QCOMPARE(events(bench.trace()).filter("fail"), QStringList{});
    // At least one and not exactly one: the rows cover different controls, and only the presence
    // of a register write matters here.
    QVERIFY(events(bench.trace()).filter("<-").size() >= 1);
    QVERIFY(control + "=" + shows(w, control) != shown);
}

// U3 starts at 0x18. A failed read must not lead to a byte built from unknown switches, since that
// would turn items 4 and 5 off.
void TstSwitchAccess::unreadSwitchChipIsNeverSent_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("failedReads"); // of U3 at the opening, answered Cancel
    QTest::addColumn<int>("afterPick");   // U3 once pin 9 is set to THERM
    const auto c31 = m(ChipModel::XFC5231);
    const auto c32 = m(ChipModel::XFC5232);
    const auto c46 = m(ChipModel::XFC5246);
    // Items 4 and 5 of U3 (0x18) are switches the first drawing never shows.
    QTest::newRow("XFC5231 first U3 read cancelled") << c31 << 1 << 0x58;
    // 0x18 stays, item 7 (0x40) comes from THERM and item 3 (0x04) from the rules of this drawing,
    // which makes 0x5C. The rows of the other two models lack item 3 and give 0x58.
    QTest::newRow("XFC5232 first U3 read cancelled") << c32 << 1 << 0x5C;
    QTest::newRow("XFC5246 first U3 read cancelled") << c46 << 1 << 0x58;
    // With both reads failed U3 is still unknown when the pin 9 choice is made, so 0x18 is
    // expected unchanged.
    QTest::newRow("XFC5231 both U3 reads cancelled") << c31 << 2 << 0x18;
    QTest::newRow("XFC5246 both U3 reads cancelled") << c46 << 2 << 0x18;
}

// The opening reads U3 once before the automatic set-up and once at the end. One failure therefore
// means "unknown during the set-up, known afterwards", and two mean "unknown throughout".
void TstSwitchAccess::unreadSwitchChipIsNeverSent() {
    QFETCH(int, model);
    QFETCH(int, failedReads);
    QFETCH(int, afterPick);
    WindowBench bench(boardModel(model));
    bench.board().setSwitchValue(0x4B, 0x18);
    bench.board().setSwitchValue(0x4A, 0x00);
    // The number after the hash is how many reads fail, filled in from the row, and each failure
    // brings up one box.
    QVERIFY(bench.board().faults().parse(QStringLiteral("usb-switch-read@4B#%1").arg(failedReads)));
    bench.messages().setDefaultAnswer(winui::MsgResult::Cancel);
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    QCOMPARE(bench.messages().texts(), QStringList(failedReads, UsbBox));
    // The automatic set-up and the pin 9 list set U4 only; U3 keeps every switch.
    QVERIFY2(events(bench.trace()).filter("4B:=").isEmpty(), qPrintable(events(bench.trace()).join(' ')));
    QCOMPARE(int(bench.board().switchValue(0x4B)), 0x18);
    // Picks the drawing in front, because its switch toggles are the ones checked below.
    const bool secondPinOut = model == m(ChipModel::XFC5232) || model == m(ChipModel::XFC5246);
    BoardFrame* f = secondPinOut ? w->frame32() : w->frame31();
    const bool read = failedReads < 2;
    // Read at last, U3 shows what it holds; never read, its toggles take no input.
    if (read)
        QCOMPARE(int(f->u3().byte()), 0x18);
    // The toggles of a chip that was not read are disabled, so the user cannot trigger a send
    // either. U4 was read and stays usable, as the check after the loop shows.
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(f->u3().item(i)->isEnabled(), read);
    QCOMPARE(f->u4().item(1)->isEnabled(), true);
    // A later pin 9 choice sends U3 only when it was read.
    bench.board().clearTrace();
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "THERM");
    // The register write for pin 9 happens in both cases; only the switch send depends on U3
    // having been read.
    QCOMPARE(events(bench.trace()).filter("4B:=").size(), read ? 1 : 0);
    QCOMPARE(int(bench.board().switchValue(0x4B)), afterPick);
}

// A failed microcontroller read is treated more quietly than a failed register read: no message
// box, heater toggles off and the shared bytes untouched.
void TstSwitchAccess::failedMicroReadLeavesHeaters() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setMicro(0x03, 0x00);
    // Marker values that the board does not hold. Finding them again after the opening proves that
    // the failed read stored nothing.
    Chip().HeaterControl = {0x55, 0x66};
    // Has no count, unlike the others, and is removed explicitly further down once the failure has
    // been checked.
    QVERIFY(bench.board().faults().parse("usb-micro-read"));
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    for (const char* t : {"Q131", "Q231", "Q132", "Q232"})
        QCOMPARE(shows(w, t), "off");
    QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{0x55, 0x66}));
    QVERIFY(bench.messages().boxes().isEmpty());
    // Once the board answers, Refresh shows the heaters.
    bench.board().faults().clear();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    QCOMPARE(shows(w, "Q131"), "on");
    QCOMPARE(shows(w, "Q232"), "on");
    // The successful read replaces the markers with the two bytes of the board, so 0x03 now shows
    // both heaters on.
    QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{0x03, 0x00}));
}

// A switch chip that ignores the byte keeps 0x80. The window sends 0x81 repeatedly, gives up, and
// then shows what was read back and not what was asked for.
void TstSwitchAccess::stuckSwitchShowsWhatItHolds() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setSwitchValue(0x4B, 0x80);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    // Opened before the click, since the line about the byte that was not taken is looked up in it
    // afterwards.
    CommsFRM::showSpy();
    bench.board().setSwitchStuck(0x4B, true);
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "U3_31_1"), Qt::LeftButton);
    // One send and ten repeats, each with the same byte: 0x80 with item 1 added.
    QCOMPARE(events(bench.trace()), QStringList(11, "4B:=81"));
    QCOMPARE(w->frame31()->u3().byte(), 0x80);
    QCOMPARE(shows(w, "U3_31_1"), "off");
    QCOMPARE(SimBench::spyLines().filter("not taken"),
             QStringList{"Short SMBus write (via USB) to switch at: 4B not taken, switch holds: 80"});
    QVERIFY(w->isEnabled());
    // Giving up is reported in the spy only; the user gets no box for it.
    QVERIFY(bench.messages().boxes().isEmpty());
}

// The opposite case to the stuck switch: the byte may well have arrived, but reading it back was
// cancelled. A single send is expected, because repeating it would bring the user more boxes.
void TstSwitchAccess::cancelledReadBackEndsRetries() {
    WindowBench bench(ChipModel::XFC5231);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    QVERIFY(bench.board().faults().parse("usb-switch-read@4B#1"));
    bench.messages().answer(winui::MsgResult::Cancel);
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "U3_31_1"), Qt::LeftButton);
    QCOMPARE(events(bench.trace()), QStringList{"4B:=81"});
    QCOMPARE(bench.messages().texts(), QStringList{UsbBox});
    // With no value read back there is nothing to contradict the click, so the toggle keeps the
    // user's setting.
    QCOMPARE(shows(w, "U3_31_1"), "on"); // as the user put it
    QVERIFY(w->isEnabled());
}

// On the PC's SMBus the window must leave the switch chips and the microcontroller alone, while
// the pin lists keep working on the monitored chip.
void TstSwitchAccess::pcSMBusLeavesTheBoardAlone() {
    WindowBench bench(ChipModel::XFC5231);
    bench.useSMBus();
    // U3 and the heater byte are both nonzero, so any read that did reach them would turn a toggle
    // on and be noticed.
    bench.board().setSwitchValue(0x4B, 0x81);
    bench.board().setMicro(0x03, 0);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    for (BoardFrame* f : {w->frame31(), w->frame32()}) {
        for (int i = 1; i <= 8; ++i) {
            for (Toggle* t : {f->u3().item(i), f->u4().item(i)}) {
                QVERIFY2(!t->value(), qPrintable(t->objectName()));
                QVERIFY2(!t->isEnabled(), qPrintable(t->objectName()));
            }
        }
        QVERIFY(!f->q1()->value() && !f->q1()->isEnabled());
        QVERIFY(!f->q2()->value() && !f->q2()->isEnabled());
    }
    // Searches the raw trace, because events() leaves switch reads out and they are exactly what
    // must not occur here. It is evaluated anew at each call.
    const auto board = [&bench] {
        QStringList t = bench.trace().filter("switch");
        t << bench.trace().filter("micro");
        return t;
    };
    QVERIFY(board().isEmpty());
    QCOMPARE(bench.board().switchValue(0x4B), 0x81);
    // The pin-function lists still work; the switches stay off.
    bench.board().clearTrace();
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "THERM");
    QCOMPARE(events(bench.trace()), (QStringList{"read 7D", "7D<-01"}));
    // Item 7 is the switch the THERM choice would turn on over USB; here not even the toggle may
    // follow the rule.
    QVERIFY(!w->frame31()->u3().item(7)->value());
    QVERIFY(board().isEmpty());
}

// The window is closed in the middle of its own Refresh. The code still running for it has to
// notice this, stop sending and let go of the polling pause.
void TstSwitchAccess::closedDuringRefresh() {
    WindowBench bench(ChipModel::XFC5231);
    bench.useSMBus(); // every transfer waits 20 ms
    // A guarded pointer: it turns null when the window is deleted, which the test both waits for
    // and relies on inside the timer.
    QPointer<BoardWindow> w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    QPointer<QWidget> frame = w->parentWidget();
    // Stays at -1 if the window is not closed, so the check after the click also confirms that the
    // close took place during Refresh.
    qsizetype linesAtClose = -1;
    // Closed at the first turn of the event loop once Refresh has made two transfers.
    QTimer watch;
    // An interval of zero fires at every turn of the event loop, which catches the moment by
    // progress and not by elapsed time.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        // The busy check ties the close to the running Refresh, and two recorded transfers put it
        // in the middle. The null check comes first because the window may already be gone.
        if (!w || !w->busy() || bench.trace().size() < 2)
            return;
        watch.stop();
        linesAtClose = bench.trace().size();
        frame->close();
    });
    bench.board().clearTrace();
    watch.start();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    watch.stop();
    QVERIFY(linesAtClose > 0);
    // At most the transfer under way at the close went on.
    QVERIFY2(bench.trace().size() <= linesAtClose + 1, qPrintable(bench.trace().join('\n')));
    // Deletion has to wait until Refresh has returned from the window's own code, so the pointer
    // is only expected to become null after some turns of the event loop.
    QTRY_VERIFY(!w);
    QVERIFY(!bench.loaded("SwitchAccessFRM"));
    QVERIFY(bench.main().commsManager()->isActive());
    // Ending an operation early must still give back its pause, or polling would stay blocked for
    // every other window.
    QCOMPARE(PollingPause::depth(), 0);
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Times are chosen from the waits inside an operation. The heater's read comes after 20 + 10 = 30
// ms, so a close at 10 ms is well ahead of it.
void TstSwitchAccess::closedDuringAnOperation_data() {
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<int>("closeAfterMs");
    QTest::addColumn<QString>("notSent"); // what the operation would have sent next
    // A heater update waits 20 ms, then 10 ms before its read and 10 ms before its write.
    QTest::newRow("heater update, before its read") << "Q131" << 10 << "uC";
    // The read happens at about 30 ms and the write at about 40 ms, so 35 ms lies between the two.
    // The switch row closes at 20 ms, after the byte at about 4 ms and before the read-back at
    // about 48 ms.
    QTest::newRow("heater update, before its write") << "Q131" << 35 << "uC<-";
    // A switch send waits 4 ms before and after the byte, then 40 ms before the read-back.
    QTest::newRow("switch send, before the read-back") << "U3_31_1" << 20 << "4B:=";
}

// Closes by the clock, and because a timer may fire a little late it allows one more transfer.
// closedAtAStepOfAnOperation checks the same without that tolerance.
void TstSwitchAccess::closedDuringAnOperation() {
    QFETCH(QString, toggle);
    QFETCH(int, closeAfterMs);
    // A substring for filter(): "uC" matches both the read and the write of the microcontroller,
    // "uC<-" the write alone.
    QFETCH(QString, notSent);
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setSwitchValue(0x4B, 0x80);
    bench.board().setMicro(0x00, 0x00);
    QPointer<BoardWindow> w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    QPointer<QWidget> frame = w->parentWidget();
    bench.board().clearTrace();
    qsizetype linesAtClose = -1;
    bool hiddenAtOnce = false;
    // Bound to the subwindow, so the timer is dropped if that goes away first. The captured locals
    // are still alive when it fires, since the click below waits through the operation.
    QTimer::singleShot(closeAfterMs, frame, [&] {
        linesAtClose = bench.trace().size();
        frame->close();
        // Noted right after the close: the window has to disappear for the user at once, even
        // though its deletion waits until the operation has ended.
        hiddenAtOnce = !frame->isVisible();
    });
    QTest::mouseClick(child(w, toggle), Qt::LeftButton);
    QVERIFY(linesAtClose >= 0);
    QVERIFY(hiddenAtOnce);
    // At most the transfer under way at the close went on; nothing after it.
    QVERIFY2(bench.trace().size() <= linesAtClose + 1, qPrintable(bench.trace().join('\n')));
    // Only lines recorded after the close are looked at, and one match is tolerated for the
    // transfer that was just under way.
    QVERIFY2(events(bench.trace().mid(linesAtClose)).filter(notSent).size() <= 1,
             qPrintable(bench.trace().join('\n')));
    QTRY_VERIFY(!w);
    QVERIFY(!bench.loaded("SwitchAccessFRM"));
    // Longer than all waits of an operation together, so a step that had outlived the window would
    // have reached the board before the next check.
    QTest::qWait(100);
    QCOMPARE(bench.board().micro()[0] & 0x01, 0); // the heater was never switched on
    QVERIFY(bench.main().commsManager()->isActive());
    QCOMPARE(PollingPause::depth(), 0);
    QVERIFY(bench.messages().boxes().isEmpty());
}

// Instead of a time, each row gives the events that must have happened when the window closes. An
// empty list means the first turn of the loop in which the window is busy, before anything was
// sent.
void TstSwitchAccess::closedAtAStepOfAnOperation_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("before"); // the transfers that went out when the window closed
    const auto c31 = m(ChipModel::XFC5231);
    const auto c46 = m(ChipModel::XFC5246);
    QTest::newRow("second window, heater update before its read") << c46 << "SwitchAccess4546FRM"
                                                                  << "Q132" << QStringList{};
    QTest::newRow("second window, heater update before its write") << c46 << "SwitchAccess4546FRM"
                                                                   << "Q232" << QStringList{"uC read"};
    QTest::newRow("second window, switch send before its byte") << c46 << "SwitchAccess4546FRM"
                                                                << "U4_2" << QStringList{};
    QTest::newRow("first window, switch send before its byte") << c31 << "SwitchAccessFRM"
                                                               << "U3_31_1" << QStringList{};
    // The heater window goes through the same test, which only needs what its ChipWindow type
    // offers: a name, a busy state and a subwindow around it.
    QTest::newRow("heater window, update before its write") << c31 << "HeaterFRM"
                                                            << "EnableHeaterCHK_0" << QStringList{"uC read"};
}

// Compares the trace at the close with the trace at the end for equality, so not even one transfer
// may follow.
void TstSwitchAccess::closedAtAStepOfAnOperation() {
    QFETCH(int, model);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QStringList, before);
    WindowBench bench(boardModel(model));
    // The bytes are those the set-up asks for with pin 9 on TACH 4, so the opening leaves them as
    // they are and the final comparison tells whether the interrupted operation reached the board.
    bench.board().setSwitchValue(0x4B, 0x80);
    bench.board().setSwitchValue(0x4A, 0x09);
    bench.board().setMicro(0x00, 0x00);
    QTimer* polling = bench.main().commsManager();
    QPointer<shell::ChipWindow> w;
    // The heater window does not come through openBoard, so the model has to be set and the window
    // opened by name through the router.
    if (window == "HeaterFRM") {
        bench.setModel(modelOf(model));
        polling->start(); // the heater window leaves polling alone
        w = qobject_cast<shell::ChipWindow*>(bench.main().router().windows().open(window));
    } else {
        w = openBoard(bench, modelOf(model));
    }
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    // The opening has to be over, because the timer below takes the busy state as the sign that
    // the click's operation has started.
    QVERIFY(boardtest::waitIdle(w));
    QPointer<QWidget> frame = w->parentWidget();
    bench.board().clearTrace();
    // Closed at the first turn of the event loop once the operation has made those transfers.
    QStringList atClose{"not closed"};
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        // Requires the exact list of events, so the close comes right after the last of them and
        // before the next step of the operation.
        if (!w || !w->busy() || events(bench.trace()) != before)
            return;
        watch.stop();
        atClose = bench.trace();
        frame->close();
    });
    watch.start();
    QWidget* c = child(w, control);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    watch.stop();
    // If the window was not closed, atClose still holds its marker text and this comparison fails.
    QCOMPARE(events(atClose), before);
    // The operation ended at the close: nothing more went out.
    QCOMPARE(bench.trace(), atClose);
    QTRY_VERIFY(!w);
    QVERIFY(!bench.loaded(window));
    QCOMPARE(bench.board().micro(), (std::array<uint8_t, 2>{0x00, 0x00}));
    QCOMPARE(bench.board().switchValue(0x4B), 0x80);
    QCOMPARE(bench.board().switchValue(0x4A), 0x09);
    QVERIFY(polling->isActive());
    QCOMPARE(PollingPause::depth(), 0);
    QVERIFY(bench.messages().boxes().isEmpty());
}

// A click made while Refresh is running must be neither lost nor run inside the first one.
void TstSwitchAccess::refreshClickDuringRefreshRunsAfterIt() {
    WindowBench bench(ChipModel::XFC5231);
    bench.useSMBus();
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    auto* refresh = child<QPushButton>(w, "RefreshCMD");
    // SMBus transfers wait 20 ms each and a Refresh makes many, so 30 ms is certain to fall inside
    // the first Refresh.
    QTimer::singleShot(30, w, [refresh] { QTest::mouseClick(refresh, Qt::LeftButton); });
    bench.board().clearTrace();
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(boardtest::waitIdle(w));
    // The second Refresh starts once the first is over, never in the middle of it.
    const QStringList e = events(bench.trace());
    QCOMPARE(e.filter("7D<-").size(), 2);
    QCOMPARE(e.size() % 2, 0);
    // Two runs one after the other give two equal halves. Had the second started inside the first,
    // the order of the halves would differ even with the same number of transfers.
    QCOMPARE(e.mid(0, e.size() / 2), e.mid(e.size() / 2));
    QVERIFY(bench.main().commsManager()->isActive());
}

// Input of two kinds arrives during a wait and is carried out afterwards, in the order it was
// made.
void TstSwitchAccess::changesDuringAWaitRunAfterIt() {
    WindowBench bench(ChipModel::XFC5231);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    bench.board().clearTrace();
    // While the pin 9 choice sends the switch bytes, the user flips a toggle and picks a list entry:
    // both run after it, in that order, the list's choice with its own automatic set-up.
    QTimer::singleShot(20, w, [w] {
        // Turns item 4 of U4 off. By then the pin 9 choice has settled on 0x09, so the byte
        // expected for this click is 0x09 without 0x08, that is 0x01.
        QTest::mouseClick(w->findChild<QWidget*>("U4_31_4"), Qt::LeftButton);
        pick(w->findChild<QComboBox*>("GPIOPolCOMBO"), "GPIO is high");
    });
    // Starts the operation the timer interrupts. Everything up to "4A:=09" in the expected list
    // belongs to this pick.
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "THERM");
    QVERIFY(boardtest::waitIdle(w));
    // Reads as three operations: the pin 9 choice with both switch bytes, the flip as "4A:=01",
    // and the polarity choice with its own read, write and switch bytes. An overlap would put the
    // flip between "4B:=40" and "4A:=09".
    QCOMPARE(events(bench.trace()), (QStringList{"read 7D", "7D<-01", "4B:=40", "4A:=09", "4A:=01", "read 7C",
                                                 "7C<-08", "4B:=40", "4A:=09"}));
    QCOMPARE(shows(w, "GPIOPolCOMBO"), "GPIO is high");
    QCOMPARE(bench.board().reg(0x7C), 0x08);
    // The list's set-up rules the D2+ switch on again, as the toggle shows.
    QCOMPARE(shows(w, "U4_31_4"), "on");
    QCOMPARE(bench.board().switchValue(0x4A), 0x09);
}

// In the second row the click is made by the box itself, so its time is not used and -1 merely
// fills the column.
void TstSwitchAccess::toggleDuringAWaitReachesTheSwitch_data() {
    QTest::addColumn<QString>("fault"); // a read of Refresh answered Cancel in the adapter's box
    QTest::addColumn<int>("clickAfterMs");
    QTest::newRow("during Refresh's switch read") << "" << 30;
    QTest::newRow("during the adapter's error box") << "usb-read@2E:7D#1" << -1;
}

// Refresh ends by reading U3 and setting its toggles from the chip. A flip made before that must
// not be overwritten by the old 0x80; it has to be sent afterwards.
void TstSwitchAccess::toggleDuringAWaitReachesTheSwitch() {
    QFETCH(QString, fault);
    QFETCH(int, clickAfterMs);
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setSwitchValue(0x4B, 0x80);
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    // Leaves the user's flip as the only reason to send a switch byte, so exactly one "4B:=" can
    // be expected.
    child<QCheckBox>(w, "AutoCFG31CHK")->setChecked(false);
    const auto clickToggle = [w] { QTest::mouseClick(w->findChild<QWidget*>("U3_31_1"), Qt::LeftButton); };
    QStringList boxes;
    if (!fault.isEmpty()) {
        QVERIFY(bench.board().faults().parse(fault));
        // The box waits for its answer in an event loop of its own; the user clicks meanwhile.
        winui::setMessageHandler([&](const winui::MessageRequest& r) {
            boxes << r.text;
            QEventLoop box;
            // The box's own loop is the timer's context, and quitting it after the click gives the
            // answer. Without quit() exec() would not return and the test would hang.
            QTimer::singleShot(5, &box, [&] {
                clickToggle();
                box.quit();
            });
            box.exec();
            return winui::MsgResult::Cancel;
        });
    } else {
        QTimer::singleShot(clickAfterMs, w, clickToggle);
    }
    bench.board().clearTrace();
    QTest::mouseClick(child(w, "RefreshCMD"), Qt::LeftButton);
    QVERIFY(boardtest::waitIdle(w));
    // Refresh read U3 back meanwhile; the flip is sent once Refresh is over, and shown.
    const QStringList e = events(bench.trace());
    // 0x80 as read back with item 1 added is 0x81. A second entry would mean the flip was sent
    // twice, and none that Refresh had swallowed it.
    QCOMPARE(e.filter("4B:="), QStringList{"4B:=81"});
    QCOMPARE(e.last(), "4B:=81");
    QCOMPARE(int(bench.board().switchValue(0x4B)), 0x81);
    QCOMPARE(shows(w, "U3_31_1"), "on");
    QCOMPARE(int(w->frame31()->u3().byte()), 0x81);
    QCOMPARE(boxes, fault.isEmpty() ? QStringList{} : QStringList{UsbBox});
    QVERIFY(w->isEnabled());
    QVERIFY(bench.main().commsManager()->isActive());
}

// A read and the write that follows belong together: another write in between could change the
// register, and the window would then put the older value back. Polling is made as eager as
// possible to provoke this.
void TstSwitchAccess::noPolledWriteBetweenReadAndWrite() {
    WindowBench bench(ChipModel::XFC5231);
    bench.useSMBus();
    BoardWindow* w = openBoard(bench, ChipModel::XFC5231);
    QVERIFY(w);
    // Declared before the global port receives its address, and that pointer is cleared again at
    // the end, before this object goes out of scope.
    PendingWrite request;
    Startup().ServiceRegisterAccess = true;
    Ports().registerAccess = &request;
    QTimer* polling = bench.main().commsManager();
    // One millisecond against transfers that wait 20 ms: an unpaused timer would fire many times
    // between the read and the write.
    polling->setInterval(1);
    polling->start();
    // Lets polling run with no request pending, so it is in full swing when the flag is raised.
    QTest::qWait(30);
    bench.board().clearTrace();
    request.flag = true;
    pick(child<QComboBox>(w, "TACHConfigCOMBO"), "THERM");
    // The polled write has to come eventually: the pause delays it but must not drop it.
    QTRY_VERIFY(!request.flag);
    const QStringList t = bench.trace();
    const qsizetype read = t.indexOf("smbus-read 2E 7D 00 ok");
    QVERIFY(read >= 0);
    // The very next line has to be the window's write. value() returns an empty string past the
    // end, so a trace that stops after the read fails here too.
    QCOMPARE(t.value(read + 1), "smbus-write 2E 7D 01 ok");
    // A polled write that was not made gives index -1, which fails this comparison as well.
    QVERIFY(t.indexOf("smbus-write 2E 40 55 ok") > read + 1);
    polling->stop();
    Ports().registerAccess = nullptr;
}

// One model for each window is enough, because both drawings of a window are examined in the same
// run.
void TstSwitchAccess::drawingsPlaceTogglesOnLines_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("first window") << m(ChipModel::XFC5231);
    QTest::newRow("second window") << m(ChipModel::XFC5246);
}

// Checks the geometry instead of a picture: every visible switch toggle has to sit on a line of
// its drawing, and no two visible lists may overlap.
void TstSwitchAccess::drawingsPlaceTogglesOnLines() {
    QFETCH(int, model);
    WindowBench bench(boardModel(model));
    BoardWindow* w = openBoard(bench, modelOf(model));
    QVERIFY(w);
    QCOMPARE(w->frame31()->geometry(), w->frame32()->geometry());
    for (BoardFrame* f : {w->frame31(), w->frame32()}) {
        const QList<board::DrawnLine*> lines = f->findChildren<board::DrawnLine*>();
        int shown = 0;
        for (Toggle* t : f->findChildren<Toggle*>()) {
            // Hidden toggles have no place on the drawing, and the heater toggles stand beside
            // transistors and not on a line, so both are left out.
            if (t->isHidden() || t == f->q1() || t == f->q2())
                continue;
            ++shown;
            const QPoint c = t->geometry().center();
            // The lines are tested in twips, so the toggle's centre is converted first. Toggles
            // and lines are taken relative to the same frame.
            const board::TwipPoint centre{pixelsToTwips(c.x()), pixelsToTwips(c.y())};
            bool onLine = false;
            for (board::DrawnLine* l : lines)
                onLine = onLine || l->passesThrough(centre);
            QVERIFY2(onLine, qPrintable(t->objectName()));
        }
        // Guards against a pass with nothing checked: if no toggles were found or all were hidden,
        // the loop above would have had no complaint.
        QVERIFY(shown >= 6);
        // The heater toggles stand right of their transistors; Q2 lower and further left than Q1.
        QVERIFY(f->q1()->x() > f->q2()->x());
        QVERIFY(f->q1()->y() < f->q2()->y());
    }
    // The lists the user sees lie apart.
    QList<QComboBox*> lists;
    for (QComboBox* l : w->findChildren<QComboBox*>())
        if (l->isVisible())
            lists << l;
    // Each pair is looked at once, with j starting after i so that a list is not compared with
    // itself. Positions are mapped to the window because the lists may have different parents.
    for (qsizetype i = 0; i < lists.size(); ++i)
        for (qsizetype j = i + 1; j < lists.size(); ++j)
            QVERIFY2(!QRect(lists[i]->mapTo(w, QPoint()), lists[i]->size())
                          .intersects(QRect(lists[j]->mapTo(w, QPoint()), lists[j]->size())),
                     qPrintable(lists[i]->objectName() + " " + lists[j]->objectName()));
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in a source file, so its generated meta-object code has to be included below it.
QTEST_MAIN(TstSwitchAccess)
#include "tst_switchaccess.moc"
