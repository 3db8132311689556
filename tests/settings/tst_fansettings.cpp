/*
 * Drives the three fan settings windows against a simulated board and checks which chip registers
 * they read and write, and what their controls show. A test calls bench() to build the board with
 * chosen register values, then open() to bring up the window through its menu, then clicks or sets
 * a control and compares the trace with an expected list of transfers. The calls must come in that
 * order, since open() and the trace helpers use the bench that bench() stored. Later tests add a
 * slow bus, failing reads and windows closed in mid-refresh, to check what happens when the event
 * loop runs during a refresh.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "platform/instruments/gslider.h"
#include "settings/fanfields.h"
#include "settings/fansettings43_44.h"
#include "settings/fansettings46frm.h"
#include "settings/fansettingsfrm.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"
#include "tests/support/oncewhen.h"
#include "tests/support/windowbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using settings::FanFields;
using settings::FanSettings43_44;
using settings::FanSettings46FRM;
using settings::FanSettingsFRM;
using settings::FanSettingsWindow;
using settings::PinState;

using Registers = QList<QPair<int, int>>;
// Lets a data column carry a list of register and value pairs. The alias is needed as well:
// written out, the type contains a comma, which the macro would take as the start of a second
// argument.
Q_DECLARE_METATYPE(Registers)

namespace {

// The object name begins with a non-ASCII letter, written as an escape so that the match does not
// depend on the encoding of this source. Callers append the fan's index, as in "_3" for fan 4.
const QString Continuous = QStringLiteral("\u00C8nableContinuousMeasureCHK");

// The chip transfers of a trace, as "R 7C" and "W 7C 01".
QStringList chipTransfers(const QStringList& trace) {
    // A trace line is split into kind, chip address, register, value and result. A read of 7C that
    // returned 03 comes out as "R 7C": the value is dropped, so expected read orders hold whatever
    // the registers contain.
    QStringList out;
    for (const QString& line : trace) {
        const QStringList f = line.split(QLatin1Char(' '));
        // The size is tested first because the later fields are indexed without a further check.
        // Failed transfers drop out here, so a read that hit an injected fault does not appear in
        // the result.
        if (f.size() < 5 || f[1] != QLatin1String("2E") || f[4] != QLatin1String("ok"))
            continue;
        // Just the end of the kind is compared, so a transfer looks the same on either bus and one
        // expected list serves fast and slow tests.
        if (f[0].endsWith(QLatin1String("-read")))
            out << QStringLiteral("R ") + f[2];
        else if (f[0].endsWith(QLatin1String("-write")))
            out << QStringLiteral("W ") + f[2] + QLatin1Char(' ') + f[3];
    }
    return out;
}

// "R 7C, W 7C 01" as a list.
QStringList seq(const QString& text) {
    // Splitting an empty string would give a list holding one empty string, which would not equal
    // an empty trace. "Nothing was transferred" therefore needs its own case.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

// What the refresh of fan 1 reads, by window.
const QString FrmFan1 = QStringLiteral("R 7C, R 7D, R 62, R 78, R 62, R 75, R 5C, R 5C, R 62, R 7B, R 5F, R "
                                       "5C, R 78, R 73, R 62, R 28, R 29, R 38, R 30, R 64");
// Repeated registers are separate reads, and their order counts too. This list has no 7C or 7D at
// the start, and reads 5F early for the fan's own high frequency box.
const QString Fan43Fan1 = QStringLiteral(
    "R 62, R 78, R 5F, R 62, R 75, R 5C, R 5C, R 62, R 7B, R 5F, R 5C, R 78, R 62, R 38, R 30, R 64");
// Same order as the list above without two of its reads of 62, the one before 7B and the one
// before 38, which leaves 14 reads against 16.
const QString Fan46Fan1 =
    QStringLiteral("R 62, R 78, R 5F, R 62, R 75, R 5C, R 5C, R 7B, R 5F, R 5C, R 78, R 38, R 30, R 64");

// Reads the colour from the palette, so it sees a state colour that the window sets there and not
// one that came from a style sheet.
QColor textColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Holds one bench at a time and the helpers that act as the user. Slots ending in _data supply the
// rows for the slot of the same name, which then runs once per row with its own board and window.
class TstFanSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after a test function and after a single data row, even a failed one, so
    // register values and open windows do not leak into the next row.
    void cleanup() { m_bench.reset(); }

    void pinStates_data();
    void pinStates();
    void fieldConversions_data();
    void fieldConversions();

    void openingReadsFanOne_data();
    void openingReadsFanOne();
    void controlWritesChip_data();
    void controlWritesChip();
    void slidersWriteTheShownFansOutput();
    void highFrequencyBoxPerOutput_data();
    void highFrequencyBoxPerOutput();
    void refreshWritesBackAChangedHighFrequencyBox_data();
    void refreshWritesBackAChangedHighFrequencyBox();
    void refreshButtonReadsFanOne_data();
    void refreshButtonReadsFanOne();
    void progressStepsWithTheReads_data();
    void progressStepsWithTheReads();
    void tooltips_data();
    void tooltips();
    void applyPathWritesNothing();

    void failingReadEndsTheRefreshCleanly_data();
    void failingReadEndsTheRefreshCleanly();
    void fanFourSpinUpListStaysEmpty_data();
    void fanFourSpinUpListStaysEmpty();
    void secondRefreshDuringASlowOneIsIgnored();
    void closingDuringARefreshStopsIt();
    void rampListFollowsItsBoxAfterARefresh_data();
    void rampListFollowsItsBoxAfterARefresh();

    void listChosenDuringARefresh_data();
    void listChosenDuringARefresh();
    void cancelledReadKeepsTheControl_data();
    void cancelledReadKeepsTheControl();
    void cancelledReadInAChangePutsTheControlBack_data();
    void cancelledReadInAChangePutsTheControlBack();

private:
    // Owns the board, the main window and the recorded messages of the running test. It is null
    // until bench() is called and again after cleanup().
    std::unique_ptr<WindowBench> m_bench;

    // A board with the chip of that model, identified and set up as Finish does.
    WindowBench& bench(ChipModel model, const Registers& registers = {}) {
        // The new bench is built before the assignment would release an old one. Since cleanup()
        // has already emptied the pointer, two benches do not exist side by side.
        m_bench = std::make_unique<WindowBench>(model);
        m_bench->setModel(model);
        InitialiseDeviceObjects();
        // The registers are filled before a settings window exists, so its opening refresh already
        // finds these values. Registers not listed keep what the board starts with.
        for (const auto& [reg, value] : registers)
            m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
        m_bench->main();
        // Drops what the setup left in the trace, so that a test calling open(false) sees the
        // window's own opening reads and nothing before them.
        m_bench->board().clearTrace();
        return *m_bench;
    }
    // Opens the model's window from "Configure Fans"; the trace starts empty afterwards.
    FanSettingsWindow* open(bool clear = true) {
        m_bench->openByMenu(QStringLiteral("mnuConfigFans"), QString());
        FanSettingsWindow* w = nullptr;
        // A model brings up one of three window classes, so the names are tried in turn and the
        // first one loaded wins. The cast passes a null through, so the result is null when none
        // of them opened.
        for (const char* name : {FanSettingsFRM::Name, FanSettings43_44::Name, FanSettings46FRM::Name})
            if (!w)
                w = qobject_cast<FanSettingsWindow*>(m_bench->loaded(QLatin1String(name)));
        // Passing false keeps the reads made while opening, for tests that check exactly those.
        if (w && clear)
            m_bench->board().clearTrace();
        return w;
    }
    QStringList transfers() const { return chipTransfers(m_bench->trace()); }
    // A fan settings window waiting on the bus, on record or not yet.
    static FanSettingsWindow* refreshingWindow() {
        // Searches the application's widgets and not the bench's record, because a window still in
        // its opening refresh may not be on record yet. The result is null when no window is busy,
        // which lets callers use it as a condition.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* w = qobject_cast<FanSettingsWindow*>(widget); w && w->busy())
                return w;
        return nullptr;
    }
    void clearTrace() { m_bench->board().clearTrace(); }
    // A list's text, or "1"/"0" for a box.
    static QString shown(QWidget* w, const QString& name) {
        // The control must be a list or a check box. After the list case fails, the second cast is
        // used without a test.
        QWidget* c = child<QWidget>(w, name);
        if (auto* list = qobject_cast<QComboBox*>(c))
            return list->currentText();
        return qobject_cast<QCheckBox*>(c)->isChecked() ? "1" : "0";
    }
    // The trace's write to a register, as "W 5C".
    static QString writeTo(int reg) { return QStringLiteral("W %1").arg(reg, 2, 16, QChar('0')).toUpper(); }

    // A missing control gives a null pointer, which many callers use at once. The warning then
    // names the control just before the test stops.
    template <class T> static T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // The user shows a tab.
    static void showTab(QWidget* w, int index) {
        // Clicks the real tab so that the window reacts as it does to a user. Clicking the tab
        // already shown changes nothing, so a test that wants a fan read again must show another
        // tab first.
        QTabBar* bar = child<QTabWidget>(w, "FanTab")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The user clicks a button, or a box on its square.
    static void click(QWidget* w, const QString& name) {
        auto* button = child<QAbstractButton>(w, name);
        // A failure here is recorded but returns from this helper alone. The calling test carries
        // on with its comparisons, so the first message in the log is the one to read.
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QPoint at = button->rect().center();
        if (auto* box = qobject_cast<QCheckBox*>(button)) {
            // A check box can be wider than its square and text, and a click in the empty part
            // does not toggle it. The style is asked where the square lies, which keeps this right
            // under different styles and layouts.
            QStyleOptionButton option;
            option.initFrom(box);
            at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
};

// Conversions ------------------------------------------------------------------------------------

void TstFanSettings::pinStates_data() {
    // The index is the position in the pin's list: two functions for the PWM 2 pin and four for
    // the TACH 4 pin. Entry 0 is the fan function in both cases, so it alone is green.
    QTest::addColumn<bool>("pwm2");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor green(0, 128, 0), darkRed(192, 0, 0);
    QTest::newRow("PWM 2") << true << 0 << "PWM 2 output is Enabled" << green;
    QTest::newRow("SMBusALERT") << true << 1 << "PWM 2 output is Disabled" << darkRed;
    QTest::newRow("TACH 4") << false << 0 << "TACH4 input is enabled" << green;
    // The three functions other than TACH 4 share one text and colour, because to the user each of
    // them means that the fan's speed input is gone.
    QTest::newRow("THERM") << false << 1 << "TACH4 input has been disabled" << darkRed;
    QTest::newRow("SMBusALERT on pin 9") << false << 2 << "TACH4 input has been disabled" << darkRed;
    QTest::newRow("GPIO") << false << 3 << "TACH4 input has been disabled" << darkRed;
}

void TstFanSettings::pinStates() {
    QFETCH(bool, pwm2);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const PinState state = pwm2 ? FanFields::pwm2State(index) : FanFields::tach4State(index);
    QCOMPARE(state.text, text);
    QCOMPARE(state.colour, colour);
}

void TstFanSettings::fieldConversions_data() {
    // The input is a double so that one table can hold register bytes, pulse counts and fractional
    // slider positions.
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<double>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("0x7C bit 1 clear: high frequency") << "hf" << 0.0 << 1;
    // The bit has the opposite sense to the box: 0x03 has bit 1 set, so the box is clear. In the
    // next row 0xFD has all bits but bit 1 set, and the box is ticked.
    QTest::newRow("0x7C bit 1 set: low frequency") << "hf" << double(0x03) << 0;
    QTest::newRow("0x7C other bits do not count") << "hf" << double(0xFD) << 1;
    QTest::newRow("0x78 bit 0") << "pwm2" << double(0x09) << 1;
    // 0x0E is 1110 in binary. Its low two bits are 10, which is entry 2, and the two bits above
    // them must not count.
    QTest::newRow("0x7D bits 1:0") << "tach" << double(0x0E) << 2;
    // The list starts at one pulse, so the entry is the pulse count less one: 1 gives 0 and 4
    // gives 3.
    QTest::newRow("1 pulse") << "pulses" << 1.0 << 0;
    QTest::newRow("4 pulses") << "pulses" << 4.0 << 3;
    // A half goes to the even neighbour: 127.5 lies between 127 and 128, so 128 results. Values
    // outside a byte are clamped in the last two rows and do not wrap round.
    QTest::newRow("slider 127.5 to the even byte") << "slider" << 127.5 << 128;
    QTest::newRow("slider 12.4") << "slider" << 12.4 << 12;
    QTest::newRow("slider below the range") << "slider" << -3.0 << 0;
    QTest::newRow("slider above the range") << "slider" << 300.0 << 255;
}

void TstFanSettings::fieldConversions() {
    QFETCH(QString, conversion);
    QFETCH(double, in);
    QFETCH(int, out);
    const auto byte = static_cast<uint8_t>(in);
    // No conversion returns -1 for a row of this table, so a result that was not set cannot pass
    // by chance.
    int got = -1;
    if (conversion == "hf")
        got = FanFields::highFrequencyTicked(byte) ? 1 : 0;
    else if (conversion == "pwm2")
        got = FanFields::pwm2PinIndex(byte);
    else if (conversion == "tach")
        got = FanFields::tachPinIndex(byte);
    else if (conversion == "pulses")
        got = FanFields::pulsesIndex(static_cast<int>(in));
    else
        got = FanFields::sliderByte(in);
    QCOMPARE(got, out);
}

// Opening and controls ---------------------------------------------------------------------------

void TstFanSettings::openingReadsFanOne_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("pin914");
    QTest::addColumn<QString>("pin510");
    QTest::addColumn<QString>("expected");
    // Two chips share a window class but not their pin numbers, so the label texts have to follow
    // the model. The class is checked as well, to show that the menu picks the right window.
    QTest::newRow("XFC5231") << ChipModel::XFC5231 << "FanSettingsFRM"
                             << "Pin 9 config"
                             << "Pin 5 config" << FrmFan1;
    QTest::newRow("XFC5232") << ChipModel::XFC5232 << "FanSettingsFRM"
                             << "Pin 14 config"
                             << "Pin 10 config" << FrmFan1;
    QTest::newRow("XFC5243") << ChipModel::XFC5243 << "FanSettings43_44"
                             << "Pin 9 config"
                             << "Pin 5 config" << Fan43Fan1;
    QTest::newRow("XFC5244") << ChipModel::XFC5244 << "FanSettings43_44"
                             << "Pin 14 config"
                             << "Pin 10 config" << Fan43Fan1;
    // The third window names both pins in one text, so its two rows differ just in the model.
    QTest::newRow("XFC5245") << ChipModel::XFC5245 << "FanSettings46FRM"
                             << "Pin 9/14 config"
                             << "Pin 5/10 Config" << Fan46Fan1;
    QTest::newRow("XFC5246") << ChipModel::XFC5246 << "FanSettings46FRM"
                             << "Pin 9/14 config"
                             << "Pin 5/10 Config" << Fan46Fan1;
}

void TstFanSettings::openingReadsFanOne() {
    QFETCH(ChipModel, model);
    QFETCH(QString, window);
    QFETCH(QString, pin914);
    QFETCH(QString, pin510);
    QFETCH(QString, expected);
    // 0xE5 is 111 0 0101: the top three bits give behaviour 7 and the low three give spin-up 5. In
    // 0x7B the low two bits hold 2, shown as 3 pulses. 0x5F holds frequency 4 with bit 3 clear, so
    // the high frequency box does not change and nothing is written back.
    bench(model, {{0x5C, 0xE5}, {0x7B, 0x02}, {0x5F, 0x04}});
    // The trace is kept this time, because the reads made while opening are what the test is
    // about.
    FanSettingsWindow* w = open(false);
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), "Fan Settings");
    QCOMPARE(child<QTabWidget>(w, "FanTab")->currentIndex(), 0);
    QCOMPARE(child<QLabel>(w, "Pin914FuncLBL")->text(), pin914);
    QCOMPARE(child<QLabel>(w, "Pin5_10DescLBL")->text(), pin510);
    // Exactly the reads of the window's order, and no write.
    QCOMPARE(transfers(), seq(expected));
    // A finished refresh leaves the progress display full at 15 steps and the status panel empty,
    // in all three windows.
    QCOMPARE(ProgressDisplay().max(), 15);
    QCOMPARE(ProgressDisplay().value(), 15);
    QCOMPARE(MainWindow().panelText(2), QString());
    // Fan 1 shows what the chip holds: behaviour 7, spin-up 5, 3 pulses, frequency 4.
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_0")->currentText(),
             "Manual Mode, PWM Duty Cycle registers become writable");
    QCOMPARE(child<QComboBox>(w, "FanSpinUpTimeoutCOMBO_0")->currentText(), "1s");
    QCOMPARE(child<QComboBox>(w, "TachPulsesPerRevCOMBO_0")->currentText(), "3 Pulses Per Rev");
    QCOMPARE(child<QComboBox>(w, "PWMFreqCOMBO_0")->currentText(), "35.3Hz");
    // Checks that the box with the non-ASCII name can be found at all, since later tests look it
    // up the same way.
    QVERIFY(child<QCheckBox>(w, Continuous + "_0"));
    // The other tabs show nothing yet.
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_1")->currentIndex(), -1);
}

void TstFanSettings::controlWritesChip_data() {
    // In these rows a control owns a few bits of a register that it shares with others. The start
    // value therefore has neighbouring bits set where possible, and the expected write shows that
    // they survive the read, change and write back.
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choice"); // a list's entry by its text; none clicks a box
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("label"); // "name=text" shown afterwards, green or dark red
    QTest::addColumn<QColor>("colour");
    const QColor none, green(0, 128, 0), darkRed(192, 0, 0);
    // Ticking the box clears bit 1, so 0x03 becomes 0x01 and bit 0 stays.
    QTest::newRow("high frequency mode")
        << ChipModel::XFC5232 << Registers{{0x7C, 0x03}} << 0 << "EnableHFModeCHK"
        << ""
        << "R 7C, W 7C 01"
        << "" << none;
    // Fan 1 has the low two bits of 0x7B. Entry 0 clears them, so 0xE7 becomes 0xE4 and the upper
    // six bits stay.
    QTest::newRow("1 pulse per rev") << ChipModel::XFC5232 << Registers{{0x7B, 0xE7}} << 0
                                     << "TachPulsesPerRevCOMBO_0"
                                     << "1 Pulse Per Rev"
                                     << "R 7B, W 7B E4"
                                     << "" << none;
    // Bit 0 goes from 1 to 0, so 0x09 becomes 0x08. The label starts red and must turn green,
    // which shows that it follows the choice.
    QTest::newRow("PWM 2 pin") << ChipModel::XFC5232 << Registers{{0x78, 0x09}} << 1 << "ConfigPWM2COMBO"
                               << "PWM 2"
                               << "R 78, W 78 08"
                               << "StateOfPin5_10LBL=PWM 2 output is Enabled" << green;
    QTest::newRow("TACH 4 pin") << ChipModel::XFC5232 << Registers{{0x7D, 0x0E}} << 3 << "TACHConfigCOMBO"
                                << "TACH 4"
                                << "R 7D, W 7D 0C"
                                << "TACH4STATELBL=TACH4 input is enabled" << green;
    // The fourth function is code 3 in the low two bits, so 0x0C becomes 0x0F.
    QTest::newRow("GPIO on pin 14") << ChipModel::XFC5232 << Registers{{0x7D, 0x0C}} << 3 << "TACHConfigCOMBO"
                                    << "GPIO"
                                    << "R 7D, W 7D 0F"
                                    << "TACH4STATELBL=TACH4 input has been disabled" << darkRed;
    // Behaviour 7 goes into the top three bits: 0x1A is 000 11010 and becomes 111 11010, which is
    // 0xFA. The low five bits carry other settings of the same fan.
    QTest::newRow("manual mode") << ChipModel::XFC5232 << Registers{{0x5D, 0x1A}} << 1 << "FanBehaviorCOMBO_1"
                                 << "Manual Mode, PWM Duty Cycle registers become writable"
                                 << "R 5D, W 5D FA"
                                 << "" << none;
    // Fan 2 has bit 1 of 0x73, so 0x0F becomes 0x0D and the bits of the other fans stay.
    QTest::newRow("3/4 wire") << ChipModel::XFC5232 << Registers{{0x73, 0x0F}} << 1 << "Enable34WireFansCHK_1"
                              << ""
                              << "R 73, W 73 0D"
                              << "" << none;
    // The frequency is entry 3 in the low three bits. Bit 3 is set beforehand and must survive, so
    // 0x08 becomes 0x0B.
    QTest::newRow("29.4Hz") << ChipModel::XFC5232 << Registers{{0x60, 0x08}} << 1 << "PWMFreqCOMBO_1"
                            << "29.4Hz"
                            << "R 60, W 60 0B"
                            << "" << none;
    // 0x7C has bit 1 set so that the window opens in low frequency mode; in high frequency mode
    // this list is disabled. The choice is code 3 in bits 3:2, so 0x41 becomes 0x4D.
    QTest::newRow("input threshold") << ChipModel::XFC5232 << Registers{{0x7C, 0x02}, {0x7D, 0x41}} << 0
                                     << "Fan2InputThresholdCOMBO"
                                     << "+/- 130mV"
                                     << "R 7D, W 7D 4D"
                                     << "" << none;
    // Entry 7 fills the low three bits, so 0x28 becomes 0x2F with bits 5 and 3 kept.
    QTest::newRow("spin-up 4s") << ChipModel::XFC5232 << Registers{{0x5E, 0x28}} << 2
                                << "FanSpinUpTimeoutCOMBO_2"
                                << "4s"
                                << "R 5E, W 5E 2F"
                                << "" << none;
    // The rate is code 5 in bits 6:4, so 0x8F becomes 0xDF. Bit 7 and the low half of the register
    // stay as they were.
    QTest::newRow("ramp-up rate of fan 2")
        << ChipModel::XFC5232 << Registers{{0x63, 0x8F}} << 1 << "PWMRampUpSpeedCOMBO_1"
        << "3s (0%-100%)"
        << "R 63, W 63 DF"
        << "" << none;
    // The box is ticked on opening because bit 3 is set, so a click unticks it: 0x0B becomes 0x03
    // and the rate in the low three bits is kept for later.
    QTest::newRow("improved ramp-up off")
        << ChipModel::XFC5232 << Registers{{0x62, 0x0B}} << 0 << "ImprovedAcousticRampUpCHK_0"
        << ""
        << "R 62, W 62 03"
        << "" << none;
    QTest::newRow("invert PWM 3") << ChipModel::XFC5232 << Registers{{0x5E, 0x01}} << 2 << "InvertPWMCHK_2"
                                  << ""
                                  << "R 5E, W 5E 11"
                                  << "" << none;
    // Fan 3 uses bit 7 of 0x62, and the click clears it: 0xE0 becomes 0x60. The same register also
    // holds the sync bit and fan 1's ramp-up settings.
    QTest::newRow("switch-off below Tmin")
        << ChipModel::XFC5232 << Registers{{0x62, 0xE0}} << 2 << "TMinSwitchoff_2"
        << ""
        << "R 62, W 62 60"
        << "" << none;
    // Fan 4 is bit 5 of the mask register, so 0x01 becomes 0x21.
    QTest::newRow("mask fan 4") << ChipModel::XFC5232 << Registers{{0x75, 0x01}} << 3 << "MaskAlertCHK_3"
                                << ""
                                << "R 75, W 75 21"
                                << "" << none;
    QTest::newRow("continuous tach of fan 4")
        << ChipModel::XFC5232 << Registers{{0x78, 0x01}} << 3 << Continuous + "_3"
        << ""
        << "R 78, W 78 81"
        << "" << none;
    QTest::newRow("sync") << ChipModel::XFC5232 << Registers{} << 0 << "SyncFansCHK"
                          << ""
                          << "R 62, W 62 10"
                          << "" << none;
    // 0x78 is shared by several controls: bit 0 is the PWM 2 pin, bit 3 is fast tach and bit 7 is
    // fan 4's continuous measurement. Here 0x80 becomes 0x88.
    QTest::newRow("fast tach") << ChipModel::XFC5232 << Registers{{0x78, 0x80}} << 0 << "FastTachCHK"
                               << ""
                               << "R 78, W 78 88"
                               << "" << none;
    // A pin's function changes only its own bits, in each of the three windows.
    const QList<QPair<ChipModel, QByteArray>> windows = {{ChipModel::XFC5231, "FanSettingsFRM"},
                                                         {ChipModel::XFC5243, "FanSettings43_44"},
                                                         {ChipModel::XFC5245, "FanSettings46FRM"}};
    for (const auto& [model, window] : windows) {
        // Bit 0 alone may change: 0xFA becomes 0xFB. The seven other bits belong to other
        // controls, so a write built from the list's index alone would switch those off.
        QTest::newRow((window + ": SMBusALERT on PWM 2 keeps 0x78's other bits").constData())
            << model << Registers{{0x78, 0xFA}} << 1 << "ConfigPWM2COMBO"
            << "SMBusALERT"
            << "R 78, W 78 FB"
            << "StateOfPin5_10LBL=PWM 2 output is Disabled" << darkRed;
        // The low two bits go from 10 to 01, so 0xF6 becomes 0xF5. Both bits change here, which
        // would expose code that sets the new bits without clearing the old ones.
        QTest::newRow((window + ": THERM on pin 9/14 keeps 0x7D's other bits").constData())
            << model << Registers{{0x7D, 0xF6}} << 3 << "TACHConfigCOMBO"
            << "THERM"
            << "R 7D, W 7D F5"
            << "TACH4STATELBL=TACH4 input has been disabled" << darkRed;
    }
}

void TstFanSettings::controlWritesChip() {
    QFETCH(ChipModel, model);
    QFETCH(Registers, registers);
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, choice);
    QFETCH(QString, expected);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    bench(model, registers);
    FanSettingsWindow* w = open();
    QVERIFY(w);
    // Showing another tab reads that fan, so the reads are cleared before the control is used. On
    // tab 0 open() has already done so.
    if (tab != 0) {
        showTab(w, tab);
        clearTrace();
    }
    if (choice.isEmpty()) {
        click(w, control);
    } else {
        auto* list = child<QComboBox>(w, control);
        QVERIFY(list->isVisible() && list->isEnabled());
        // The entry is looked up by its text, so the table also checks the wording. A text that is
        // not found gives -1, which would otherwise deselect the list.
        const int entry = list->findText(choice);
        QVERIFY2(entry >= 0, qPrintable(choice));
        // Setting the entry from code raises the change signal just when the entry differs from
        // the current one. A new row must therefore start with a register value that shows some
        // other entry.
        list->setCurrentIndex(entry);
    }
    QCOMPARE(transfers(), seq(expected));
    if (!label.isEmpty()) {
        auto* l = child<QLabel>(w, label.section('=', 0, 0));
        QCOMPARE(l->text(), label.section('=', 1));
        QCOMPARE(textColour(l), colour);
    }
    // Two boxes also switch a list: high frequency mode disables the input threshold, and turning
    // improved ramp-up off disables its rate.
    if (control == "EnableHFModeCHK")
        QVERIFY(!child<QComboBox>(w, "Fan2InputThresholdCOMBO")->isEnabled());
    if (control == "ImprovedAcousticRampUpCHK_0")
        QVERIFY(!child<QComboBox>(w, "PWMRampUpSpeedCOMBO_0")->isEnabled());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstFanSettings::slidersWriteTheShownFansOutput() {
    // Fan 2's duty, maximum and minimum have whole registers to themselves, next to fan 1's 0x30,
    // 0x38 and 0x64. That is why the writes below need no read first.
    bench(ChipModel::XFC5232, {{0x31, 0x40}, {0x39, 0xC0}, {0x65, 0x20}});
    FanSettingsWindow* w = open();
    showTab(w, 1);
    auto* duty = child<instruments::GSlider>(w, "PWMDutyCycleSlider_1");
    auto* maxDuty = child<instruments::GSlider>(w, "MaxPWMSlider_1");
    auto* minDuty = child<instruments::GSlider>(w, "MinPWMSlider_1");
    // The refresh set the sliders and wrote nothing back.
    QCOMPARE(duty->value(), 0x40);
    QCOMPARE(maxDuty->value(), 0xC0);
    QCOMPARE(minDuty->value(), 0x20);
    // Setting a slider from the refresh also changes its value, and the window must not take that
    // for a user's move. A write here would mean the refresh feeds back to the chip.
    QVERIFY(!transfers().join(',').contains('W'));
    clearTrace();
    // One key step moves the value by one: 0x40 goes to 0x41 here, and the minimum goes from 0x20
    // to 0x1F below.
    QTest::keyClick(duty, Qt::Key_Right);
    QCOMPARE(transfers(), seq("W 31 41"));
    clearTrace();
    QTest::keyClick(minDuty, Qt::Key_Left);
    QCOMPARE(transfers(), seq("W 65 1F"));
    clearTrace();
    // The maximum is written when the drag is committed, not while it moves.
    const QPoint grab = maxDuty->thumbRect().center();
    QTest::mousePress(maxDuty, Qt::LeftButton, {}, grab);
    // The event is built by hand so that it reports the left button as held down, which makes it
    // part of a drag and not a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(-20, 0)), maxDuty->mapToGlobal(QPointF(grab)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(maxDuty, &move);
    // Shows that the drag took effect, so the empty trace that follows really means a held-back
    // write and not a slider that did not move.
    QVERIFY(maxDuty->value() < 0xC0);
    QCOMPARE(transfers(), QStringList());
    QTest::mouseRelease(maxDuty, Qt::LeftButton, {}, grab + QPoint(-20, 0));
    // How far 20 pixels move the value depends on the slider's width, so the expected byte is
    // taken from the slider after the release.
    QCOMPARE(transfers(),
             QStringList{QStringLiteral("W 39 %1").arg(int(maxDuty->value()), 2, 16, QChar('0')).toUpper()});
}

void TstFanSettings::highFrequencyBoxPerOutput_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("expected");
    // Fan 2's frequency mode is bit 3 of 0x60, so ticking turns 0x03 into 0x0B. Fan 4 has no PWM
    // output of its own, so its box has nothing to write to.
    QTest::newRow("Fan2") << 1 << "R 60, W 60 0B";
    QTest::newRow("Fan4: no register") << 3 << "";
}

void TstFanSettings::highFrequencyBoxPerOutput() {
    QFETCH(int, tab);
    QFETCH(QString, expected);
    bench(ChipModel::XFC5244, {{0x60, 0x03}});
    FanSettingsWindow* w = open();
    showTab(w, tab);
    clearTrace();
    click(w, QStringLiteral("EnableHFModeCHK_%1").arg(tab));
    QCOMPARE(transfers(), seq(expected));
    // A refresh of fan 4 leaves its box alone.
    if (tab == 3) {
        // Leaving the tab and coming back forces a fresh read of fan 4. With no register behind
        // the box there is nothing to load into it, so the tick must remain.
        showTab(w, 0);
        showTab(w, 3);
        QVERIFY(child<QCheckBox>(w, "EnableHFModeCHK_3")->isChecked());
        QVERIFY(!transfers().join(',').contains("W"));
    }
}

void TstFanSettings::refreshWritesBackAChangedHighFrequencyBox_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("reg5F");
    QTest::addColumn<QString>("expectedStart");
    // The box starts clear, so loading a set bit 3 changes it and its handler runs within the
    // refresh: it reads 5F again and writes back 0B. With the bit clear the box does not change,
    // and the second read and the write are absent.
    QTest::newRow("XFC5244, bit set")
        << ChipModel::XFC5244 << 0x0B << "R 62, R 78, R 5F, R 5F, W 5F 0B, R 62";
    QTest::newRow("XFC5244, bit clear") << ChipModel::XFC5244 << 0x03 << "R 62, R 78, R 5F, R 62";
    QTest::newRow("XFC5246, bit set")
        << ChipModel::XFC5246 << 0x0B << "R 62, R 78, R 5F, R 5F, W 5F 0B, R 62";
}

void TstFanSettings::refreshWritesBackAChangedHighFrequencyBox() {
    QFETCH(ChipModel, model);
    QFETCH(int, reg5F);
    QFETCH(QString, expectedStart);
    bench(model, {{0x5F, reg5F}});
    FanSettingsWindow* w = open(false);
    QVERIFY(child<QCheckBox>(w, "EnableHFModeCHK_0")->isChecked() == ((reg5F & 0x08) != 0));
    const QStringList expected = seq(expectedStart);
    // Compares the beginning alone, because the rest of the refresh is covered by the opening
    // test.
    QCOMPARE(transfers().mid(0, expected.size()), expected);
    // One write in the whole refresh at most, and the register keeps its value: the write-back
    // sends the same byte that was read.
    QCOMPARE(transfers().filter("W").size(), (reg5F & 0x08) ? 1 : 0);
    QCOMPARE(m_bench->board().reg(0x5F), reg5F);
}

void TstFanSettings::refreshButtonReadsFanOne_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XFC5244") << ChipModel::XFC5244 << Fan43Fan1;
    QTest::newRow("XFC5245") << ChipModel::XFC5245 << Fan46Fan1;
}

void TstFanSettings::refreshButtonReadsFanOne() {
    QFETCH(ChipModel, model);
    QFETCH(QString, expected);
    // 0x60 has 011 in its top three bits, so fan 3 opens with behaviour 3.
    bench(model, {{0x5E, 0x60}});
    FanSettingsWindow* w = open();
    showTab(w, 2);
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_2")->currentIndex(), 3);
    // Both fans are changed on the chip without the window knowing: fan 1 to behaviour 2 (0x40)
    // and fan 3 to behaviour 4 (0x80). What the lists show afterwards tells which fan was read.
    m_bench->board().setReg(0x5C, 0x40);
    m_bench->board().setReg(0x5E, 0x80);
    clearTrace();
    // The button reads fan 1 even though the third tab is in front.
    click(w, "RefreshCMD_0");
    QCOMPARE(transfers(), seq(expected));
    // Fan 1 is loaded; the tab shown keeps what it showed.
    QCOMPARE(child<QTabWidget>(w, "FanTab")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_0")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_2")->currentIndex(), 3);
    // Showing "Fan3" again reloads fan 3.
    showTab(w, 0);
    showTab(w, 2);
    QCOMPARE(child<QComboBox>(w, "FanBehaviorCOMBO_2")->currentIndex(), 4);
}

void TstFanSettings::progressStepsWithTheReads_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("tab");
    // The progress display's value while each read waits on the bus.
    QTest::addColumn<QList<int>>("progress");
    // One entry per read, 20 for this window and fan. Equal neighbours mean that the display did
    // not step between two reads; a jump from 5 to 9 means that several steps passed without a
    // read.
    QTest::newRow("FanSettingsFRM, fan 1")
        << ChipModel::XFC5231 << 0
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 9, 10, 12, 13, 14, 14, 15, 15, 15};
    // Fan 4 has fewer settings on the chip and so fewer reads, 11 against 20 here. The display
    // still has to end at 15.
    QTest::newRow("FanSettingsFRM, fan 4")
        << ChipModel::XFC5231 << 3 << QList<int>{1, 1, 1, 1, 1, 1, 4, 10, 14, 14, 14};
    QTest::newRow("FanSettings43_44, fan 1")
        << ChipModel::XFC5243 << 0 << QList<int>{1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 9, 10, 13, 15, 15, 15};
    QTest::newRow("FanSettings43_44, fan 4") << ChipModel::XFC5243 << 3 << QList<int>{1, 1, 1, 1, 4, 10};
    QTest::newRow("FanSettings46FRM, fan 2")
        << ChipModel::XFC5245 << 1 << QList<int>{1, 1, 1, 1, 1, 1, 1, 2, 4, 5, 9, 10, 15, 15, 15};
    QTest::newRow("FanSettings46FRM, fan 4") << ChipModel::XFC5245 << 3 << QList<int>{1, 1, 1, 1, 4, 10};
}

void TstFanSettings::progressStepsWithTheReads() {
    QFETCH(ChipModel, model);
    QFETCH(int, tab);
    QFETCH(QList<int>, progress);
    bench(model);
    FanSettingsWindow* w = open();
    // Switched on after the window has opened, so just the refresh under test is slow enough to be
    // sampled.
    m_bench->useSMBus(); // every transfer waits 20 ms with the event loop running
    // The key is the length of the trace, which stands still while a read waits. Later samples in
    // the same wait overwrite earlier ones, and values() returns them in key order, so one
    // progress value per read remains.
    QMap<qsizetype, int> seen;
    QTimer sampler;
    sampler.setInterval(1);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { seen.insert(m_bench->trace().size(), ProgressDisplay().value()); });
    sampler.start();
    // The refresh runs inside the click's handler, so the call comes back when the refresh is
    // over.
    if (tab == 0)
        click(w, "RefreshCMD_0");
    else
        showTab(w, tab);
    // Stopped at once, because a sample taken after the last read would add one more key and
    // lengthen the list.
    sampler.stop();
    QCOMPARE(QList<int>(seen.values()), progress);
    QCOMPARE(ProgressDisplay().value(), 15);
    QCOMPARE(ProgressDisplay().max(), 15);
}

void TstFanSettings::tooltips_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QString>("control"); // a per-fan control's name without its index
    QTest::addColumn<QString>("tip");     // with %1 for the fan's number
    QTest::addColumn<QString>("fans");    // the fans whose control carries it; empty: window-wide
    // Shortens the rows below. The last argument lists the fans as digits, so "123" means that fan
    // 4 has no such tip.
    const auto row = [](const QByteArray& name, ChipModel model, const QString& control, const QString& tip,
                        const QString& fans) {
        QTest::newRow(name.constData()) << model << control << tip << fans;
    };
    const ChipModel c43 = ChipModel::XFC5243;
    row("behaviour", c43, "FanBehaviorCOMBO", "Fan%1 behavior/association.", "123");
    row("spin-up", c43, "FanSpinUpTimeoutCOMBO", "Fan%1 spinup timeout.", "1234");
    row("pulses", c43, "TachPulsesPerRevCOMBO", "Fan%1 TACH pulses per rev.", "1234");
    row("frequency", c43, "PWMFreqCOMBO", "Set FAN%1 frequency (only available in low frequency mode).",
        "123");
    row("ramp-up speed", c43, "PWMRampUpSpeedCOMBO", "Select Fan%1 rampup speed.", "123");
    row("invert", c43, "InvertPWMCHK", "Invert PWM%1 output.", "123");
    row("Tmin switch-off", c43, "TMinSwitchoff", "Allow Fan%1 to turn off when temp is below Tmin-Hyst",
        "123");
    row("mask", c43, "MaskAlertCHK", "Mask Fan%1 SMBusAlert interrupt output.", "1234");
    row("improved ramp-up", c43, "ImprovedAcousticRampUpCHK", "Enable Improved Acoustic Ramp-up for Fan %1.",
        "123");
    // Fan 4 does have this box, so its row checks that the box exists without a tip, in line with
    // its having no register.
    row("high frequency, none on fan 4", c43, "EnableHFModeCHK", "Enable high frequency mode for fan %1.",
        "123");
    row("continuous", c43, Continuous, "Enable continuous TACH measurement for fan %1.", "1234");
    row("max duty", c43, "MaxPWMSlider", "Set PWM%1 max duty cycle.", "123");
    row("duty, two blanks", c43, "PWMDutyCycleSlider",
        "Set PWM%1 duty cycle (only  available in manual mode).", "123");
    row("min duty", c43, "MinPWMSlider", "Set PWM%1 min duty cycle.", "123");
    row("pin 9/14", c43, "TACHConfigCOMBO", "Configure pin 9/14.", "");
    row("pins 5/10", c43, "ConfigPWM2COMBO", "Configure pins 5/10.", "");
    row("tabs", c43, "FanTab", "Current fan configuration.", "");
    row("fast tach", c43, "FastTachCHK", "Enable Fast Tach Measurements.", "");
    row("sync", c43, "SyncFansCHK", "Sync Fan Speed Measurements.", "");
    row("refresh", c43, "RefreshCMD_0",
        "Read from the XFC52XX again and update this form with any found settings.", "");
    row("XFC5244 behaviour", ChipModel::XFC5244, "FanBehaviorCOMBO", "Fan%1 behavior/association.", "123");
    // The other two windows: the sliders only.
    const QString slide = QStringLiteral("Slide this to adjust the Fan Speed");
    // An empty tip is a check too: for these windows the rows confirm that the list and the button
    // carry none.
    for (const ChipModel model : {ChipModel::XFC5231, ChipModel::XFC5246}) {
        const QByteArray m = model == ChipModel::XFC5231 ? "XFC5231 " : "XFC5246 ";
        row(m + "duty", model, "PWMDutyCycleSlider", slide, "123");
        row(m + "max duty", model, "MaxPWMSlider", slide, "123");
        row(m + "min duty", model, "MinPWMSlider", slide, "123");
        row(m + "behaviour has none", model, "FanBehaviorCOMBO", "", "123");
        row(m + "refresh has none", model, "RefreshCMD_0", "", "");
    }
}

void TstFanSettings::tooltips() {
    QFETCH(ChipModel, model);
    QFETCH(QString, control);
    QFETCH(QString, tip);
    QFETCH(QString, fans);
    bench(model);
    FanSettingsWindow* w = open();
    QVERIFY(w);
    if (fans.isEmpty()) {
        QCOMPARE(child<QWidget>(w, control)->toolTip(), tip);
        return;
    }
    for (int fan = 1; fan <= 4; ++fan) {
        // Looks the control up directly and not with child(), because a fan may lack it and a
        // warning would be misleading. Names count from 0, so fan 1 is "_0".
        auto* c = w->findChild<QWidget*>(control + QLatin1Char('_') + QString::number(fan - 1));
        if (!fans.contains(QString::number(fan))) {
            // A fan without it has none, or no such control.
            if (c)
                QCOMPARE(c->toolTip(), QString());
            continue;
        }
        QVERIFY2(c, qPrintable(QStringLiteral("fan %1").arg(fan)));
        // The sliders' text has no place for a number, and calling arg() on it would print a
        // warning, so the number is filled in just where %1 occurs.
        QCOMPARE(c->toolTip(), tip.contains("%1") ? tip.arg(fan) : tip);
    }
}

void TstFanSettings::applyPathWritesNothing() {
    bench(ChipModel::XFC5231);
    FanSettingsWindow* w = open();
    // Called directly because the apply button is hidden and cannot be clicked. The call sets up a
    // progress range of 7 but makes no step and no transfer.
    w->ApplySettingsCMD_Click(2);
    QCOMPARE(ProgressDisplay().max(), 7);
    QCOMPARE(ProgressDisplay().value(), 0);
    QCOMPARE(transfers(), QStringList());
    // The controls of that tab must be usable again after the call.
    QVERIFY(child<QPushButton>(w, "RefreshCMD_2")->isEnabled());
    QVERIFY(child<QTabWidget>(w, "FanTab")->isEnabled());
    QVERIFY(child<QPushButton>(w, "ApplySettingsCMD_2")->isHidden());
}

// Mended behaviour -------------------------------------------------------------------------------

void TstFanSettings::failingReadEndsTheRefreshCleanly_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::newRow("FanSettingsFRM") << ChipModel::XFC5231;
    QTest::newRow("FanSettings43_44") << ChipModel::XFC5244;
    QTest::newRow("FanSettings46FRM") << ChipModel::XFC5246;
}

void TstFanSettings::failingReadEndsTheRefreshCleanly() {
    QFETCH(ChipModel, model);
    bench(model);
    // The slow bus and the fault must be in place before the window opens, because the opening
    // refresh is the one that has to fail.
    m_bench->useSMBus();
    // Makes one read of register 75 on this bus fail. The refresh at the end of the test reads the
    // same register again and gets through.
    QVERIFY(m_bench->board().faults().parse("smbus-read@2E:75#1"));
    FanSettingsWindow* w = open();
    QVERIFY(w);
    // The failure is reported once, not again for the reads that would have followed.
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QVERIFY(m_bench->messages().boxes().first().text.startsWith("Error:"));
    // Abandoned at the failing read: nothing after it was read.
    QVERIFY(!transfers().contains("R 5C"));
    // An abandoned refresh must release what a finished one does. If the busy state stayed on, the
    // window would ignore further refreshes; if the tabs stayed disabled, the user would be locked
    // out.
    QVERIFY(!w->Refreshing());
    QVERIFY(!w->busy());
    QVERIFY(child<QTabWidget>(w, "FanTab")->isEnabled());
    QVERIFY(child<QPushButton>(w, "RefreshCMD_0")->isEnabled());
    QCOMPARE(ProgressDisplay().value(), ProgressDisplay().max());
    QCOMPARE(MainWindow().panelText(2), QString());
    // The window goes on: the next refresh reads fan 1 in full.
    clearTrace();
    click(w, "RefreshCMD_0");
    // 64 is the last register in the read order of all three windows, so its presence shows that
    // this refresh ran to the end.
    QVERIFY(transfers().contains("R 64"));
    QCOMPARE(m_bench->messages().boxes().size(), 1);
}

void TstFanSettings::fanFourSpinUpListStaysEmpty_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::newRow("FanSettingsFRM") << ChipModel::XFC5232;
    QTest::newRow("FanSettings43_44") << ChipModel::XFC5243;
    QTest::newRow("FanSettings46FRM") << ChipModel::XFC5245;
}

void TstFanSettings::fanFourSpinUpListStaysEmpty() {
    QFETCH(ChipModel, model);
    // The three spin-up registers all hold 7 in their low bits, so reading one of them by mistake
    // would select an entry and be noticed. 0x7D holds pin function 2.
    bench(model, {{0x5C, 0x07}, {0x5D, 0x07}, {0x5E, 0x07}, {0x7D, 0x02}});
    FanSettingsWindow* w = open();
    showTab(w, 3);
    auto* list = child<QComboBox>(w, "FanSpinUpTimeoutCOMBO_3");
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(!list->isEnabled());
    // The prefix "R 5" covers the spin-up registers 5C to 5E, which belong to fans 1 to 3.
    for (const QString& t : transfers())
        QVERIFY2(!t.startsWith("R 5") && !t.startsWith("W"), qPrintable(t));
    // Shows that the rest of fan 4 was loaded, so the empty list is not the result of a refresh
    // that did not run.
    QCOMPARE(child<QComboBox>(w, "TACHConfigCOMBO")->currentText(), "SMBusALERT");
    auto* state = child<QLabel>(w, "TACH4STATELBL");
    QCOMPARE(state->text(), "TACH4 input has been disabled");
    QCOMPARE(textColour(state), QColor(192, 0, 0));
    // Even set from code, the list writes nothing.
    clearTrace();
    list->setCurrentIndex(3);
    QCOMPARE(transfers(), QStringList());
}

void TstFanSettings::secondRefreshDuringASlowOneIsIgnored() {
    bench(ChipModel::XFC5231);
    m_bench->useSMBus();
    int asked = 0;
    // "Configure Fans" again while the first refresh waits on the bus.
    OnceWhen again([&] { return refreshingWindow() != nullptr; },
                   [&] {
                       ++asked;
                       m_bench->openByMenu(QStringLiteral("mnuConfigFans"), QString());
                   });
    FanSettingsWindow* w = open(false);
    // Without this check the test would also pass if the second request had not been made.
    QCOMPARE(asked, 1);
    // The trace must hold exactly one refresh. A second one would repeat reads or mix them into
    // the first.
    QCOMPARE(transfers(), seq(FrmFan1));
    QVERIFY(!w->Refreshing());
    QVERIFY(child<QTabWidget>(w, "FanTab")->isEnabled());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstFanSettings::closingDuringARefreshStopsIt() {
    bench(ChipModel::XFC5245);
    m_bench->useSMBus();
    // A guarded pointer, because the frame may be deleted after it is closed. It also tells
    // whether the closing action ran at all.
    QPointer<QWidget> frame;
    // Closed while the refresh waits on the bus, after its first reads.
    OnceWhen closing(
        [&] {
            FanSettingsWindow* w = refreshingWindow();
            // The parent is tested because a window can already be reading before it sits in its
            // frame. Two finished transfers make sure that the refresh is under way.
            return w && w->parentWidget() && transfers().size() >= 2;
        },
        [&] {
            frame = refreshingWindow()->parentWidget();
            frame->close();
        });
    open(false);
    QVERIFY(frame);
    // Counted as soon as open() returns. It must be below the 14 reads of a full refresh, or the
    // window was closed too late to prove anything.
    const qsizetype readsWhenClosed = transfers().size();
    QVERIFY(readsWhenClosed < seq(Fan46Fan1).size());
    // The window leaves the record later, through the event loop, so the test waits for that and
    // does not check at once.
    QTRY_VERIFY(!m_bench->loaded(QLatin1String(FanSettings46FRM::Name)));
    // Longer than two transfers of 20 ms, so a refresh that was still alive would add at least one
    // read to the trace.
    QTest::qWait(50);
    QCOMPARE(transfers().size(), readsWhenClosed);
    // A refresh that was cut short still has to leave the progress display full.
    QCOMPARE(ProgressDisplay().value(), ProgressDisplay().max());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstFanSettings::rampListFollowsItsBoxAfterARefresh_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::newRow("FanSettingsFRM") << ChipModel::XFC5231;
    QTest::newRow("FanSettings43_44") << ChipModel::XFC5243;
}

void TstFanSettings::rampListFollowsItsBoxAfterARefresh() {
    QFETCH(ChipModel, model);
    // Bit 3 of 0x62 switches fan 1's improved ramp-up on, so the box opens ticked and its list can
    // be used.
    bench(model, {{0x62, 0x08}});
    FanSettingsWindow* w = open();
    auto* box = child<QCheckBox>(w, "ImprovedAcousticRampUpCHK_0");
    auto* list = child<QComboBox>(w, "PWMRampUpSpeedCOMBO_0");
    QVERIFY(box->isChecked());
    QVERIFY(list->isEnabled());
    // The click clears bit 3 and disables the list. The chip is then set back to 0x08 by hand, and
    // the next refresh must tick the box and enable the list as well.
    click(w, "ImprovedAcousticRampUpCHK_0");
    QVERIFY(!list->isEnabled());
    QCOMPARE(m_bench->board().reg(0x62), 0x00);
    m_bench->board().setReg(0x62, 0x08);
    click(w, "RefreshCMD_0");
    QVERIFY(box->isChecked());
    QVERIFY(list->isEnabled());
    // Fan 4's hidden list of the XFC5243 window shows its first entry, disabled, its box clear.
    if (model == ChipModel::XFC5243) {
        showTab(w, 3);
        QCOMPARE(child<QComboBox>(w, "PWMRampUpSpeedCOMBO_3")->currentIndex(), 0);
        QVERIFY(!child<QComboBox>(w, "PWMRampUpSpeedCOMBO_3")->isEnabled());
        QVERIFY(!child<QCheckBox>(w, "ImprovedAcousticRampUpCHK_3")->isChecked());
        QVERIFY(child<QComboBox>(w, "PWMRampUpSpeedCOMBO_3")->isHidden());
    }
}

// On a slow or failing bus -----------------------------------------------------------------------

void TstFanSettings::listChosenDuringARefresh_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::newRow("FanSettingsFRM") << ChipModel::XFC5231;
    QTest::newRow("FanSettings43_44") << ChipModel::XFC5243;
    QTest::newRow("FanSettings46FRM") << ChipModel::XFC5246;
}

void TstFanSettings::listChosenDuringARefresh() {
    QFETCH(ChipModel, model);
    // 0x05 is behaviour 0 with spin-up 5. The spin-up bits must still be there after the choice
    // has been written.
    bench(model, {{0x5C, 0x05}});
    FanSettingsWindow* w = open();
    auto* list = child<QComboBox>(w, "FanBehaviorCOMBO_0");
    QCOMPARE(list->currentIndex(), 0);
    m_bench->useSMBus();
    // "PWM Drive disabled" chosen while the refresh waits for its first read: the refresh then
    // shows the chip's behaviour, and the choice is written once it is over.
    bool chosen = false;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        // The timer fires while the refresh waits on the bus. The flag makes it act once, as the
        // window stays busy over many ticks.
        if (chosen || !w->busy())
            return;
        chosen = true;
        list->setCurrentIndex(4);
    });
    watch.start();
    click(w, "RefreshCMD_0");
    watch.stop();
    QVERIFY(chosen);
    // Entry 4 in the top three bits is 0x80, and with the 0x05 already there that makes 0x85. The
    // write follows after the refresh, hence the wait.
    QTRY_COMPARE(m_bench->board().reg(0x5C), 0x85);
    // Waits until the queue of held-back changes is empty too, so that the trace is complete
    // before it is compared.
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    // The refresh loaded entry 0 in the meantime, and the list must come back to the user's
    // choice.
    QCOMPARE(list->currentIndex(), 4);
    // One write for one choice: neither the list being loaded by the refresh nor its return to the
    // choice may cause another.
    QCOMPARE(transfers().filter("W "), QStringList{"W 5C 85"});
    QCOMPARE(transfers().last(), "W 5C 85");
    QCOMPARE(ProgressDisplay().value(), 15);
}

void TstFanSettings::cancelledReadKeepsTheControl_data() {
    QTest::addColumn<ChipModel>("model");
    // The before and after values decode to different states of the control, so a window that used
    // the chip's new value would be caught.
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("before");      // what the window opened with
    QTest::addColumn<int>("after");       // what the chip holds when the refresh's read is cancelled
    QTest::addColumn<QList<int>>("tabs"); // shown before the refresh; none: RefreshCMD_0
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // 0xE5 is behaviour 7 and 0x45 is behaviour 2; the spin-up bits are the same in both.
    QTest::newRow("FanSettingsFRM: behaviour")
        << ChipModel::XFC5231 << 0x5C << 0xE5 << 0x45 << QList<int>{} << "FanBehaviorCOMBO_0"
        << "Manual Mode, PWM Duty Cycle registers become writable";
    // Bit 3 goes from set to clear. If the cancelled read were taken as a clear bit, the box would
    // change and its handler would write to the chip, which is checked further down.
    QTest::newRow("FanSettings43_44: high frequency, written back when it changes")
        << ChipModel::XFC5244 << 0x5F << 0x0B << 0x03 << QList<int>{} << "EnableHFModeCHK_0"
        << "1";
    QTest::newRow("FanSettings46FRM: pulses per rev")
        << ChipModel::XFC5246 << 0x7B << 0x02 << 0x00 << QList<int>{} << "TachPulsesPerRevCOMBO_0"
        << "3 Pulses Per Rev";
    // Tab 3 is shown once to load 0x02, then tab 0, and the last entry shows tab 3 again to start
    // the refresh that gets cancelled.
    QTest::newRow("FanSettings43_44: pin 9/14")
        << ChipModel::XFC5243 << 0x7D << 0x02 << 0x00 << QList<int>{3, 0, 3} << "TACHConfigCOMBO"
        << "SMBusALERT";
}

void TstFanSettings::cancelledReadKeepsTheControl() {
    QFETCH(ChipModel, model);
    QFETCH(int, reg);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QList<int>, tabs);
    QFETCH(QString, control);
    QFETCH(QString, text);
    bench(model, {{reg, before}});
    FanSettingsWindow* w = open();
    // Shows all tabs but the last. With an empty list the loop does not run, since the size is a
    // signed number.
    for (qsizetype i = 0; i + 1 < tabs.size(); ++i)
        showTab(w, tabs[i]);
    QCOMPARE(shown(w, control), text);
    // Changed behind the window's back, after it has loaded the old value and before the read that
    // will be cancelled.
    m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(after));
    QVERIFY(m_bench->board().faults().parse(QStringLiteral("usb-read@2E:%1#1").arg(reg, 2, 16, QChar('0'))));
    // The answer has to be queued before the refresh starts, because the message box comes up in
    // the middle of it.
    m_bench->messages().answer(winui::MsgResult::Cancel);
    clearTrace();
    if (tabs.isEmpty())
        click(w, "RefreshCMD_0");
    else
        showTab(w, tabs.last());
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(shown(w, control), text);
    // Keeping the control as it was must not count as a change that has to be sent to the chip.
    QCOMPARE(transfers().filter(writeTo(reg)), QStringList());
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), after);
    // Cancelling one read does not stop the display from reaching its end.
    QCOMPARE(ProgressDisplay().value(), 15);
    if (control == "TACHConfigCOMBO")
        QCOMPARE(child<QLabel>(w, "TACH4STATELBL")->text(), "TACH4 input has been disabled");
}

void TstFanSettings::cancelledReadInAChangePutsTheControlBack_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // A follower is a label, compared by its text, or another control, compared by "1" for enabled
    // and "0" for disabled.
    QTest::addColumn<QString>("follower"); // a control that follows it, and its state: "name=enabled"
    // Pin function 2 is loaded and entry 0 is then chosen, so the label would turn to "enabled" if
    // the failed change stood.
    QTest::newRow("pin 9/14") << ChipModel::XFC5232 << 0x7D << 0x02 << 3 << "TACHConfigCOMBO"
                              << "SMBusALERT"
                              << "TACH4STATELBL=TACH4 input has been disabled";
    // Bit 1 is set, so the box is clear and the threshold list is usable. Ticking the box would
    // disable the list until the change is taken back.
    QTest::newRow("high frequency mode") << ChipModel::XFC5231 << 0x7C << 0x03 << 0 << "EnableHFModeCHK"
                                         << "0"
                                         << "Fan2InputThresholdCOMBO=1";
    QTest::newRow("improved ramp-up")
        << ChipModel::XFC5243 << 0x62 << 0x08 << 0 << "ImprovedAcousticRampUpCHK_0"
        << "1"
        << "PWMRampUpSpeedCOMBO_0=1";
}

void TstFanSettings::cancelledReadInAChangePutsTheControlBack() {
    QFETCH(ChipModel, model);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, follower);
    bench(model, {{reg, value}});
    FanSettingsWindow* w = open();
    if (tab)
        showTab(w, tab);
    const QString followerName = follower.section('=', 0, 0);
    const auto followerState = [&] {
        QWidget* f = child<QWidget>(w, followerName);
        if (auto* label = qobject_cast<QLabel*>(f))
            return label->text();
        // Made a QString explicitly because both returns of a lambda without a stated type must
        // have the same type.
        return QString(f->isEnabled() ? "1" : "0");
    };
    QCOMPARE(shown(w, control), text);
    QCOMPARE(followerState(), follower.section('=', 1));
    // Set after the window has loaded the register, so the read that fails is the one a change
    // makes before it writes.
    QVERIFY(m_bench->board().faults().parse(QStringLiteral("usb-read@2E:%1#1").arg(reg, 2, 16, QChar('0'))));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    clearTrace();
    // Entry 0 differs from the loaded entry 2, so the change signal is raised. The boxes are
    // toggled by a real click.
    if (auto* list = qobject_cast<QComboBox*>(child<QWidget>(w, control)))
        list->setCurrentIndex(0);
    else
        click(w, control);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    // Without the old value the other bits of the register are unknown, so nothing may be written.
    // Putting the control back must not write either.
    QCOMPARE(transfers().filter("W "), QStringList());
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    QCOMPARE(shown(w, control), text);
    // The follower has to go back together with its control, or the window would show a state that
    // the chip does not have.
    QCOMPARE(followerState(), follower.section('=', 1));
}

// Supplies main() with an application object that can show widgets. The .moc include below is
// needed because the test class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstFanSettings)
#include "tst_fansettings.moc"
