/*
 * Exercises the second temperature family's advanced fan control window against a simulated chip,
 * from register reads to the captions, lines and writes that follow. A typical test puts registers
 * on the board, opens the window from its menu item, moves a slider, tab or combo box, and
 * compares the widgets, the chip's registers or the bus trace. The bench base class holds the
 * board, the main window and a guarded pointer to the window under test; each test starts with a
 * new bench. Tests of live readings change registers after the load and wait for the window's
 * timer to poll them.
 */
#include "app/deviceobjects.h"
#include "fancontrol/advanced46afcform.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "model/sharedstate.h"
#include "platform/instruments/gslider.h"
#include "shell/startupstate.h"
#include "tests/fancontrol/afcbench.h"
#include "tests/fancontrol/insidewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <cmath>

using fancontrol::Advanced46AFCForm;
using fancontrol::TabControl;
using fancontrol::TwipsLabel;
using fancontrol::TwipsLine;
using instruments::GSlider;

namespace {

// Positions are in twips, 15 to a pixel in this window, and the expected numbers are rounded to
// one or two decimals, so 0.1 absorbs the rounding and float error but not a step of one
// temperature or duty unit, which are about 33.5 and 14.9 twips.
bool near(double a, double b) {
    return std::abs(a - b) <= 0.1;
}

// Builds the text that visibleLines gives, so both sides of a comparison are one string and a
// failure shows the names: "TminLine_" with {0, 2} gives "TminLine_0 TminLine_2". An empty list
// gives an empty string, which stands for no line shown.
QString names(const QString& prefix, const QList<int>& indices) {
    QStringList out;
    // Order matters, since the joined strings are compared as they stand: indices must be listed
    // rising, as visibleLines collects them.
    for (const int i : indices)
        out << prefix + QString::number(i);
    return out.join(' ');
}

} // namespace

// The second family's advanced fan control window on a simulated XFC5246.
class TstAdvanced46 : public QObject, public AfcBench<Advanced46AFCForm, TopCommit::StepUp> {
    Q_OBJECT

private:
    // Opens the window from its menu item with these registers on the chip, extended coding;
    // the trace starts empty afterwards.
    Advanced46AFCForm* open(const Registers& registers = {}, bool extended = true) {
        return openFromMenu("mnuAFCAdvanced", registers, extended);
    }
    // Looks for the register as two upper-case hex digits between spaces, the form the trace uses,
    // in the USB writes since the trace was last cleared. Clear the trace just before the action
    // under test, or the load's own writes count too.
    bool wrote(int reg) const {
        const QString r = QString(" %1 ").arg(reg, 2, 16, QLatin1Char('0')).toUpper();
        for (const QString& l : writes())
            if (l.contains(r))
                return true;
        return false;
    }
    // The visible ones among the named lines, e.g. "CurrentTempLine_".
    QString visibleLines(const QString& prefix, int count) {
        // isVisible is false also when a parent is hidden, so the window must be open and the
        // right fan tab chosen before the lines of another output are asked for.
        QList<int> shown;
        for (int i = 0; i < count; ++i)
            if (line(prefix + QString::number(i))->isVisible())
                shown << i;
        return names(prefix, shown);
    }
    // Asks isHidden rather than isVisible, so a box counts as shown by its own setting, even on a
    // tab page that is not in view. Red stands for local, green for remote 1 and blue for remote
    // 2.
    QString visibleBoxes(int f) {
        QStringList shown;
        for (const char* box : {"RedBox_", "GreenBox_", "BlueBox_"})
            if (!find<QFrame>(QLatin1String(box) + QString::number(f))->isHidden())
                shown << QLatin1String(box) + QString::number(f);
        return shown.join(' ');
    }

private slots:
    // Qt Test runs init and cleanup around each test, and around each row of a test with data, so
    // no row sees the registers or sliders of the one before. A function ending in _data supplies
    // the rows of the test whose name it extends.
    void init();
    void cleanup();

    void opensOnRemote1();
    void toolbarKeyReadsAfterLoad();
    void curveLayout_data();
    void curveLayout();
    void readings();
    void readingFractions_data();
    void readingFractions();
    void behaviorOnSecondOutput_data();
    void behaviorOnSecondOutput();
    void maxPwmLines_data();
    void maxPwmLines();
    void pwmCommitWritesItsOwnOutput();
    void fullMinPwmLaysOut();
    void closeClearsFlag();
    void temperatureCommits_data();
    void temperatureCommits();
    void allowOffOnThirdOutput();
    void signMagnitudeTopIs254();
    void closingDuringLoad();
    void tempTabChosenDuringLoad();
    void everyControlInsideTheWindow();
    void opensOnLocalTab();
    void curvesTakeTheirOwnTrange_data();
    void curvesTakeTheirOwnTrange();
    void trangeReplacesThermLine_data();
    void trangeReplacesThermLine();
    void readingPlaces_data();
    void readingPlaces();
    void tempTabClickReadsItsChannel();
};

// The active flag lives in the program's startup state, not in the bench, so a new bench does not
// reset it. It is cleared here so that a test finding it set knows that this window's opening set
// it.
void TstAdvanced46::init() {
    startBench(ChipModel::XFC5246);
    Startup().AdvancedAFCActive = false;
}

// The window goes first because it works on the bench's board and main window; the bench is
// destroyed only after that. The guarded pointer is null when a test opened no window or the
// window has already been deleted.
void TstAdvanced46::cleanup() {
    if (m_window)
        m_window->close();
    m_bench.reset();
    // The extra resolution a test gave the readings is the program's, not the bench's.
    modelstate::setExtraRes(0, 0, 0);
}

// With 0x07 in register 0x5C the upper three bits, which choose the driving channel, are 0: remote
// 1. The graph must then show that channel's items alone.
void TstAdvanced46::opensOnRemote1() {
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->board().setReg(0x5C, 0x07);
    m_bench->board().clearTrace();
    m_window = m_bench->openByMenu<Advanced46AFCForm>("mnuAFCAdvanced");
    QVERIFY(m_window);
    QCOMPARE(m_window->windowTitle(), "Advanced AFC");
    QCOMPARE(m_window->size(), QSize(707, 368)); // 10605 x 5520 twips
    auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
    QVERIFY(sub && !(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Startup().AdvancedAFCActive);
    // Each channel owns 13 curve segments, starting at 13 times its number, so remote 1, channel
    // 1, has 13 to 25. The current duty line goes by fan output instead, hence index 0 beside the
    // temperature lines' index 1.
    QCOMPARE(visibleBoxes(0), "GreenBox_0");
    QCOMPARE(visibleLines("HeatingLine_", 39),
             names("HeatingLine_", {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    QCOMPARE(visibleLines("CurrentTempLine_", 3), "CurrentTempLine_1");
    QCOMPARE(visibleLines("CurrentPWMLine_", 3), "CurrentPWMLine_0");
    QCOMPARE(visibleLines("TminLine_", 3), "TminLine_1");
    QCOMPARE(visibleLines("TTHERMLine_", 3), "TTHERMLine_1");
    QCOMPARE(find<QLabel>("Label2_1")->text(), "Fab Behavior:");
    // The load's own writes store what it just read.
    const QStringList w = writes();
    // The order is checked as well as the count. Register 0x5C is written back with the 0x07 it
    // held, so opening the window does not change the fan's setting.
    QCOMPARE(w.size(), 3);
    QVERIFY2(w[0].contains(" 7D 00 ") && w[1].contains(" 5C 07 ") && w[2].contains(" 62 00 "),
             qPrintable(w.join('\n')));
    QCOMPARE(m_bench->board().reg(0x5C), 0x07);
}

// Opens the window by its toolbar key instead of the menu. Temperature readings must not begin
// until the load has made its last write, so the trace may hold no read of the local temperature,
// register 0x26, before that write.
void TstAdvanced46::toolbarKeyReadsAfterLoad() {
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->board().setReg(0x5C, 0x20);
    m_window = qobject_cast<Advanced46AFCForm*>(m_bench->openByKey("AdvancedAFC", Advanced46AFCForm::Name));
    QVERIFY(m_window);
    QVERIFY(Startup().AdvancedAFCActive);
    // The last write marks the end of the load's changes to the chip. Were there no write at all,
    // -1 would leave the loop below with nothing to check.
    int lastWrite = -1;
    const QStringList t = m_bench->trace();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].startsWith("usb-write"))
            lastWrite = i;
    for (int i = 0; i < lastWrite; ++i)
        QVERIFY2(!(t[i].startsWith("usb-read") && t[i].contains(" 26 ")), qPrintable(t[i]));
    // The caption comes from the polling timer some time after the opening, so the test has to
    // wait for it.
    QTRY_VERIFY(m_window->controls().CurrentTempLBL[0]->caption().startsWith("Local Temp: "));
}

void TstAdvanced46::curveLayout_data() {
    QTest::addColumn<int>("therm");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("segment");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The ramp climbs from 64 towards 255 over 20 units, 9.55 a unit. At THERM 110, 6 units past
    // Tmin, it has reached 121.3, drawn at 121: x is 110 x 33.47 = 3681.8 and y is 3930 - 121 x
    // 14.94 = 2122.1. Segment 3 then jumps straight up to full speed at the same x.
    QTest::newRow("ticked 2") << 110 << true << 2 << true << 3681.8 << 2122.1;
    QTest::newRow("ticked 3") << 110 << true << 3 << true << 3681.8 << 120.0;
    QTest::newRow("ticked 4") << 110 << true << 4 << true << 8535.0 << 120.0;
    // The way back down leaves full speed at THERM less Thyst, 110 - 4 = 106, so x is 3547.9. It
    // is drawn 15 twips above the way up, which is why segment 11 stands at 105 and not at 120.
    QTest::newRow("ticked 9") << 110 << true << 9 << true << 3547.9 << 2674.9;
    QTest::newRow("ticked 11") << 110 << true << 11 << true << 8535.0 << 105.0;
    QTest::newRow("ticked 5") << 110 << true << 5 << false << 0.0 << 0.0;
    QTest::newRow("ticked 12") << 110 << true << 12 << false << 0.0 << 0.0;
    // With the box unticked the curve stops at Max PWM 204, y 882, and has no jump or way back.
    // The ramp gets there (204 - 64) / 9.55 = 14.66 units past Tmin, at 118.66, drawn at the whole
    // unit 119: x 3983.0.
    QTest::newRow("unticked 2") << 125 << false << 2 << true << 3983.0 << 882.0;
    QTest::newRow("unticked 4") << 125 << false << 4 << true << 8535.0 << 882.0;
    QTest::newRow("unticked 5") << 125 << false << 5 << false << 0.0 << 0.0;
    QTest::newRow("unticked 11") << 125 << false << 11 << false << 0.0 << 0.0;
    QTest::newRow("unticked 12") << 125 << false << 12 << false << 0.0 << 0.0;
}

void TstAdvanced46::curveLayout() {
    QFETCH(int, therm);
    QFETCH(bool, ticked);
    QFETCH(int, segment);
    QFETCH(bool, shown);
    QFETCH(double, x);
    QFETCH(double, y);
    open({{0x5C, 0x20}}); // PWM 1 driven by local
    // The box is set before the sliders, and each slider change lays the curve out again, so the
    // segment is read only after the last of them. No wait is needed: the layout is done when
    // setValue returns.
    m_window->controls().FTHERMCHK->setChecked(ticked);
    slider("THYSTSlider_0")->setValue(4);
    slider("TRangeSlider_0")->setValue(10);
    slider("MinPWMSlider_0")->setValue(64);
    slider("MaxPWMSlider_0")->setValue(204);
    slider("TMINSlider_0")->setValue(104);
    slider("TTHERMSlider_0")->setValue(therm);
    TwipsLine* l = m_window->HeatingLine(segment);
    const QString where = QString("at %1, %2").arg(l->x2()).arg(l->y2());
    QCOMPARE(l->isVisible(), shown);
    // The place of a hidden segment is not checked; the zeros in those rows are only fillers.
    if (shown)
        QVERIFY2(near(l->x2(), x) && near(l->y2(), y), qPrintable(where));
    // The right end of the axis is slider value 255, and offset coding takes 64 off: 191C.
    QCOMPARE(m_window->controls().TempRangeHighLBL[0]->caption(), "191C, 100%PWM");
}

// Registers change while the window is open, and the next poll must bring them to the captions and
// lines. In offset coding 89 is 25C, 64 is 0C and 0 is -64C. A duty is shown as a percentage, so
// 100 of 255 gives 39.
void TstAdvanced46::readings() {
    open({{0x5C, 0x20}});
    m_bench->board().setReg(0x26, 89);
    m_bench->board().setReg(0x30, 100);
    m_bench->board().setReg(0x25, 64);
    m_bench->board().setReg(0x31, 255);
    m_bench->board().setReg(0x27, 0);
    m_bench->board().setReg(0x32, 3);
    const auto& k = m_window->controls();
    // Only PWM 3's caption is waited for; the rest are compared at once, so they must already be
    // up to date when it changes. A later order of polling would have to move this wait to the
    // caption set last.
    QTRY_COMPARE(k.CurrentPWMLBL[2]->caption(), "PWM 3 Duty Cycle:  1");
    QCOMPARE(k.CurrentTempLBL[0]->caption(), "Local Temp:  25C");
    QCOMPARE(k.CurrentPWMLBL[0]->caption(), "PWM 1 Duty Cycle:  39");
    QCOMPARE(k.CurrentTempLBL[1]->caption(), "Ext 1 Temp:  0C");
    QCOMPARE(k.CurrentPWMLBL[1]->caption(), "PWM 2 Duty Cycle:  100");
    QCOMPARE(k.CurrentTempLBL[2]->caption(), "Ext 2 Temp: -64C");
    // 89 x 33.47 = 2978.9 for the temperature, and 3930 - 100 x 14.94 = 2435.9 for the duty below.
    QVERIFY(near(line("CurrentTempLine_0")->x1(), 2978.9));
    QVERIFY(near(line("CurrentTempLine_0")->x2(), 2978.9));
    QVERIFY(near(line("CurrentTempLine_2")->x1(), 0));
    QVERIFY(near(line("CurrentPWMLine_0")->y1(), 2435.9));
    // Hidden lines move all the same.
    QVERIFY(!line("CurrentTempLine_2")->isVisible());
    // Polling must only read: a user who just looks at the window changes nothing on the chip.
    QVERIFY(writes().isEmpty());
}

void TstAdvanced46::readingFractions_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value"); // offset coding: 64 is 0 C
    // Holds the fraction in degrees, such as 0.25, and not a number of quarters.
    QTest::addColumn<double>("quarters");
    QTest::addColumn<QString>("caption");
    QTest::newRow("local a quarter") << 0 << 0x26 << 64 << 0.25 << "Local Temp:  .25C";
    QTest::newRow("remote 1 a half") << 1 << 0x25 << 64 << 0.5 << "Ext 1 Temp:  .5C";
    QTest::newRow("remote 1 above one") << 1 << 0x25 << 89 << 0.75 << "Ext 1 Temp:  25.75C";
    // The fraction is added upwards even below zero: 63 is -1C, and a quarter more makes -.75C.
    // Likewise 62 with a half is -2 + 0.5 = -1.5C.
    QTest::newRow("remote 2 below zero") << 2 << 0x27 << 63 << 0.25 << "Ext 2 Temp: -.75C";
    QTest::newRow("remote 2 below minus one") << 2 << 0x27 << 62 << 0.5 << "Ext 2 Temp: -1.5C";
    QTest::newRow("local zero") << 0 << 0x26 << 64 << 0.0 << "Local Temp:  0C";
}

// The readings' temperatures have no zero before the decimal point.
void TstAdvanced46::readingFractions() {
    QFETCH(int, channel);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(double, quarters);
    QFETCH(QString, caption);
    open({{0x5C, 0x20}});
    // The extra resolution the program keeps, by remote 1, local, remote 2.
    std::array<double, 3> extra{};
    // Channels count local, remote 1, remote 2, while the stored fractions begin with remote 1, so
    // the first two change places and remote 2 keeps its own.
    extra[channel == 0 ? 1 : (channel == 1 ? 0 : 2)] = quarters;
    modelstate::setExtraRes(extra[0], extra[1], extra[2]);
    m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    QTRY_COMPARE(m_window->controls().CurrentTempLBL[static_cast<std::size_t>(channel)]->caption(), caption);
}

// The combo box index is the code that goes into the upper three bits of the output's register.
// Code 5 lets local and remote 2 drive the fan, code 3 runs it at full speed with no channel.
void TstAdvanced46::behaviorOnSecondOutput_data() {
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QList<int>>("blocks");
    QTest::addColumn<QString>("tempLines");
    QTest::newRow("local and remote 2")
        << 5 << "RedBox_1 BlueBox_1" << QList<int>{0, 2} << "CurrentTempLine_0 CurrentTempLine_2";
    QTest::newRow("full speed") << 3 << "" << QList<int>{} << "";
}

void TstAdvanced46::behaviorOnSecondOutput() {
    QFETCH(int, behavior);
    QFETCH(QString, boxes);
    QFETCH(QList<int>, blocks);
    QFETCH(QString, tempLines);
    open({{0x5C, 0x20}, {0x5D, 0x1B}});
    // The second output's tab has to be in view for its lines to count as visible. The trace is
    // cleared afterwards, so only what the combo box causes is searched for writes.
    chooseFanTab(1);
    m_bench->board().clearTrace();
    m_window->controls().FanBehaviorCOMBO[1]->setCurrentIndex(behavior);
    // The lower five bits, 0x1B, must survive the change: code 5 gives 0xA0 | 0x1B = 0xBB. The
    // registers of the other two outputs must not be written.
    QCOMPARE(m_bench->board().reg(0x5D), (behavior << 5) | 0x1B);
    QVERIFY(!wrote(0x5C) && !wrote(0x5E));
    QCOMPARE(visibleBoxes(1), boxes);
    QList<int> segments;
    QList<int> channels;
    // Turns each channel into its 13 segment numbers, for example channel 2 into 26 to 38.
    for (const int c : blocks) {
        channels << c;
        for (int k = 0; k < 13; ++k)
            segments << 13 * c + k;
    }
    QCOMPARE(visibleLines("HeatingLine_", 39), names("HeatingLine_", segments));
    QCOMPARE(visibleLines("TminLine_", 3), names("TminLine_", channels));
    QCOMPARE(visibleLines("TTHERMLine_", 3), names("TTHERMLine_", channels));
    QCOMPARE(visibleLines("CurrentTempLine_", 3), tempLines);
    // The duty line belongs to the output and not to a channel, so it stays even at full speed,
    // where no channel drives the fan.
    QCOMPARE(visibleLines("CurrentPWMLine_", 3), "CurrentPWMLine_1");
}

void TstAdvanced46::maxPwmLines_data() {
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QList<int>>("moved");
    QTest::newRow("all three channels") << 6 << QList<int>{0, 1, 2};
    QTest::newRow("full speed") << 3 << QList<int>{};
}

void TstAdvanced46::maxPwmLines() {
    QFETCH(int, behavior);
    QFETCH(QList<int>, moved);
    // Max PWM starts at 100 so that the move to 204 is a real change and the lines start away from
    // 882, where a moved line must end.
    open({{0x5C, behavior << 5}, {0x38, 100}});
    std::array<float, 3> before{};
    for (int i = 0; i < 3; ++i)
        before[static_cast<std::size_t>(i)] = line(QString("MaxPWMLine_%1").arg(i))->y1();
    // 204 of 255 is 80%, or 0xCC. The caption follows the slider in both rows; the lines move only
    // for channels that drive this output.
    slider("MaxPWMSlider_0")->setValue(204);
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "Max PWM:80% 0xCC");
    for (int i = 0; i < 3; ++i) {
        TwipsLine* l = line(QString("MaxPWMLine_%1").arg(i));
        const double expected = moved.contains(i) ? 882.0 : before[static_cast<std::size_t>(i)];
        QVERIFY2(near(l->y1(), expected) && near(l->y2(), expected), qPrintable(QString::number(l->y1())));
    }
}

// The slider's own index picks the register, not the tab in view: slider 2 is moved while the
// first fan tab shows, and 0x66 must take the value while 0x64 and 0x65 go unwritten. The commit
// sets 89 and then presses Right, so the write comes from a key step to 90.
void TstAdvanced46::pwmCommitWritesItsOwnOutput() {
    open({{0x5C, 0x20}});
    QCOMPARE(m_window->controls().FanTab->Tab(), 0);
    commit(slider("MinPWMSlider_2"), 90);
    QCOMPARE(m_bench->board().reg(0x66), 90);
    QVERIFY(!wrote(0x64) && !wrote(0x65));
}

// Edge case: Min PWM at 255 leaves nothing to climb, since 255 - 255 = 0. The layout must cope
// without an error box and give a ramp that ends where it starts, at Tmin.
void TstAdvanced46::fullMinPwmLaysOut() {
    open({{0x5C, 0x20}});
    slider("MinPWMSlider_0")->setValue(255);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    QVERIFY(near(line("MinPWMLine_0")->y1(), 120.0));
    // The ramp ends at Tmin at once.
    const float tminX = line("TminLine_0")->x1();
    QVERIFY(near(m_window->HeatingLine(1)->x2(), tminX));
    QVERIFY(near(m_window->HeatingLine(2)->x1(), tminX));
    QCOMPARE(m_window->controls().TempRangeLow1LBL[0]->caption(), "-64C, 0%PWM");
}

// Closing must both clear the active flag and end the polling. The wait of 450 ms spans two of the
// timer's 200 ms periods, so a timer still running would leave reads in the trace.
void TstAdvanced46::closeClearsFlag() {
    open({{0x5C, 0x20}});
    QVERIFY(Startup().AdvancedAFCActive);
    QTimer* timer = m_window->timer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    m_window->close();
    QVERIFY(!Startup().AdvancedAFCActive);
    m_bench->board().clearTrace();
    QTest::qWait(450);
    QVERIFY(m_bench->trace().isEmpty());
}

void TstAdvanced46::temperatureCommits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    // Three words: the channel (0 local, 1 remote 1, 2 remote 2), the setting and its expected
    // value. For Trange the value is the code, so "1 Trange 5" goes with the caption 6.67C.
    QTest::addColumn<QString>("setting"); // what the chip then holds, read through its channel
    QTest::addColumn<QString>("line");    // a line that then stands at the value; none: no check
    // Offset coding takes 64 off the slider value: 104 gives 40C, and 164 in the next row gives
    // 100C.
    QTest::newRow("Tmin of remote 1") << "TMINSlider_1" << 104 << "Tmin (40C)"
                                      << "1 Tmin 40"
                                      << "TminLine_1";
    QTest::newRow("THERM of remote 2") << "TTHERMSlider_2" << 164 << "Ttherm (100C)"
                                       << "2 THERM 100"
                                       << "";
    QTest::newRow("Thyst of local") << "THYSTSlider_0" << 4 << "Thyst: 4C"
                                    << "0 Thyst 4"
                                    << "";
    QTest::newRow("Trange of remote 1") << "TRangeSlider_1" << 5 << "Trange: 6.67C"
                                        << "1 Trange 5"
                                        << "";
}

void TstAdvanced46::temperatureCommits() {
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QString, caption);
    QFETCH(QString, setting);
    QFETCH(QString, line);
    open({{0x5C, 0x20}});
    // The element's own channel, though "Local" is in view.
    commit(slider(name), value);
    QCOMPARE(slider(name)->caption(), caption);
    const QStringList parts = setting.split(' ');
    // Reads the setting back through the program's channel object, so that a commit sent to the
    // wrong channel's register fails even if the slider's caption is right.
    Temperature& channel = parts[0] == "0" ? IntTemp() : (parts[0] == "1" ? ExtTemp1() : ExtTemp2());
    double held = 0;
    if (parts[1] == "Tmin")
        held = channel.Tmin();
    else if (parts[1] == "THERM")
        held = static_cast<double>(channel.THERM());
    else if (parts[1] == "Thyst")
        held = channel.Thyst();
    else
        held = channel.Trange_();
    QCOMPARE(held, parts[2].toDouble());
    if (!line.isEmpty()) {
        // The fetched row value named line hides the bench's method of that name, hence the
        // explicit this.
        const TwipsLine* l = this->line(line);
        const float x = m_window->XCord(static_cast<float>(value));
        QVERIFY2(near(l->x1(), x) && near(l->x2(), x), qPrintable(QString::number(l->x1())));
    }
}

// Box index 2 belongs to the third fan. Unticking it must turn that fan's setting off and leave
// the first fan's on, although the same form handles both.
void TstAdvanced46::allowOffOnThirdOutput() {
    open({{0x5C, 0x20}, {0x5E, 0x20}});
    chooseFanTab(2);
    QCheckBox* box = m_window->controls().AllowPWMOffCHK[2];
    QVERIFY(box->isChecked()); // the chip's clear bit allows switching off
    QCOMPARE(visibleLines("CurrentPWMLine_", 3), "CurrentPWMLine_2");
    box->setChecked(false);
    QVERIFY(!Fan3().Acoustics().EnableTmin_HystBelow());
    QVERIFY(Fan1().Acoustics().EnableTmin_HystBelow());
}

// In sign and magnitude coding a slider value is the temperature plus 127, so the hottest reading,
// 127C, is 254. In offset coding the top is 255.
void TstAdvanced46::signMagnitudeTopIs254() {
    open({{0x5C, 0x20}}, false);
    for (const char* name : {"TMINSlider_", "TTHERMSlider_"})
        for (int c = 0; c < 3; ++c)
            QCOMPARE(slider(QLatin1String(name) + QString::number(c))->maximum(), 254.0);
    QCOMPARE(m_window->controls().TempRangeHighLBL[0]->caption(), "127C, 100%PWM");
}

void TstAdvanced46::closingDuringLoad() {
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->useSMBus();
    // The user closes the window while its load waits on the bus.
    QTimer watch;
    // The load on the slow bus lets the event loop run while it waits, so this timer can fire in
    // the middle of it and find the form before the opening call has returned.
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* form = qobject_cast<Advanced46AFCForm*>(w);
            // The close goes to the enclosing child window, so a form that has not been put into
            // one yet is left for a later tick.
            if (!form || !form->busy() || !form->parentWidget())
                continue;
            // Stopped before the close, so that events handled during the close cannot start a
            // second one.
            watch.stop();
            form->parentWidget()->close();
            return;
        }
    });
    watch.start();
    // Opened by name and without keeping a pointer, since the window may be gone when the call
    // returns.
    m_bench->openByMenu("mnuAFCAdvanced", Advanced46AFCForm::Name);
    QTRY_VERIFY(!m_bench->loaded<Advanced46AFCForm>());
    QVERIFY(!Startup().AdvancedAFCActive);
    m_bench->board().clearTrace();
    // Over two polling periods with an empty trace show that neither the load nor the timer goes
    // on after the close.
    QTest::qWait(500);
    QVERIFY(m_bench->trace().isEmpty());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// The user chooses "Ext2" while the load, which steps through the channel tabs and ends on
// "Local", waits on the slow SMBus: after the load the tab shows "Ext2" and its channel is read.
void TstAdvanced46::tempTabChosenDuringLoad() {
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->board().setReg(0x5C, 0x20);
    m_bench->useSMBus();
    m_bench->board().clearTrace();
    // The returned timer has to be kept in a variable, because the watching ends when it is
    // destroyed. The non-empty trace makes sure that the load has begun its transfers before the
    // tab is clicked.
    const auto click = duringWait(
        [this](Advanced46AFCForm* form) {
            return form->controls().TempTab->Tab() == 0 && !trace().isEmpty();
        },
        [](Advanced46AFCForm* form) { chooseTab(form->controls().TempTab, 2); });
    m_window = m_bench->openByMenu<Advanced46AFCForm>("mnuAFCAdvanced");
    QVERIFY(m_window);
    // The watch stops itself when it acts, so a timer still running would mean that the click
    // never happened and the rest proved nothing.
    QVERIFY(!click->isActive());
    // Marks where the load's transfers end. The load reads remote 2 itself, so only reads after
    // this point show that the user's choice was carried out.
    const qsizetype loaded = trace().size();
    QTRY_VERIFY(!m_window->changesWaiting() && !m_window->busy());
    QCOMPARE(m_window->controls().TempTab->Tab(), 2);
    QCOMPARE(m_window->controls().TempTab->tabBar()->currentIndex(), 2);
    QVERIFY(m_window->controls().TempTab->page(2)->isVisible());
    // After the load, remote 2's settings are read for the tab.
    const QStringList after = transfers(trace().mid(loaded));
    for (const char* read : {"smbus-read 2E 69", "smbus-read 2E 6C", "smbus-read 2E 61", "smbus-read 2E 6E"})
        QVERIFY2(after.contains(QLatin1String(read)), qPrintable(after.join(", ")));
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Every control a user sees lies inside the window; the graph starts at its top. The refresh key
// and the line boxes lie below the window: they stay hidden and out of the Tab order, and the
// boxes still switch their lines.
void TstAdvanced46::everyControlInsideTheWindow() {
    // No registers are given, so the output follows all three channels by the board's starting
    // values; the last check below relies on that.
    open();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QStringList outside = controlsOutside(m_window);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    auto* frame = find<fancontrol::TwipsCanvas>("AFCFrame_0");
    // 15 twips make a pixel: 1920 / 15 = 128 and 8625 / 15 = 575. The top 120 twips, 8 pixels, are
    // cut off, so the height is 3975 / 15 - 8 = 257. The label below moves up by the same 8
    // pixels, from 32 to 24.
    QCOMPARE(frame->geometry(), QRect(128, 0, 575, 257)); // 1920, -120, 8625 x 3975 twips, less the top
    QCOMPARE(frame->hiddenTopTwips(), 120);
    QCOMPARE(m_window->graphGeometry().GraphTop(), 120.0f);
    QCOMPARE(find<TwipsLabel>("TempRangeHigh1LBL_1")->geometry().topLeft(), QPoint(8, 24)); // 120, 480

    QVERIFY(find<QPushButton>("RefreshCMD")->isHidden());
    for (int i = 0; i < 8; ++i)
        QVERIFY(find<QCheckBox>("DisplayGraphCHK_" + QString::number(i))->isHidden());
    // What Tab can reach lies inside the window.
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            QVERIFY2(m_window->rect().contains(QRect(w->mapTo(m_window, QPoint()), w->size())),
                     qPrintable(w->objectName()));
    }
    // A hidden check box still signals a change made by the program, which is how its line can be
    // switched without the user seeing the box.
    find<QCheckBox>("DisplayGraphCHK_6")->setChecked(false);
    QCOMPARE(visibleLines("TminLine_", 3), QString());
    find<QCheckBox>("DisplayGraphCHK_6")->setChecked(true);
    QCOMPARE(visibleLines("TminLine_", 3), "TminLine_0 TminLine_1 TminLine_2");
}

// After its load has gone through the three temperature tabs, the window shows "Local".
void TstAdvanced46::opensOnLocalTab() {
    open({{0x5C, 0x20}});
    TabControl* tabs = m_window->controls().TempTab;
    QCOMPARE(tabs->Tab(), 0);
    QCOMPARE(tabs->tabBar()->currentIndex(), 0);
    QCOMPARE(tabs->tabBar()->tabText(tabs->tabBar()->currentIndex()), "Local");
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Checks the page in view as well as the tab number. Remote 2's slider is the one that would
    // show if the window stayed on the last of the three tabs.
    QVERIFY(slider("TMINSlider_0")->isVisible());
    QVERIFY(!slider("TMINSlider_2")->isVisible());
}

void TstAdvanced46::curvesTakeTheirOwnTrange_data() {
    QTest::addColumn<int>("behavior");
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("rampEndX");
    // Tmin 100, Min PWM 64, Max PWM 255: the ramps end at Tmin + Trange, 8535 / 255 twips a unit:
    // local 6.67C (107), remote 1 20C (120), remote 2 40C (140).
    QTest::newRow("remote 1 alone") << 0 << 1 << 4016.47;
    // 106.67 is drawn at the whole unit 107, and 107 x 33.47 = 3581.35. The same channel is tried
    // with different partners, so a curve that borrowed another channel's Trange would end at the
    // wrong x.
    QTest::newRow("local and remote 2: local") << 5 << 0 << 3581.35;
    QTest::newRow("local and remote 2: remote 2") << 5 << 2 << 4685.88;
    QTest::newRow("all three: local") << 6 << 0 << 3581.35;
    QTest::newRow("all three: remote 1") << 6 << 1 << 4016.47;
    QTest::newRow("all three: remote 2") << 6 << 2 << 4685.88;
}

// Each channel's curve on the shared graph ramps over its own Trange.
void TstAdvanced46::curvesTakeTheirOwnTrange() {
    QFETCH(int, behavior);
    QFETCH(int, channel);
    QFETCH(double, rampEndX);
    open({{0x5C, behavior << 5}});
    // Polling is stopped so that no reading is taken between the slider moves and the check.
    m_window->timer()->stop();
    m_window->controls().FTHERMCHK->setChecked(false);
    // Trange codes for local, remote 1 and remote 2: 6.67C, 20C and 40C. They differ so that a
    // mix-up shows, while Tmin is the same for all three and THERM is put at the far end, out of
    // the ramps' way.
    const std::array<int, 3> codes = {5, 10, 13};
    for (int c = 0; c < 3; ++c) {
        const QString n = QString::number(c);
        slider("TMINSlider_" + n)->setValue(100);
        slider("TTHERMSlider_" + n)->setValue(255);
        slider("TRangeSlider_" + n)->setValue(codes[static_cast<std::size_t>(c)]);
    }
    slider("MinPWMSlider_0")->setValue(64);
    slider("MaxPWMSlider_0")->setValue(255);
    // The ramp, segment 2 of the channel's block, ends at Max PWM where the ramp ends.
    TwipsLine* ramp = m_window->HeatingLine(13 * channel + 2);
    QVERIFY(ramp->isVisible());
    QVERIFY2(near(ramp->x2(), rampEndX) && near(ramp->y2(), 120.0),
             qPrintable(QString("at %1, %2").arg(ramp->x2()).arg(ramp->y2())));
}

void TstAdvanced46::trangeReplacesThermLine_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("therm");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("caption");
    // 180 x 33.47 = 6024.71, and 180 - 64 = 116C. The sign and magnitude row takes off 127
    // instead: 200 - 127 = 73C.
    QTest::newRow("local") << true << 0 << 180.0 << 6024.71 << "Ttherm (116C)";
    QTest::newRow("remote 1") << true << 1 << 200.0 << 6694.12 << "Ttherm (136C)";
    QTest::newRow("remote 2, sign and magnitude") << false << 2 << 200.0 << 6694.12 << "Ttherm (73C)";
}

// A THERM slider holding a value it has not shown yet: moving the channel's Trange places the
// THERM line and writes the THERM caption from it, and writes nothing to the chip.
void TstAdvanced46::trangeReplacesThermLine() {
    QFETCH(bool, extended);
    QFETCH(int, channel);
    QFETCH(double, therm);
    QFETCH(double, x);
    QFETCH(QString, caption);
    // 0xC0 is code 6, all three channels, so the row's channel always drives the output in view.
    open({{0x5C, 0xC0}}, extended);
    m_window->timer()->stop();
    const QString n = QString::number(channel);
    GSlider* thermSlider = slider("TTHERMSlider_" + n);
    {
        // With its signals blocked the slider takes the value without moving its line or caption.
        // The block ends with these braces, so later changes are signalled again.
        const QSignalBlocker quiet(thermSlider);
        thermSlider->setValue(therm);
    }
    // Proves that the line is still elsewhere, so that the check after the Trange move cannot pass
    // by chance.
    QVERIFY(!near(line("TTHERMLine_" + n)->x1(), x));
    GSlider* trange = slider("TRangeSlider_" + n);
    // Picks whichever of codes 3 and 4 the slider does not hold, so that the value is sure to
    // change and the handler to run.
    trange->setValue(trange->value() == 3 ? 4 : 3);
    TwipsLine* l = line("TTHERMLine_" + n);
    QVERIFY2(near(l->x1(), x) && near(l->x2(), x), qPrintable(QString::number(l->x1())));
    QCOMPARE(thermSlider->caption(), caption);
    QVERIFY(writes().isEmpty());
}

void TstAdvanced46::readingPlaces_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("quarters");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("duty");
    QTest::addColumn<QString>("dutyText");
    QTest::addColumn<double>("y");
    // 8535 / 255 twips a temperature unit; the duty 0 at 3930 and 255 at 120.
    QTest::newRow("sign and magnitude, coldest at the left edge")
        << false << 0 << 0xFF << 0.0 << "Local Temp: -127C" << 0.0 << 2 << "PWM 1 Duty Cycle:  0" << 3900.12;
    // 127C is unit 254, one short of the right edge: 254 x 33.47 = 8501.53. Duty 254 is 99.6% and
    // is cut to 99.
    QTest::newRow("sign and magnitude, hottest") << false << 1 << 0x7F << 0.0 << "Ext 1 Temp:  127C"
                                                 << 8501.53 << 254 << "PWM 2 Duty Cycle:  99" << 134.94;
    // 25 + 127 = 152 units, and 152 x 33.47 = 5087.53. Offset coding would put the same 25C at
    // unit 89.
    QTest::newRow("sign and magnitude, 25C") << false << 2 << 25 << 0.0 << "Ext 2 Temp:  25C" << 5087.53
                                             << 128 << "PWM 3 Duty Cycle:  50" << 2017.53;
    QTest::newRow("offset, hottest at the right edge") << true << 0 << 0xFF << 0.0 << "Local Temp:  191C"
                                                       << 8535.0 << 1 << "PWM 1 Duty Cycle:  0" << 3915.06;
    // Not rounded: the marker stands at the half degree.
    QTest::newRow("offset, 24.5C") << true << 0 << 88 << 0.5 << "Local Temp:  24.5C" << 2962.15 << 0
                                   << "PWM 1 Duty Cycle:  0" << 3930.0;
    QTest::newRow("offset, 25.5C") << true << 1 << 89 << 0.5 << "Ext 1 Temp:  25.5C" << 2995.62 << 255
                                   << "PWM 2 Duty Cycle:  100" << 120.0;
    // The fraction counts towards the place too: 152.25 x 33.47 = 5095.9.
    QTest::newRow("sign and magnitude, 25.25C") << false << 2 << 25 << 0.25 << "Ext 2 Temp:  25.25C" << 5095.9
                                                << 3 << "PWM 3 Duty Cycle:  1" << 3885.18;
}

// Each reading's text and marker place, in both temperature codings.
void TstAdvanced46::readingPlaces() {
    QFETCH(bool, extended);
    QFETCH(int, channel);
    QFETCH(int, value);
    QFETCH(double, quarters);
    QFETCH(QString, tempText);
    QFETCH(double, x);
    QFETCH(int, duty);
    QFETCH(QString, dutyText);
    QFETCH(double, y);
    open({{0x5C, 0xE0}, {0x5D, 0xE0}, {0x5E, 0xE0}}, extended); // manual: the duties stay as set
    // The extra resolution the program keeps, by remote 1, local, remote 2.
    std::array<double, 3> extra{};
    extra[channel == 0 ? 1 : (channel == 1 ? 0 : 2)] = quarters;
    modelstate::setExtraRes(extra[0], extra[1], extra[2]);
    // The reading registers are not in channel order: local is 0x26, remote 1 is 0x25 and remote 2
    // is 0x27. The duties below do follow the output number from 0x30.
    m_bench->board().setReg(
        static_cast<uint8_t>(std::array{0x26, 0x25, 0x27}[static_cast<std::size_t>(channel)]),
        static_cast<uint8_t>(value));
    m_bench->board().setReg(static_cast<uint8_t>(0x30 + channel), static_cast<uint8_t>(duty));
    const auto c = static_cast<std::size_t>(channel);
    const auto& k = m_window->controls();
    // Temperature and duty are waited for separately; each marker is then read at once, so it must
    // be in place by the time its caption has changed.
    QTRY_COMPARE(k.CurrentTempLBL[c]->caption(), tempText);
    QTRY_COMPARE(k.CurrentPWMLBL[c]->caption(), dutyText);
    TwipsLine* temp = k.CurrentTempLine[c];
    QVERIFY2(near(temp->x1(), x) && near(temp->x2(), x), qPrintable(QString::number(temp->x1())));
    TwipsLine* pwm = k.CurrentPWMLine[c];
    QVERIFY2(near(pwm->y1(), y) && near(pwm->y2(), y), qPrintable(QString::number(pwm->y1())));
}

// Choosing a temperature tab reads that channel's four settings again, and only that channel's.
void TstAdvanced46::tempTabClickReadsItsChannel() {
    open({{0x5C, 0x20}});
    // Without this a poll could put its own reads among the tab's, and the check of the first four
    // transfers would fail.
    m_window->timer()->stop();
    // Remote 2 changed on the chip: Tmin 48C, THERM 100C, Trange 16C, Thyst 5C.
    for (const auto& [reg, value] : Registers{{0x69, 0x70}, {0x6C, 0xA4}, {0x61, 0x9C}, {0x6E, 0x50}})
        m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    m_bench->board().clearTrace();
    chooseTempTab(2);
    const QStringList seen = transfers(trace());
    // The order is Tmin, THERM, Trange, Thyst. The other channels' registers are then looked for
    // in the whole trace, not just in these four transfers.
    QCOMPARE(seen.mid(0, 4), reads({"69", "6C", "61", "6E"}));
    for (const char* other : {"67", "68", "6A", "6B", "5F", "60", "6D"})
        QVERIFY2(!seen.contains("usb-read 2E " + QLatin1String(other)), qPrintable(seen.join(", ")));
    // 0x70 is 112, less 64 is 48C; 0xA4 is 164, 100C. Trange is the upper half of 0x9C, code 9,
    // and Thyst the upper half of 0x50, which is 5.
    QCOMPARE(slider("TMINSlider_2")->value(), 112.0);
    QCOMPARE(slider("TMINSlider_2")->caption(), "Tmin (48C)");
    QCOMPARE(slider("TTHERMSlider_2")->value(), 164.0);
    QCOMPARE(slider("TRangeSlider_2")->caption(), "Trange: 16C");
    QCOMPARE(slider("THYSTSlider_2")->caption(), "Thyst: 5C");
    // Filling the sliders from the chip must not count as the user moving them, or the values just
    // read would be written back to the Trange and Thyst registers.
    QVERIFY(!writes().join(',').contains(" 61 ") && !writes().join(',').contains(" 6E "));
}

// Supplies the program's main function, which runs the slots of the test class. The class with
// Q_OBJECT is declared in this source file and not in a header, so its generated moc code has to
// be included below it.
QTEST_MAIN(TstAdvanced46)
#include "tst_advanced46.moc"
