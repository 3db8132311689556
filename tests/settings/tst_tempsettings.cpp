/*
 * Drives the temperature settings windows and the THERM timer window with simulated mouse and key
 * input on a test board, and checks both what the controls show and which registers were read and
 * written, in order. A test builds its board with bench(), opens a window, acts on it and compares
 * the board's trace, cut down by chipTransfers, with an expected sequence. The first tests check
 * plain conversions and need no window. The last group uses failing transfers, or transfers that
 * wait with the event loop running, so that reloads, user changes and closing overlap. Faults,
 * message answers and clearTrace must come before the action under test.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "model/globals.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/strip.h"
#include "settings/temperaturesettings46frm.h"
#include "settings/temperaturesettingsfrm.h"
#include "settings/tempfields.h"
#include "settings/thermfrm.h"
#include "shell/chipwindow.h"
#include "tests/support/windowbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using settings::TemperatureSettings46FRM;
using settings::TemperatureSettingsFRM;
using settings::TempFields;
using settings::ThermFields;
using settings::THERMFRM;

using Registers = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(Registers)

namespace {

// The chip transfers of a trace, as "R 7C" and "W 7C 01".
QStringList chipTransfers(const QStringList& trace) {
    // A trace line is split at blanks into the kind of transfer, the device address, the register,
    // the value and the result. The bus name in front of "-read" or "-write" is ignored, so a test
    // compares the same texts on USB and on SMBus.
    QStringList out;
    for (const QString& line : trace) {
        const QStringList f = line.split(QLatin1Char(' '));
        // Lines with fewer than five fields, for another address than 2E or without "ok" are
        // dropped. A failed transfer is therefore absent from the result, which the fault tests
        // rely on when they expect an empty list.
        if (f.size() < 5 || f[1] != QLatin1String("2E") || f[4] != QLatin1String("ok"))
            continue;
        if (f[0].endsWith(QLatin1String("-read")))
            out << QStringLiteral("R ") + f[2];
        else if (f[0].endsWith(QLatin1String("-write")))
            out << QStringLiteral("W ") + f[2] + QLatin1Char(' ') + f[3];
    }
    return out;
}

// Turns "R 37, W 37 18" into the two entries that chipTransfers would give. Empty text needs its
// own case, because split() on an empty string returns a list with one empty entry, which is not
// equal to an empty list.
QStringList seq(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

// The list entries pad their two halves with runs of blanks; writing the count keeps the expected
// texts readable and exact.
QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row and fetches its columns by
// name and type, so a column and its QFETCH must be changed together.
class TstTempSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, also after a failed one, so that the
    // windows and timers of one row are gone before the next row sets up its board.
    void cleanup() { m_bench.reset(); }

    void cycleEntries_data();
    void cycleEntries();
    void leadingDecimal_data();
    void leadingDecimal();
    void thermSeconds_data();
    void thermSeconds();
    void thermInterval_data();
    void thermInterval();

    void routing_data();
    void routing();

    void firstFamilyOpensOnLocal();
    void remoteTwoCycleTime();
    void firstFamilyBoxes_data();
    void firstFamilyBoxes();
    void firstFamilyWithoutModel();
    void vccpLowReadAtEveryTabChange();
    void failingReadLeavesTheWindowUsable();

    void secondFamilyOpening();
    void secondFamilyBoxes_data();
    void secondFamilyBoxes();
    void offsetEntry_data();
    void offsetEntry();
    void offsetShown_data();
    void offsetShown();
    void resolutionIsWrittenBeforeTheOffsetIsShown();

    void thermOpening();
    void thermLimitCommit();
    void thermType();
    void thermIntervalAndStart();
    void thermTick();
    void thermRefresh();
    void thermDelayConfirmedWhileRunningRestartsTheCountdown();
    void tooltips_data();
    void tooltips();

    void thermChangeDuringAWait_data();
    void thermChangeDuringAWait();
    void tenSpacedThermCommitsAllReachTheChip();
    void boxTickedDuringAReload_data();
    void boxTickedDuringAReload();
    void offsetEnteredDuringARefresh();
    void cancelledReadKeepsTheControl_data();
    void cancelledReadKeepsTheControl();
    void cancelledReadInAChangePutsTheControlBack_data();
    void cancelledReadInAChangePutsTheControlBack();
    void closedDuringItsOpeningRead_data();
    void closedDuringItsOpeningRead();

private:
    // Null until a test calls bench(), and again after cleanup(). The helpers that read the trace
    // or open windows dereference it unchecked, so bench() has to come first.
    std::unique_ptr<WindowBench> m_bench;

    // A board with the chip of that model and those registers, set up as Finish does (with no
    // model: as after a skipped search); the trace starts empty.
    WindowBench& bench(std::optional<ChipModel> model, const Registers& registers = {}) {
        // A board needs some model even when the test wants none, so XFC5231 stands in here;
        // setModel below still gets the empty optional, and that is what makes the program see no
        // model.
        m_bench = std::make_unique<WindowBench>(model.value_or(ChipModel::XFC5231));
        for (const auto& [reg, value] : registers)
            m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
        // The registers are already set at this point, so whatever the setup below reads from the
        // board is the state the test asked for.
        m_bench->setModel(model);
        if (model)
            InitialiseDeviceObjects();
        // As Finish does for the second family.
        if (model == ChipModel::XFC5245 || model == ChipModel::XFC5246) {
            // These device objects are reached through global functions, so their numbers are set
            // again for each bench of the second family instead of relying on an earlier test.
            IntTempEx().SetTempNumber(2);
            ExtTemp1Ex().SetTempNumber(1);
            ExtTemp2Ex().SetTempNumber(3);
        }
        // The main window is created before the trace is cleared, so transfers made during setup
        // do not show up in the sequences that the tests compare.
        m_bench->main();
        m_bench->board().clearTrace();
        return *m_bench;
    }
    template <class T> T* open(const char* menu) {
        T* w = m_bench->openByMenu<T>(QLatin1String(menu));
        return w;
    }
    QStringList transfers() const { return chipTransfers(m_bench->trace()); }
    void clearTrace() { m_bench->board().clearTrace(); }
    // Opens the window that the menu item opens for the bench's model.
    shell::ChipWindow* openWindow(const char* menu, const QString& name) {
        return qobject_cast<shell::ChipWindow*>(m_bench->openByMenu(QLatin1String(menu), name));
    }

    // Runs `action` once, as the user would, while an operation of the window waits on the bus
    // and `ready` holds; gives whether it ran.
    std::function<bool()> duringWait(shell::ChipWindow* w, std::function<bool()> ready,
                                     std::function<void()> action) {
        // The flag is shared by the timer's lambda and the returned function. It has to live on
        // the heap because both are used after this function has returned.
        auto done = std::make_shared<bool>(false);
        // The timer is a child of the window and its lambda uses the window as context, so the
        // watching ends by itself if the window is destroyed before the action could run.
        auto* watch = new QTimer(w);
        watch->setInterval(1);
        connect(watch, &QTimer::timeout, w, [=] {
            // The action fires at the first timeout at which all three hold: not done yet, the
            // window busy, and the caller's condition met. The 1 ms interval is short against a
            // transfer that waits 20 ms, so a wait is hit many times over.
            if (*done || !w->busy() || !ready())
                return;
            *done = true;
            // The flag is set and the timer stopped before the action runs. The action may itself
            // run the event loop, and a timeout arriving inside it must not start the action a
            // second time.
            watch->stop();
            action();
        });
        watch->start();
        return [done] { return *done; };
    }

    // Searches the whole tree below the widget, so a control is found on a tab that is not shown
    // as well. A wrong name or type gives null and a warning; many callers use the result
    // directly, so the warning is the hint to look for when a test crashes.
    template <class T> static T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // Goes through a real click on the tab bar, not setCurrentIndex, so the change arrives as it
    // does from a user. A click on the tab already shown changes nothing and starts no reload,
    // which is why callers leave out tab 0 right after opening.
    static void showTab(QWidget* w, int index) {
        QTabBar* bar = child<QTabWidget>(w, "TempTab")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void click(QWidget* w, const QString& name) {
        auto* button = child<QAbstractButton>(w, name);
        // Within a helper QVERIFY leaves only the helper: the test is marked as failed but its
        // remaining lines still run. The check also demands that the control is on the visible tab
        // and enabled, as it must be for a user.
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QPoint at = button->rect().center();
        if (auto* box = qobject_cast<QCheckBox*>(button)) {
            QStyleOptionButton option;
            option.initFrom(box);
            // A check box may be wider than the part that reacts to the mouse, so the middle of
            // its rectangle can miss. The style is asked for the indicator's place and the click
            // goes to its centre.
            at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
    // The text box inside a number entry box.
    static QLineEdit* entry(QWidget* w, const QString& name) {
        // The number box and its inner line edit are found by object name, since the outer class
        // is not known here. Null comes back if either is absent.
        auto* box = child<QWidget>(w, name); // the control's class is the plugin's own
        return box ? box->findChild<QLineEdit*>("TextBox") : nullptr;
    }
    // The user types into a number entry box and presses Enter.
    static void confirm(QWidget* w, const QString& name, const QString& text) {
        QLineEdit* edit = entry(w, name);
        QVERIFY(edit);
        edit->setFocus();
        // The old text is removed with a key press of its own. Typing alone would replace the
        // selection, but with an empty text nothing would be typed and the old value would stay;
        // the rows for an empty entry need the box to be really empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // Return is what commits the entry. Text typed without it stays unconfirmed, a difference
        // that thermIntervalAndStart makes use of.
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// Conversions ------------------------------------------------------------------------------------

void TstTempSettings::cycleEntries_data() {
    // Entry n covers 8 x 2^n to 16 x 2^n cycles, at eight cycles a second: entry 3 starts at 64
    // cycles, which is 8 s, and ends at 128 cycles, 16 s. The gap shrinks by two blanks for each
    // extra character in the first half: 13 characters take 18 blanks, 14 take 16, 16 take 12 and
    // 18 take 8.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "8 Cycles (1s)" + blanks(18) + "16 Cycles (2s)";
    QTest::newRow("3") << 3 << "64 Cycles (8s)" + blanks(16) + "128 Cycles (16s)";
    QTest::newRow("4") << 4 << "128 Cycles (16s)" + blanks(12) + "256 Cycles (32s)";
    QTest::newRow("7") << 7 << "1024 Cycles (128s)" + blanks(8) + "2048 Cycles (256s)";
}

void TstTempSettings::cycleEntries() {
    QFETCH(int, index);
    QFETCH(QString, text);
    // Eight entries match the three bits that hold the choice in the chip, so a longer or shorter
    // list would give indexes that do not fit the register codes.
    QCOMPARE(TempFields::cycleEntries().size(), 8);
    QCOMPARE(TempFields::cycleEntries().at(index), text);
}

void TstTempSettings::leadingDecimal_data() {
    // The rows state the rule that the longest number at the start of the text counts and the rest
    // is ignored, so "1.2.3" gives 1.2 and "3.5abc" gives 3.5. Digits on one side of the point are
    // enough; without a digit there is no number at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("2.5") << "2.5" << true << 2.5;
    QTest::newRow("100") << "100" << true << 100.0;
    QTest::newRow(".5") << ".5" << true << 0.5;
    QTest::newRow("3.") << "3." << true << 3.0;
    QTest::newRow("-1.5, as the box shows a negative offset") << "-1.5" << true << -1.5;
    QTest::newRow("a second point ends the number") << "1.2.3" << true << 1.2;
    QTest::newRow("trailing text") << "3.5abc" << true << 3.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("a lone point") << "." << false << 0.0;
    QTest::newRow("a lone minus") << "-" << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
}

void TstTempSettings::leadingDecimal() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    const std::optional<double> got = TempFields::leadingDecimal(text);
    QCOMPARE(got.has_value(), number);
    // For the rows without a number the value column is a filler and is not compared, because
    // reading an empty optional is not allowed.
    if (number)
        QCOMPARE(*got, value);
}

void TstTempSettings::thermSeconds_data() {
    // The seconds are (count + 1) x 0.02276: count 10 gives 11 x 0.02276 = 0.25036 and the largest
    // count, 255, gives 256 x 0.02276 = 5.82656. Count 0 therefore shows one full step, not zero.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0.02276";
    QTest::newRow("10") << 10 << "0.25036";
    QTest::newRow("50") << 50 << "1.16076";
    QTest::newRow("100") << 100 << "2.29876";
    QTest::newRow("255") << 255 << "5.82656";
}

void TstTempSettings::thermSeconds() {
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(ThermFields::secondsText(ThermFields::seconds(count)), text);
}

void TstTempSettings::thermInterval_data() {
    // The delay is rounded to a whole number and never falls below 23. Halves go to the even
    // neighbour, so 23.5 and 24.5 both become 24; the usual rounding up would turn 24.5 into 25.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("interval");
    QTest::newRow("5 below the minimum") << 5.0 << 23;
    QTest::newRow("22.9 below the minimum") << 22.9 << 23;
    QTest::newRow("0") << 0.0 << 23;
    QTest::newRow("23") << 23.0 << 23;
    QTest::newRow("23.5 to the even neighbour") << 23.5 << 24;
    QTest::newRow("24.5 to the even neighbour") << 24.5 << 24;
    QTest::newRow("3000") << 3000.0 << 3000;
}

void TstTempSettings::thermInterval() {
    QFETCH(double, value);
    QFETCH(int, interval);
    QCOMPARE(ThermFields::interval(value), interval);
}

// Routing ----------------------------------------------------------------------------------------

void TstTempSettings::routing_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("window");
    QTest::newRow("XFC5246") << ChipModel::XFC5246 << TemperatureSettings46FRM::Name;
    QTest::newRow("XFC5245") << ChipModel::XFC5245 << TemperatureSettings46FRM::Name;
    QTest::newRow("XFC5243") << ChipModel::XFC5243 << TemperatureSettingsFRM::Name;
    QTest::newRow("XFC5231") << ChipModel::XFC5231 << TemperatureSettingsFRM::Name;
}

void TstTempSettings::routing() {
    QFETCH(ChipModel, model);
    QFETCH(QString, window);
    // Both ways in have to reach the same window. A new bench in each pass ensures that the second
    // one really opens a window instead of finding the one left by the first.
    for (const bool key : {false, true}) {
        bench(model);
        QWidget* w = key ? m_bench->openByKey("Temp", window) : m_bench->openByMenu("mnuConfigTemps", window);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The window has to sit in an MDI subwindow of the main window; closedDuringItsOpeningRead
        // depends on this when it closes the window through its parent.
        QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QCOMPARE(w->windowTitle(), "Temperature Settings");
        QCOMPARE(child<QTabWidget>(w, "TempTab")->tabText(2), "Remote 2");
    }
    // Uses the bench left by the loop's second pass. The THERM window has the same name for the
    // four models in the table, while the settings window differs by family.
    QWidget* therm = m_bench->openByKey("THERMTimer", THERMFRM::Name);
    QVERIFY(therm && therm->isVisible());
    QCOMPARE(therm->windowTitle(), "THERM Timer Input Programming");
}

// First family -----------------------------------------------------------------------------------

void TstTempSettings::firstFamilyOpensOnLocal() {
    // The local cycle time lies in bits 3 to 5 of register 0x37, so 0x18 is index 3. In 0x36 the
    // bit 0x40 is the local dynamic Tmin and 0x08 the local operating point copy; 0x48 sets both
    // and leaves Vccp low, 0x02, clear.
    bench(ChipModel::XFC5243, {{0x37, 0x18}, {0x36, 0x48}});
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    QVERIFY(w);
    QCOMPARE(child<QTabWidget>(w, "TempTab")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "RemoteCycleCOMBO_0")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>(w, "RemoteCycleCOMBO_0")->currentText(),
             "64 Cycles (8s)" + blanks(16) + "128 Cycles (16s)");
    QVERIFY(child<QCheckBox>(w, "EnableTminCHK_0")->isChecked());
    QVERIFY(child<QCheckBox>(w, "CopyOpPtCHK_0")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "VccpLowCHK")->isChecked());
    // Each control the refresh changed wrote its value back.
    QCOMPARE(transfers(), seq("R 37, R 37, W 37 18, R 36, R 36, W 36 48, R 36, R 36, W 36 48, R 36"));
    // The other tabs are not read yet.
    QCOMPARE(child<QComboBox>(w, "RemoteCycleCOMBO_2")->currentIndex(), -1);
}

void TstTempSettings::remoteTwoCycleTime() {
    bench(ChipModel::XFC5243);
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    showTab(w, 2);
    clearTrace();
    // Index 5 is binary 101 and is split over two registers: the low bits 01 go to bits 6 and 7 of
    // 0x37, giving 0x40, and the high bit goes to bit 0 of 0x36, giving 0x01. Both are changed by
    // a read followed by a write, to keep the neighbouring bits.
    child<QComboBox>(w, "RemoteCycleCOMBO_2")->setCurrentIndex(5);
    QCOMPARE(transfers(), seq("R 37, W 37 40, R 36, W 36 01"));
    showTab(w, 0);
    // The list is moved off 5 before the chip is set behind the window. Otherwise the last
    // comparison would pass even if showing the tab read nothing.
    child<QComboBox>(w, "RemoteCycleCOMBO_2")->setCurrentIndex(0);
    clearTrace();
    m_bench->board().setReg(0x37, 0x40);
    m_bench->board().setReg(0x36, 0x01);
    showTab(w, 2);
    QCOMPARE(child<QComboBox>(w, "RemoteCycleCOMBO_2")->currentIndex(), 5);
}

void TstTempSettings::firstFamilyBoxes_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    // The expected value is the whole register 0x36, which starts at zero. A box that touched a
    // neighbour's bit would fail even if its own bit were right.
    QTest::addColumn<int>("reg36");
    QTest::newRow("Copy R1 Temp to R1 OpPoint") << 1 << "CopyOpPtCHK_1" << 0x04;
    QTest::newRow("Copy R2 Temp to R2 OpPoint") << 2 << "CopyOpPtCHK_2" << 0x10;
    QTest::newRow("dynamic Tmin, local") << 0 << "EnableTminCHK_0" << 0x40;
    QTest::newRow("dynamic Tmin, remote 1") << 1 << "EnableTminCHK_1" << 0x20;
    QTest::newRow("Vccp low on Remote 2") << 2 << "VccpLowCHK" << 0x02;
}

void TstTempSettings::firstFamilyBoxes() {
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(int, reg36);
    bench(ChipModel::XFC5232, {{0x36, 0x00}});
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    if (tab)
        showTab(w, tab);
    click(w, box);
    QCOMPARE(m_bench->board().reg(0x36), reg36);
    // The second click has to clear the same bit again, which shows that the box writes its state
    // and does not merely set the bit.
    click(w, box);
    QCOMPARE(m_bench->board().reg(0x36), 0x00);
}

void TstTempSettings::firstFamilyWithoutModel() {
    // 0x37 holds 0x3F so that a read would be noticed: bits 3 to 5 would give index 7, while index
    // 0 is expected.
    bench(std::nullopt, {{0x36, 0x02}, {0x37, 0x3F}});
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    QVERIFY(w);
    // The channels have no registers: first entry, boxes clear; Vccp low still reads 0x36 (and,
    // its box changed, writes it back).
    QCOMPARE(child<QComboBox>(w, "RemoteCycleCOMBO_0")->currentIndex(), 0);
    QVERIFY(!child<QCheckBox>(w, "EnableTminCHK_0")->isChecked());
    QVERIFY(child<QCheckBox>(w, "VccpLowCHK")->isChecked());
    QCOMPARE(transfers(), seq("R 36, R 36, W 36 02"));
    clearTrace();
    // Without registers behind them, a click on the box and a new list entry must stay off the bus
    // entirely. The Vccp box, which does not belong to a channel, still reads and writes 0x36
    // afterwards.
    click(w, "EnableTminCHK_0");
    child<QComboBox>(w, "RemoteCycleCOMBO_0")->setCurrentIndex(4);
    QCOMPARE(transfers(), QStringList());
    click(w, "VccpLowCHK");
    QCOMPARE(transfers(), seq("R 36, W 36 00"));
}

void TstTempSettings::vccpLowReadAtEveryTabChange() {
    bench(ChipModel::XFC5243, {{0x36, 0x00}});
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    auto* vccp = child<QCheckBox>(w, "VccpLowCHK");
    QVERIFY(!vccp->isChecked());
    // The bit changes behind the window; each tab shown, the box follows the chip, whichever tab
    // it is and whether or not that tab was shown before.
    bool set = false;
    // The window opens on tab 0, so each entry is a real change of tab. The order covers tabs
    // shown for the first time and tabs returned to, and the bit is flipped before each step, so a
    // box that kept its old state would be wrong every time.
    for (const int tab : {1, 2, 0, 2, 1}) {
        set = !set;
        m_bench->board().setReg(0x36, set ? 0x02 : 0x00);
        clearTrace();
        showTab(w, tab);
        QCOMPARE(vccp->isChecked(), set);
        QVERIFY(transfers().contains("R 36"));
        // Shown as read: the register keeps its value.
        QCOMPARE(m_bench->board().reg(0x36), set ? 0x02 : 0x00);
    }
}

void TstTempSettings::failingReadLeavesTheWindowUsable() {
    bench(ChipModel::XFC5231, {{0x36, 0x40}});
    m_bench->useSMBus();
    // The fault names the bus and direction, the device address, the register and which occurrence
    // to hit: here the first SMBus read of 0x37 at 2E. Later reads of that register succeed, which
    // lets the second half of the test go on.
    QVERIFY(m_bench->board().faults().parse("smbus-read@2E:37#1"));
    auto* w = open<TemperatureSettingsFRM>("mnuConfigTemps");
    QVERIFY(w);
    // One failed read gives one message. The count is compared again at the end to show that the
    // next tab change raises no further one.
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().title, "Temperature Settings");
    // The refresh was abandoned at the failing read.
    QCOMPARE(transfers(), QStringList());
    QVERIFY(!w->busy());
    // Showing another tab starts a new refresh. It has to run although the previous one was cut
    // short, so the abandoned operation must not leave the window marked as busy.
    showTab(w, 1);
    QVERIFY(child<QCheckBox>(w, "EnableTminCHK_1")->isChecked() == false);
    QVERIFY(transfers().contains("R 36"));
    QCOMPARE(m_bench->messages().boxes().size(), 1);
}

// Second family ----------------------------------------------------------------------------------

void TstTempSettings::secondFamilyOpening() {
    // 0x30 in 0x63 selects the 7 s smoothing entry, 0x10 in 0x73 is averaging, and 0x01 in 0x7C
    // means half-degree steps in the normal range. Offset code 0x04 is then 4 x 0.5 = 2 degrees.
    bench(ChipModel::XFC5245, {{0x63, 0x30}, {0x7C, 0x01}, {0x71, 0x04}, {0x73, 0x10}});
    auto* w = open<TemperatureSettings46FRM>("mnuConfigTemps");
    QVERIFY(w);
    QCOMPARE(child<QComboBox>(w, "PWMRampUpSpeedCOMBO_0")->currentText(), "7s (0%-100%)");
    QVERIFY(child<QCheckBox>(w, "AveragingCHK_0")->isChecked());
    QCOMPARE(child<QComboBox>(w, "TempOffsetResolutionCOMBO")->currentIndex(), 1);
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "2");
    // Smoothing list, its box, slow bit, mask, offset (with the resolution), averaging, resolution;
    // the lists that changed write back, the resolution list also showing the offset again.
    QCOMPARE(transfers(),
             seq("R 63, R 63, W 63 30, R 63, R 5D, R 74, R 71, R 7C, R 73, R 73, W 73 10, R 7C, R 7C, "
                 "W 7C 01, R 71, R 7C"));
    // Opening writes back the controls that changed, so it is checked that these writes leave the
    // chip with the values it had.
    QCOMPARE(m_bench->board().reg(0x63), 0x30);
    QCOMPARE(m_bench->board().reg(0x7C), 0x01);
}

void TstTempSettings::secondFamilyBoxes_data() {
    // The bit and even the register depend on the channel: local smoothing is bit 0x80 of 0x63,
    // remote 1 smoothing bit 0x08 of 0x62. Mixed up channels would show as a wrong register or a
    // wrong value.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("slow, remote 2") << 2 << "SlowBitCHK_2" << 0x5E << 0x08;
    QTest::newRow("slow, local") << 0 << "SlowBitCHK_0" << 0x5D << 0x08;
    QTest::newRow("mask, remote 1") << 1 << "MaskInterrupt_1" << 0x74 << 0x10;
    QTest::newRow("smoothing, local") << 0 << "ImprovedAcousticRampUpCHK_0" << 0x63 << 0x80;
    QTest::newRow("smoothing, remote 1") << 1 << "ImprovedAcousticRampUpCHK_1" << 0x62 << 0x08;
    // The averaging box exists once and is no part of a channel. Since click() demands a visible
    // control, this row also shows that it can be reached while Remote 2 is shown.
    QTest::newRow("averaging on Remote 2") << 2 << "AveragingCHK_0" << 0x73 << 0x10;
}

void TstTempSettings::secondFamilyBoxes() {
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(int, reg);
    QFETCH(int, value);
    bench(ChipModel::XFC5246);
    auto* w = open<TemperatureSettings46FRM>("mnuConfigTemps");
    if (tab)
        showTab(w, tab);
    click(w, box);
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
}

void TstTempSettings::offsetEntry_data() {
    // In 0x7C bit 0 set means the normal range and clear the extended one; bit 1 set means steps
    // of 1 degree and clear 0.5 degree.
    QTest::addColumn<int>("reg7C");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -1: nothing written
    QTest::addColumn<QString>("shown");
    QTest::newRow("2.5 at 0.5 degree") << 0x01 << "2.5" << 0x05 << "2.5";
    // 100 degrees would be 200 half-degree steps, more than the code can hold, so 0x7F is written.
    // The box keeps the number as typed; it is not replaced by the limited value.
    QTest::newRow("100 at 0.5 degree, the largest code") << 0x01 << "100" << 0x7F << "100";
    QTest::newRow("empty: reloaded") << 0x01 << "" << -1 << "3";
    QTest::newRow("a lone point: reloaded") << 0x01 << "." << -1 << "3";
    // The code is rounded with halves to the even neighbour: 2.5 gives 2 and, in the next row, 3.5
    // gives 4. The box still shows the fraction as it was entered.
    QTest::newRow("2.5 at 1 degree") << 0x03 << "2.5" << 0x02 << "2.5";
    QTest::newRow("3.5 at 1 degree") << 0x03 << "3.5" << 0x04 << "3.5";
    // In the extended range zero lies at 0x40, so 100 degrees would be 200 + 64 = 264; the code
    // stops at 0xFF.
    QTest::newRow("100 in the extended range at 0.5 degree") << 0x00 << "100" << 0xFF << "100";
}

void TstTempSettings::offsetEntry() {
    QFETCH(int, reg7C);
    QFETCH(QString, text);
    QFETCH(int, written);
    QFETCH(QString, shown);
    // The starting code follows the range: 6 half-degree steps are 0x06 in the normal range and
    // 0x40 + 6 = 0x46 in the extended one. The rejected entries have to bring this 3 back into the
    // box.
    const int code = reg7C & 0x01 ? 0x06 : 0x46; // 3 degrees at 0.5 degree
    bench(ChipModel::XFC5245, {{0x7C, reg7C}, {0x71, code}});
    auto* w = open<TemperatureSettings46FRM>("mnuConfigTemps");
    clearTrace();
    confirm(w, "TemperatureOffsetTXT_0", text);
    // Reads are left out, because a rejected entry is allowed to read the chip again to restore
    // the box; what matters is that it writes nothing.
    const QStringList writes = transfers().filter("W ");
    if (written < 0) {
        QCOMPARE(writes, QStringList());
        QCOMPARE(m_bench->board().reg(0x71), code);
    } else {
        QCOMPARE(writes, QStringList{QStringLiteral("W 71 %1").arg(written, 2, 16, QChar('0')).toUpper()});
    }
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), shown);
}

void TstTempSettings::offsetShown_data() {
    QTest::addColumn<int>("reg7C");
    QTest::addColumn<QString>("shown");
    QTest::newRow("-3 at 0.5 degree") << 0x01 << "-1.5";
    QTest::newRow("-3 at 1 degree") << 0x03 << "-3";
}

void TstTempSettings::offsetShown() {
    QFETCH(int, reg7C);
    QFETCH(QString, shown);
    // Code 0x83 is a sign bit with magnitude 3, so it stands for -3 steps: -1.5 at half a degree
    // and -3 at one degree.
    bench(ChipModel::XFC5245, {{0x7C, reg7C}, {0x71, 0x83}});
    auto* w = open<TemperatureSettings46FRM>("mnuConfigTemps");
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), shown);
    // Confirming what is shown writes the same code back.
    clearTrace();
    QLineEdit* edit = entry(w, "TemperatureOffsetTXT_0");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    // A round trip must not drift: -1.5 has to be turned back into exactly 0x83, in a single
    // write.
    QCOMPARE(transfers().filter("W "), QStringList{"W 71 83"});
}

void TstTempSettings::resolutionIsWrittenBeforeTheOffsetIsShown() {
    bench(ChipModel::XFC5245, {{0x7C, 0x01}, {0x71, 0x06}});
    auto* w = open<TemperatureSettings46FRM>("mnuConfigTemps");
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "3");
    clearTrace();
    // Index 0 sets bit 1 of 0x7C, so 0x01 becomes 0x03 with the range bit kept. The offset code
    // 0x06 stays as it is in the chip, but now reads as 6 degrees where it was 3.
    child<QComboBox>(w, "TempOffsetResolutionCOMBO")->setCurrentIndex(0);
    // The two reads after the write show the offset again. If they came before it, the box would
    // be computed with the old resolution and keep showing 3.
    QCOMPARE(transfers(), seq("R 7C, W 7C 03, R 71, R 7C"));
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "6");
    clearTrace();
    child<QComboBox>(w, "TempOffsetResolutionCOMBO")->setCurrentIndex(1);
    QCOMPARE(transfers(), seq("R 7C, W 7C 01, R 71, R 7C"));
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "3");
}

// THERM timer input ------------------------------------------------------------------------------

void TstTempSettings::thermOpening() {
    // Bit 0x02 of 0x78 is the one the type list writes, see thermType. It is set here so that a
    // window that did show the chip's type would fail the check for index -1.
    bench(ChipModel::XFC5243, {{0x7A, 100}, {0x78, 0x02}});
    auto* w = open<THERMFRM>("mnuTHERM");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "THERM Timer Input Programming");
    QCOMPARE(child<instruments::GSlider>(w, "THERMLimitSlider")->value(), 100);
    QCOMPARE(child<QLabel>(w, "THERMLimitLBL")->text(), "2.29876");
    // A single read and no write: unlike the settings lists, the limit slider does not write back
    // when it is set from the chip.
    QCOMPARE(transfers(), seq("R 7A"));
    // No THERM type is shown, whatever the chip holds, and nothing runs.
    QCOMPARE(child<QComboBox>(w, "THERMTYPECOMBO")->currentIndex(), -1);
    QCOMPARE(child<QPushButton>(w, "StartCMD")->text(), "Start");
    QCOMPARE(entry(w, "THERMAssertionCountTXT")->text(), "3000");
    QVERIFY(!w->timer()->isActive());
}

void TstTempSettings::thermLimitCommit() {
    bench(ChipModel::XFC5231, {{0x7A, 100}});
    auto* w = open<THERMFRM>("mnuTHERM");
    clearTrace();
    auto* slider = child<instruments::GSlider>(w, "THERMLimitSlider");
    // End moves the slider to its maximum, 255. The limit fills the whole register, so the write
    // needs no read before it.
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(transfers(), seq("W 7A FF"));
    QCOMPARE(child<QLabel>(w, "THERMLimitLBL")->text(), "5.82656");
    // Moving it shows the seconds; only the commit writes.
    clearTrace();
    const QPoint grab = slider->thumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    // The move event is built by hand so that it carries the left button as held down; the slider
    // has to see it as part of a drag. No button goes in as the cause, since a move is not caused
    // by one.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(0, 40)), slider->mapToGlobal(QPointF(grab)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // Where 40 pixels lead depends on the size of the slider, so the value reached is read back
    // and the label and the later write are compared with it instead of a fixed number.
    const int dragged = static_cast<int>(slider->value());
    QVERIFY(dragged < 255);
    QCOMPARE(child<QLabel>(w, "THERMLimitLBL")->text(),
             ThermFields::secondsText(ThermFields::seconds(dragged)));
    QCOMPARE(transfers(), QStringList());
    // Releasing at the place of the last move commits the value already shown. One write is
    // expected for the whole drag, however many values it passed through.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(0, 40));
    QCOMPARE(transfers(), QStringList{QStringLiteral("W 7A %1").arg(dragged, 2, 16, QChar('0')).toUpper()});
}

void TstTempSettings::thermType() {
    bench(ChipModel::XFC5245, {{0x78, 0x09}});
    auto* w = open<THERMFRM>("mnuTHERM");
    clearTrace();
    // Entry 1 sets bit 0x02, so 0x09 becomes 0x0B, and entry 0 clears it again. The other bits of
    // 0x78 belong to other settings and have to survive both changes, hence the read before the
    // write.
    child<QComboBox>(w, "THERMTYPECOMBO")->setCurrentIndex(1);
    QCOMPARE(transfers(), seq("R 78, W 78 0B"));
    child<QComboBox>(w, "THERMTYPECOMBO")->setCurrentIndex(0);
    QCOMPARE(m_bench->board().reg(0x78), 0x09);
}

void TstTempSettings::thermIntervalAndStart() {
    bench(ChipModel::XFC5231);
    auto* w = open<THERMFRM>("mnuTHERM");
    // A confirmed delay is kept, but nothing ticks until Start.
    confirm(w, "THERMAssertionCountTXT", "3000");
    QCOMPARE(w->timer()->interval(), 3000);
    QVERIFY(!w->timer()->isActive());
    QCOMPARE(child<QPushButton>(w, "StartCMD")->text(), "Start");
    // An unconfirmed 5 is raised to the minimum by Start.
    QLineEdit* edit = entry(w, "THERMAssertionCountTXT");
    // The text is typed without Return on purpose, so that Start itself has to take it over;
    // confirm() would hide whether it does.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "5");
    click(w, "StartCMD");
    QCOMPARE(child<QPushButton>(w, "StartCMD")->text(), "Stop");
    QVERIFY(w->timer()->isActive());
    QCOMPARE(w->timer()->interval(), 23);
    // The box has to show the delay in use, so the text is corrected along with the timer's
    // interval.
    QCOMPARE(edit->text(), "23");
    // Confirmed while running: the new interval, counted from now.
    confirm(w, "THERMAssertionCountTXT", "250");
    QCOMPARE(w->timer()->interval(), 250);
    QVERIFY(w->timer()->isActive());
    confirm(w, "THERMAssertionCountTXT", "5");
    QCOMPARE(edit->text(), "23");
    QCOMPARE(w->timer()->interval(), 23);
    click(w, "StartCMD");
    QCOMPARE(child<QPushButton>(w, "StartCMD")->text(), "Start");
    QVERIFY(!w->timer()->isActive());
}

void TstTempSettings::thermTick() {
    // Register 0x79 holds the assertion time and 0x7A the limit, both as counts. Ten gives 0.25036
    // s and zero gives 0.02276 s, two values that cannot be confused if the lines were swapped.
    bench(ChipModel::XFC5231, {{0x79, 10}, {0x7A, 0}});
    auto* w = open<THERMFRM>("mnuTHERM");
    auto* strip = child<instruments::Strip>(w, "THERMTimerStrip");
    QCOMPARE(strip->captionText(1), "THERM assertions");
    QCOMPARE(strip->captionText(2), "THERM timer limit");
    clearTrace();
    confirm(w, "THERMAssertionCountTXT", "23");
    click(w, "StartCMD");
    // The number of ticks is not fixed, as it depends on the speed of the machine; one point is
    // enough for the comparisons below.
    QTRY_VERIFY(strip->pointCount(0) >= 1);
    click(w, "StartCMD");
    // Compared after Stop, so that no further tick changes the counts. A tick adds a point to both
    // lines, which keeps them the same length.
    QCOMPARE(strip->pointCount(1), strip->pointCount(0));
    QVERIFY(qAbs(strip->points(0).front() - 0.25036) < 1e-9);
    QVERIFY(qAbs(strip->points(1).front() - 0.02276) < 1e-9);
    // The trace was cleared before the delay was confirmed, so this also shows that confirming and
    // starting cause no transfer ahead of the first tick.
    QCOMPARE(transfers().first(), "R 79");
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstTempSettings::thermRefresh() {
    bench(ChipModel::XFC5244, {{0x7A, 100}});
    auto* w = open<THERMFRM>("mnuTHERM");
    // Changed on the board behind the window, so the new value can reach the slider only through
    // the Refresh.
    m_bench->board().setReg(0x7A, 50);
    clearTrace();
    click(w, "RefreshCMD");
    QCOMPARE(transfers(), seq("R 7A"));
    QCOMPARE(child<instruments::GSlider>(w, "THERMLimitSlider")->value(), 50);
    QCOMPARE(child<QLabel>(w, "THERMLimitLBL")->text(), "1.16076");
}

void TstTempSettings::thermDelayConfirmedWhileRunningRestartsTheCountdown() {
    bench(ChipModel::XFC5231);
    auto* w = open<THERMFRM>("mnuTHERM");
    confirm(w, "THERMAssertionCountTXT", "3000");
    click(w, "StartCMD");
    QTimer* timer = w->timer();
    QVERIFY(timer->isActive());
    // Once a good part of the countdown has passed, the same delay confirmed starts it again from
    // the full interval, and so does a new one. (The margins leave room for a busy machine.)
    QTRY_VERIFY(timer->remainingTime() < 2400);
    confirm(w, "THERMAssertionCountTXT", "3000");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    QVERIFY2(timer->remainingTime() > 2700, qPrintable(QString::number(timer->remainingTime())));
    QTRY_VERIFY(timer->remainingTime() < 2400);
    confirm(w, "THERMAssertionCountTXT", "2950");
    // With the new delay the limit moves along: 2950 less the same 300 ms is 2650, still well
    // above the 2400 reached before confirming.
    QCOMPARE(timer->interval(), 2950);
    QVERIFY2(timer->remainingTime() > 2650, qPrintable(QString::number(timer->remainingTime())));
    QCOMPARE(child<QPushButton>(w, "StartCMD")->text(), "Stop");
    click(w, "StartCMD");
}

void TstTempSettings::tooltips_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");  // with three tips: the name without its tab's index
    QTest::addColumn<QStringList>("tips"); // one, or one per tab: local, remote 1, remote 2
    // The helper puts the columns in the order declared above. The three lambdas below fix the
    // model, the menu item and the window for their group, so a row names just the control and its
    // tips.
    const auto row = [](const char* name, ChipModel model, const char* menu, const char* window,
                        const QString& control, const QStringList& tips) {
        QTest::newRow(name) << model << QString::fromLatin1(menu) << QString::fromLatin1(window) << control
                            << tips;
    };
    const auto first = [&](const char* name, const QString& control, const QStringList& tips) {
        row(name, ChipModel::XFC5231, "mnuConfigTemps", TemperatureSettingsFRM::Name, control, tips);
    };
    first("first family: tabs", "TempTab", {"Temperature channel tab."});
    // Three equal tips and not one: the length of the list tells the test whether to look for the
    // plain name or for the names ending in _0, _1 and _2.
    first("first family: cycle time", "RemoteCycleCOMBO", QStringList(3, "Dyanamic TMin timer."));
    // Tips are compared character by character, double blanks included, so a change to a text in
    // the window has to be made here as well.
    first("first family: dynamic Tmin", "EnableTminCHK",
          {"Enable Dynamic Tmin for Local temperature channel.",
           "Enable Dynamic Tmin for remote 1 temperature channel.",
           "Enable Dynamic Tmin for remote 2  temperature channel."});
    first("first family: operating point", "CopyOpPtCHK",
          {"Enable dynamic operating point for local temp.",
           "Enable dynamic operating point for remote 1 temp.",
           "Enable dynamic operating point for remote 2  temp."});
    first("first family: Vccp low", "VccpLowCHK", {"Enable Vccp low feature."});

    const auto second = [&](const char* name, const QString& control, const QStringList& tips) {
        row(name, ChipModel::XFC5245, "mnuConfigTemps", TemperatureSettings46FRM::Name, control, tips);
    };
    second("second family: tabs", "TempTab", {"Temperature channel select tab."});
    second("second family: smoothing time", "PWMRampUpSpeedCOMBO",
           {"Temperature smoothing time for local temperature channel",
            "Temperature smoothing time for remote 1 temperature channel",
            "Temperature smoothing time for remote 2  temperature channel"});
    second("second family: smoothing", "ImprovedAcousticRampUpCHK",
           {"Enable local temp temperature smoothing.", "Enable remote 1 temp temperature smoothing.",
            "Enable remote 2 temp temperature smoothing."});
    second("second family: slow bit", "SlowBitCHK",
           {"Increase temperature smoothing on local channel X4.",
            "Increase temperature smoothing on remote 1 channel X4.",
            "Increase temperature smoothing on remote 2 channel X4."});
    second("second family: mask", "MaskInterrupt",
           {"Mask local temp SMBAlert.", "Mask remote 1 temp SMBAlert.", "Mask remote 2 temp SMBAlert."});
    second("second family: offset", "TemperatureOffsetTXT",
           {"Local temperature error offset.", "Remote 1 temperature error offset.",
            "Remote 2 temperature error offset."});
    second("second family: resolution", "TempOffsetResolutionCOMBO",
           {"Set the resolution of the offset erro register."});
    second("second family: averaging", "AveragingCHK_0", {"Enable ADC averaging/smoothing."});
    second("second family: refresh", "RefreshCMD", {"Refresh this form."});

    const auto therm = [&](const char* name, const QString& control, const QStringList& tips) {
        row(name, ChipModel::XFC5243, "mnuTHERM", THERMFRM::Name, control, tips);
    };
    therm("THERM: graph", "THERMTimerStrip", {"THERM timer assertion graph."});
    therm("THERM: limit", "THERMLimitSlider", {"THERM Timer Limit"});
    therm("THERM: delay", "THERMAssertionCountTXT", {"Read THERM assertions delay"});
    therm("THERM: start", "StartCMD", {"Start monitoring THERM assertions"});
    therm("THERM: refresh", "RefreshCMD", {"Single refresh of the THERM assertion register."});
    // An empty tip is an expectation of its own: this list has none, and a tip added to it would
    // fail the row.
    therm("THERM: type has none", "THERMTYPECOMBO", {""});
}

void TstTempSettings::tooltips() {
    QFETCH(ChipModel, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QStringList, tips);
    bench(model);
    QWidget* w = openWindow(qPrintable(menu), window);
    QVERIFY(w);
    // With one tip the name is used as it stands. That covers controls that exist once, and
    // AveragingCHK_0, whose row already gives the full name.
    if (tips.size() == 1) {
        QCOMPARE(child<QWidget>(w, control)->toolTip(), tips.first());
        return;
    }
    // The controls of the tabs not shown are found too, so no tab has to be opened; the tips are
    // set independently of any reading.
    for (int k = 0; k < 3; ++k) {
        auto* c = child<QWidget>(w, control + QLatin1Char('_') + QString::number(k));
        QVERIFY(c);
        QCOMPARE(c->toolTip(), tips.at(k));
    }
}

// On a slow or failing bus -----------------------------------------------------------------------

void TstTempSettings::thermChangeDuringAWait_data() {
    QTest::addColumn<bool>("refresh"); // made during a Refresh; else during a tick of the plot
    QTest::addColumn<bool>("slider");  // the limit slider one step up; else "THERM is timer input"
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("THERM limit committed during a tick") << false << true << 0x7A << 11;
    QTest::newRow("THERM is timer input during a tick") << false << false << 0x78 << 0x0B;
    // The Refresh shows the chip's 10 meanwhile; the slider shows the user's 11 again.
    QTest::newRow("THERM limit committed during Refresh") << true << true << 0x7A << 11;
}

void TstTempSettings::thermChangeDuringAWait() {
    QFETCH(bool, refresh);
    QFETCH(bool, slider);
    QFETCH(int, reg);
    QFETCH(int, value);
    bench(ChipModel::XFC5231, {{0x7A, 10}, {0x78, 0x09}});
    auto* w = open<THERMFRM>("mnuTHERM");
    // Switched after the window is open, so the opening itself is over quickly and the wait that
    // duringWait looks for belongs to the tick or the Refresh.
    m_bench->useSMBus(); // every transfer waits 20 ms with the event loop running
    confirm(w, "THERMAssertionCountTXT", "23");
    auto* limit = child<instruments::GSlider>(w, "THERMLimitSlider");
    auto* type = child<QComboBox>(w, "THERMTYPECOMBO");
    clearTrace();
    const auto made = duringWait(
        w, [&] { return refresh || transfers().contains("R 79"); },
        [&] {
            if (slider)
                QTest::keyClick(limit, Qt::Key_Up);
            else
                type->setCurrentIndex(1);
        });
    click(w, refresh ? "RefreshCMD" : "StartCMD");
    QTRY_VERIFY(made());
    // Looked at twice: here the change has arrived, and after the window has come to rest nothing
    // may have put the old value back.
    QTRY_COMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    // Without Stop the ticks would go on every 23 ms and the window might not be found idle below.
    if (!refresh)
        click(w, "StartCMD");
    // A change made while an operation waits is held back until that operation is over. The window
    // is at rest only when it is neither busy nor holding such a change.
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    if (slider) {
        QCOMPARE(limit->value(), 11);
        QCOMPARE(child<QLabel>(w, "THERMLimitLBL")->text(), "0.27312");
    } else {
        QCOMPARE(type->currentIndex(), 1);
    }
    // The Refresh reads 10 and the held change follows as a write of 11, 0x0B. A second write
    // would mean that showing the chip's value had been taken for a change by the user.
    if (refresh)
        QCOMPARE(transfers(), seq("R 7A, W 7A 0B"));
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstTempSettings::tenSpacedThermCommitsAllReachTheChip() {
    bench(ChipModel::XFC5231, {{0x7A, 10}});
    auto* w = open<THERMFRM>("mnuTHERM");
    m_bench->useSMBus();
    confirm(w, "THERMAssertionCountTXT", "23");
    auto* limit = child<instruments::GSlider>(w, "THERMLimitSlider");
    // Ten steps up, each made while a tick waits on the bus and only once the step before has
    // reached the chip, so that no two presses fall into one wait however slow the machine.
    int commits = 0;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        // After the third press, for instance, the fourth waits until three writes of 0x7A are in
        // the trace. The busy check then makes sure that it falls into a wait again.
        if (commits == 10 || !w->busy() || transfers().filter("W 7A").size() < commits)
            return;
        // Counted before the key press: should a timeout arrive while the press is handled, it
        // sees the new count, finds the write still outstanding and returns.
        ++commits;
        QTest::keyClick(limit, Qt::Key_Up);
    });
    clearTrace();
    click(w, "StartCMD");
    watch.start();
    // Far more than the default time, since each step needs a tick and several waiting transfers
    // before the next one may start.
    QTRY_COMPARE_WITH_TIMEOUT(commits, 10, 60000);
    watch.stop();
    QTRY_COMPARE(m_bench->board().reg(0x7A), 20);
    click(w, "StartCMD");
    QCOMPARE(limit->value(), 20);
    QStringList expected;
    // The limit went from 10 to 20 in single steps, so the writes have to be 0B to 14 in this
    // order, with none left out, joined or repeated.
    for (int v = 11; v <= 20; ++v)
        expected << QStringLiteral("W 7A %1").arg(v, 2, 16, QChar('0')).toUpper();
    QCOMPARE(transfers().filter("W 7A"), expected);
}

void TstTempSettings::boxTickedDuringAReload_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("reload"); // "refresh", or the tab shown
    QTest::addColumn<QString>("after");  // the box is ticked once this transfer is in the trace
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    // The refresh has already passed register 0x74 when 0x73 is read, as the sequence in
    // secondFamilyOpening shows. The tick comes too late for the refresh to see it and must be
    // written afterwards.
    QTest::newRow("Mask External Interrupt on Local while Refresh reads 0x73/0x7C")
        << ChipModel::XFC5245 << "refresh"
        << "R 73"
        << "MaskInterrupt_0" << 0x74 << 0x20;
    // When 0x37 has just been read, 0x36 is still to come, going by the order in
    // firstFamilyOpensOnLocal. The reload then finds the bit clear in the chip and would clear the
    // box the user has just ticked; the tick has to win.
    QTest::newRow("dynamic Tmin of remote 1 while its tab is read") << ChipModel::XFC5231 << "1"
                                                                    << "R 37"
                                                                    << "EnableTminCHK_1" << 0x36 << 0x20;
    QTest::newRow("Vccp low while the tab of remote 2 is read") << ChipModel::XFC5243 << "2"
                                                                << "R 37"
                                                                << "VccpLowCHK" << 0x36 << 0x02;
}

void TstTempSettings::boxTickedDuringAReload() {
    QFETCH(ChipModel, model);
    QFETCH(QString, reload);
    QFETCH(QString, after);
    QFETCH(QString, box);
    QFETCH(int, reg);
    QFETCH(int, value);
    bench(model);
    // Decides which of the two windows the menu item opens. XFC5245 is the one second-family model
    // in the table; a row with XFC5246 would need this line changed.
    const bool second = model == ChipModel::XFC5245;
    shell::ChipWindow* w =
        openWindow("mnuConfigTemps", second ? TemperatureSettings46FRM::Name : TemperatureSettingsFRM::Name);
    QVERIFY(w);
    m_bench->useSMBus();
    clearTrace();
    auto* target = child<QCheckBox>(w, box);
    const auto made = duringWait(
        w, [&] { return transfers().contains(after); }, [&] { click(w, box); });
    if (reload == "refresh")
        click(w, "RefreshCMD");
    else
        showTab(w, reload.toInt());
    QTRY_VERIFY(made());
    QTRY_COMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    // The write may be done while the window is still finishing, so the box and the final order
    // are checked only once nothing is under way or held back.
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QVERIFY(target->isChecked());
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    // Written after the reload's last read.
    const QStringList t = transfers();
    const QString write =
        QStringLiteral("W %1 %2").arg(reg, 2, 16, QChar('0')).arg(value, 2, 16, QChar('0')).toUpper();
    // Being last means that the write did not cut into the reload, whose later reads could
    // otherwise have mixed old and new states.
    QCOMPARE(t.last(), write);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstTempSettings::offsetEnteredDuringARefresh() {
    bench(ChipModel::XFC5245, {{0x7C, 0x01}, {0x71, 0x06}});
    auto* w = qobject_cast<shell::ChipWindow*>(open<TemperatureSettings46FRM>("mnuConfigTemps"));
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "3");
    m_bench->useSMBus();
    clearTrace();
    // Entered while the refresh waits for the smoothing list; the refresh shows the chip's 3 again.
    const auto made = duringWait(
        w, [] { return true; }, [&] { confirm(w, "TemperatureOffsetTXT_0", "2.5"); });
    click(w, "RefreshCMD");
    QTRY_VERIFY(made());
    QTRY_COMPARE(m_bench->board().reg(0x71), 0x05);
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QCOMPARE(entry(w, "TemperatureOffsetTXT_0")->text(), "2.5");
    // The refresh finds its lists and boxes as they were and writes nothing back, so the entry,
    // 2.5 / 0.5 = 5, is the single write.
    QCOMPARE(transfers().filter("W "), QStringList{"W 71 05"});
    QCOMPARE(transfers().last(), "W 71 05");
}

void TstTempSettings::cancelledReadKeepsTheControl_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("reg");
    // The two values differ in what they would show: 0x18 in 0x37 is index 3 and 0x28 index 5. A
    // control that took over the cancelled read, or read the chip anyway, would be noticed.
    QTest::addColumn<int>("before");     // what the window opened with
    QTest::addColumn<int>("after");      // what the chip holds when the reload's read is cancelled
    QTest::addColumn<QString>("reload"); // "refresh", or tabs shown one after the other
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first family: local Tmin cycle time")
        << ChipModel::XFC5231 << "mnuConfigTemps" << TemperatureSettingsFRM::Name << 0x37 << 0x18 << 0x28
        << "1 0"
        << "RemoteCycleCOMBO_0"
        << "64 Cycles (8s)" + blanks(16) + "128 Cycles (16s)";
    QTest::newRow("first family: dynamic Tmin of remote 1")
        << ChipModel::XFC5243 << "mnuConfigTemps" << TemperatureSettingsFRM::Name << 0x36 << 0x20 << 0x00
        << "1 0 1"
        << "EnableTminCHK_1"
        << "1";
    QTest::newRow("second family: local smoothing time")
        << ChipModel::XFC5245 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 0x63 << 0x30 << 0x50
        << "refresh"
        << "PWMRampUpSpeedCOMBO_0"
        << "7s (0%-100%)";
    QTest::newRow("second family: local interrupt mask")
        << ChipModel::XFC5246 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 0x74 << 0x20 << 0x00
        << "refresh"
        << "MaskInterrupt_0"
        << "1";
    QTest::newRow("second family: local offset")
        << ChipModel::XFC5245 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 0x71 << 0x03 << 0x07
        << "refresh"
        << "TemperatureOffsetTXT_0"
        << "1.5";
    QTest::newRow("THERM limit") << ChipModel::XFC5244 << "mnuTHERM" << THERMFRM::Name << 0x7A << 100 << 50
                                 << "refresh"
                                 << "THERMLimitLBL"
                                 << "2.29876";
}

void TstTempSettings::cancelledReadKeepsTheControl() {
    QFETCH(ChipModel, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(int, reg);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, reload);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    const auto r = static_cast<uint8_t>(reg);
    // 0x7C gives half-degree steps in the normal range, which the offset row needs to show code 3
    // as 1.5. The row's own register is set second, so it would win if it were the same one.
    bench(model, {{0x7C, 0x01}, {reg, before}});
    shell::ChipWindow* w = openWindow(qPrintable(menu), window);
    QVERIFY(w);
    // Reduces the different controls to one text for comparison. The number box matches none of
    // the casts, so it is left for last and read through its inner line edit.
    const auto text = [&]() -> QString {
        QWidget* c = child<QWidget>(w, control);
        if (auto* list = qobject_cast<QComboBox*>(c))
            return list->currentText();
        if (auto* box = qobject_cast<QCheckBox*>(c))
            return box->isChecked() ? "1" : "0";
        if (auto* label = qobject_cast<QLabel*>(c))
            return label->text();
        return entry(w, control)->text();
    };
    const QStringList steps = reload.split(' ');
    // Every tab but the last is shown before the chip changes.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        showTab(w, steps[i].toInt());
    QCOMPARE(text(), shown);
    m_bench->board().setReg(r, static_cast<uint8_t>(after));
    // Set after the window has opened, so the count starts now and the first read of the register
    // is the one made by the reload.
    QVERIFY(m_bench->board().faults().parse(QStringLiteral("usb-read@2E:%1#1").arg(reg, 2, 16, QChar('0'))));
    // The answer has to be in place beforehand: the message appears inside the click or tab change
    // below, which does not return until it has been answered.
    m_bench->messages().answer(winui::MsgResult::Cancel);
    clearTrace();
    if (steps.last() == "refresh")
        click(w, "RefreshCMD");
    else
        showTab(w, steps.last().toInt());
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().text, "USB Vendor Request Error, close software?");
    // The control shows what it showed, and nothing reached that register.
    QCOMPARE(text(), shown);
    QCOMPARE(transfers().filter(QStringLiteral("W %1").arg(reg, 2, 16, QChar('0')).toUpper()), QStringList());
    // The chip keeps the new value while the window still shows the old one. Writing the shown
    // value back would undo the change made in the chip.
    QCOMPARE(m_bench->board().reg(r), after);
    QVERIFY(!w->busy());
}

void TstTempSettings::cancelledReadInAChangePutsTheControlBack_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown"); // before and after the change
    // The type list starts with no selection, so its text is empty. Putting it back therefore
    // means returning to index -1, not to the first entry.
    QTest::newRow("THERM type") << ChipModel::XFC5231 << "mnuTHERM" << THERMFRM::Name << 0 << "THERMTYPECOMBO"
                                << 0x78 << 0x09 << "";
    QTest::newRow("mask of remote 1")
        << ChipModel::XFC5246 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 1 << "MaskInterrupt_1"
        << 0x74 << 0x00 << "0";
    QTest::newRow("offset resolution")
        << ChipModel::XFC5245 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 0
        << "TempOffsetResolutionCOMBO" << 0x7C << 0x01 << "Temp offset resolution = 0.5C";
    // 0x40 in 0x37 is index 1 for remote 2, whose low two bits lie at the top of that register.
    QTest::newRow("remote 2 Tmin cycle time")
        << ChipModel::XFC5232 << "mnuConfigTemps" << TemperatureSettingsFRM::Name << 2 << "RemoteCycleCOMBO_2"
        << 0x37 << 0x40 << "16 Cycles (2s)" + blanks(16) + "32 Cycles (4s)";
}

void TstTempSettings::cancelledReadInAChangePutsTheControlBack() {
    QFETCH(ChipModel, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QString, shown);
    const auto r = static_cast<uint8_t>(reg);
    bench(model, {{reg, value}});
    shell::ChipWindow* w = openWindow(qPrintable(menu), window);
    QVERIFY(w);
    if (tab)
        showTab(w, tab);
    QWidget* c = child<QWidget>(w, control);
    auto* list = qobject_cast<QComboBox*>(c);
    auto* box = qobject_cast<QCheckBox*>(c);
    // A row names either a list or a check box, so exactly one of the two pointers is set and the
    // other must not be used.
    const auto text = [&] { return list ? list->currentText() : QString(box->isChecked() ? "1" : "0"); };
    QCOMPARE(text(), shown);
    QVERIFY(m_bench->board().faults().parse(QStringLiteral("usb-read@2E:%1#1").arg(reg, 2, 16, QChar('0'))));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    clearTrace();
    // Picks an entry that differs from the current one, since setting the same index again would
    // signal no change: index 1 goes to 0, and index -1 or 0 goes to 1.
    if (list)
        list->setCurrentIndex(list->currentIndex() == 1 ? 0 : 1);
    else
        click(w, control);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    // The change reads the register before writing it. With that read cancelled the other bits are
    // unknown, so nothing may be written and the control returns to what it showed.
    QCOMPARE(transfers().filter("W "), QStringList());
    QCOMPARE(m_bench->board().reg(r), value);
    QCOMPARE(text(), shown);
    // The next change goes through.
    if (list)
        list->setCurrentIndex(list->currentIndex() == 1 ? 0 : 1);
    else
        click(w, control);
    QVERIFY(!transfers().filter("W ").isEmpty());
    QVERIFY(text() != shown);
}

void TstTempSettings::closedDuringItsOpeningRead_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    // The number is how many transfers are finished when the window is closed: 0 closes it during
    // the first read, 4 during the fifth.
    QTest::addColumn<int>("read"); // closed while this read of the opening waits
    QTest::newRow("first family, first read")
        << ChipModel::XFC5231 << "mnuConfigTemps" << TemperatureSettingsFRM::Name << 0;
    QTest::newRow("first family, third read")
        << ChipModel::XFC5243 << "mnuConfigTemps" << TemperatureSettingsFRM::Name << 2;
    QTest::newRow("second family, fifth read")
        << ChipModel::XFC5245 << "mnuConfigTemps" << TemperatureSettings46FRM::Name << 4;
    QTest::newRow("THERM") << ChipModel::XFC5244 << "mnuTHERM" << THERMFRM::Name << 0;
}

void TstTempSettings::closedDuringItsOpeningRead() {
    QFETCH(ChipModel, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(int, read);
    bench(model);
    m_bench->useSMBus();
    // The main window's own timer runs alongside, so the test can show that closing a window in
    // the middle of a read does not stop it.
    QTimer* polling = m_bench->main().commsManager();
    polling->setInterval(50);
    polling->start();
    // Serves twice: once set it keeps the watch from closing a second time, and it turns null by
    // itself when the window is destroyed.
    QPointer<QWidget> closed;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
        // The window is looked up afresh at each timeout, as it does not exist yet when the watch
        // starts. The close waits until it is busy with the wanted number of transfers done.
        if (closed || !w || !w->busy() || transfers().size() != read)
            return;
        closed = w;
        // Closes the MDI subwindow around the window, the way its close button would, and not just
        // the widget inside it.
        w->parentWidget()->close();
    });
    watch.start();
    // Returns only when the opening is over. The event loop runs inside it during the waits, and
    // that is when the watch gets its turn.
    m_bench->openByMenu(menu, window);
    watch.stop();
    // The window object must still exist here although it was closed. Its opening was running
    // inside the close, so it may be destroyed only after that has unwound; the next two checks
    // wait for this to happen.
    QVERIFY(closed);
    QTRY_VERIFY(!m_bench->loaded(window));
    QVERIFY(!closed);
    // The read under way completed; nothing after it.
    QCOMPARE(transfers().size(), read + 1);
    // Three times the 20 ms that a transfer waits, so a read begun after the close would be
    // finished and counted by now.
    QTest::qWait(60);
    QCOMPARE(transfers().size(), read + 1);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // The main window's polling runs on.
    QVERIFY(polling->isActive());
    // Stopped by hand so that no poll falls into the teardown of the bench.
    polling->stop();
}

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in a .cpp file and its meta-object code has to be
// compiled with it.
QTEST_MAIN(TstTempSettings)
#include "tst_tempsettings.moc"
