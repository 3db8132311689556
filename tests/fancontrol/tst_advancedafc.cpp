/*
 * Runs the advanced fan control window against a simulated chip and checks bus traffic, control
 * values and drawing positions together. A typical test sets chip registers, opens the window
 * through its menu item, changes a tab, slider, box or list, and compares the recorded transfers
 * and the displays with worked figures. QtTest calls init() and cleanup() around every data row,
 * so a row starts on a new bench and inherits no registers. The window polls the chip on a 200 ms
 * timer; several tests stop that timer and clear the trace before acting, so that polling reads do
 * not mix with the transfers under test.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "fancontrol/advancedafcform.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"
#include "shell/startupstate.h"
#include "tests/fancontrol/afcbench.h"
#include "tests/fancontrol/insidewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using fancontrol::AdvancedAFCForm;
using fancontrol::TabControl;
using fancontrol::TwipsLabel;
using fancontrol::TwipsLine;
using fancontrol::TwipsShape;
using instruments::GSlider;

namespace {

// Expected positions are written with two or three decimals, so rounding adds at most 0.005 twips.
// A tolerance of 0.01 accepts that and still tells neighbouring codes apart: one temperature unit
// is 5775 / 255 = 22.65 twips wide and one duty count is 3445 / 255 = 13.51 twips high.
constexpr double Twips = 0.01;

bool near(double a, double b) {
    return std::abs(a - b) < Twips;
}

} // namespace

// The advanced fan control window on a simulated XFC5243, opened through its menu item.
class TstAdvancedAfc : public QObject, public AfcBench<AdvancedAFCForm, TopCommit::StepUp> {
    Q_OBJECT

private:
    // Opens the window with these registers on the chip, in the offset coding unless asked;
    // the trace starts empty afterwards.
    AdvancedAFCForm* open(const Registers& registers = {}, bool extended = true) {
        // Callers wrap the result in QVERIFY, which leaves the test at once on a null pointer,
        // before later lines use m_window.
        return openFromMenu("mnuAFCAdvanced", registers, extended);
    }
    // The names of the shown members of an array of lines.
    QStringList shownLines(const char* name, int count) {
        // The result holds index numbers as text, in rising order, so a test can compare it with a
        // plain list: "11" to "21" for the second channel's curve, for example.
        QStringList out;
        for (int i = 0; i < count; ++i)
            if (line(QString("%1_%2").arg(name).arg(i))->isVisible())
                out << QString::number(i);
        return out;
    }
    // The first letter of each box name is collected in the fixed order R, G, B, so local and
    // remote 2 together give "RB". The test uses isHidden() and not isVisible(), because a widget
    // whose parent is not on screen is never visible even when it was not hidden itself.
    QString shownBoxes(int fan) {
        QString out;
        for (const char* b : {"RedBox", "GreenBox", "BlueBox"})
            if (!find<QWidget>(QString("%1_%2").arg(b).arg(fan))->isHidden())
                out += QLatin1Char(b[0]);
        return out;
    }

private slots:
    void init();
    void cleanup();

    void opensFromMenuAndKey_data();
    void opensFromMenuAndKey();
    void loadReadsInOrder();
    void remote1Curve();
    void fanBehaviors_data();
    void fanBehaviors();
    void optionBoxes_data();
    void optionBoxes();
    void noSelectionWritesNothing();
    void tabsReload_data();
    void tabsReload();
    void codingChangedWhileOpen();
    void codingChangedToOffsetWhileOpen();
    void cancelledBehaviorReadWritesNothing_data();
    void cancelledBehaviorReadWritesNothing();
    void choiceWhoseReadFailedReturns_data();
    void choiceWhoseReadFailedReturns();
    void changeDuringReloadReachesChip_data();
    void changeDuringReloadReachesChip();
    void menuChosenAgainDuringLoad();
    void markerBoxes();
    void readings_data();
    void readings();
    void dynamicTminFollows();
    void sliderCommits_data();
    void sliderCommits();
    void minPwmStepFollowsAtOnce();
    void maxPwmCaptionWithoutDrivingChannel();
    void clearFlagAtLoad();
    void closeEndsPolling();
    void closingDuringSlowTick();
    void everyControlInsideTheWindow();
    void dynamicTminFollowsItsChannels_data();
    void dynamicTminFollowsItsChannels();
    void trangeBandWidth_data();
    void trangeBandWidth();
};

// Runs before every data row as well as every plain test. A test that needs another model changes
// it afterwards with setModel(), before it opens the window.
void TstAdvancedAfc::init() {
    startBench(ChipModel::XFC5243);
}

// Destroying the bench here drops the board with its registers and trace, so the next row cannot
// see values written by this one.
void TstAdvancedAfc::cleanup() {
    m_bench.reset();
}

void TstAdvancedAfc::opensFromMenuAndKey_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("key");
    QTest::newRow("XFC5231 menu") << int(ChipModel::XFC5231) << false;
    QTest::newRow("XFC5232 menu") << int(ChipModel::XFC5232) << false;
    QTest::newRow("XFC5243 menu") << int(ChipModel::XFC5243) << false;
    QTest::newRow("XFC5243 key") << int(ChipModel::XFC5243) << true;
}

// Opens the window on each model by menu, and once by key, then checks what has to hold before any
// user action: the load is finished when the opening call returns, polling runs, and both tab rows
// stand at their first tab.
void TstAdvancedAfc::opensFromMenuAndKey() {
    QFETCH(int, model);
    QFETCH(bool, key);
    m_bench->setModel(static_cast<ChipModel>(model));
    // The key route hands back a window of a general type. The cast gives null if the window is of
    // another class, and the check below then fails.
    m_window = key ? qobject_cast<AdvancedAFCForm*>(m_bench->openByKey("AdvancedAFC", AdvancedAFCForm::Name))
                   : m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    QVERIFY(m_window);
    QVERIFY(Startup().AdvancedAFCActive);
    QVERIFY(!m_window->Refreshing());
    QCOMPARE(m_window->windowTitle(), "Advanced AFC/Dynamic Tmin Control");
    QCOMPARE(m_window->size(), QSize(539, 381));
    QVERIFY(subWindow() && subWindow()->isVisible());
    QCOMPARE(subWindow()->pos(), QPoint(3, 22));
    QVERIFY(!(subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->timer()->isActive());
    QCOMPARE(m_window->timer()->interval(), 200);

    QTabBar* temps = m_window->controls().TempTab->tabBar();
    QTabBar* fans = m_window->controls().FanTab->tabBar();
    // The temperature tabs fix the channel numbers used throughout: 0 is local, 1 is remote 1 and
    // 2 is remote 2. The fan tabs number the outputs 0 to 2 in the same way, so control names
    // ending in _0 mean different things on the two rows.
    QCOMPARE(QStringList({temps->tabText(0), temps->tabText(1), temps->tabText(2)}),
             QStringList({"Local", "Ext1", "Ext2"}));
    QCOMPARE(QStringList({fans->tabText(0), fans->tabText(1), fans->tabText(2)}),
             QStringList({"PWM 1", "PWM 2", "PWM 3"}));
    QCOMPARE(m_window->controls().TempTab->Tab(), 0);
    QCOMPARE(m_window->controls().FanTab->Tab(), 0);
    const auto sliders = m_window->findChildren<GSlider*>();
    // Seven sliders for each temperature channel (Tmin, THERM, Trange, Thyst, operating point,
    // high and low limit) and two for each output (Min and Max PWM) give 3 * 7 + 3 * 2 = 27.
    QCOMPARE(sliders.size(), 27);
    for (GSlider* s : sliders) {
        QCOMPARE(s->backColor(), m_window->palette().color(QPalette::Window));
        QCOMPARE(s->toolTip(), "Slide this to adjust the Fan Speed");
    }
    QCOMPARE(box("AllowPWMOffCHK_1")->text(), "Allow PWM to switch off");
    QCOMPARE(box("CopyOpPtCHK_2")->text(), "Copy to OpPt");
    QCOMPARE(box("EnableDynamicTminCHK_0")->text(), "Enable Dynamic tmin");
    QCOMPARE(box("DisplayGraphCHK_6")->text(), "Tmin");
    QCOMPARE(box("DisplayGraphCHK_7")->text(), "THERM ");
    QVERIFY(box("DisplayGraphCHK_6")->isChecked() && box("DisplayGraphCHK_7")->isChecked());
    // The marker boxes for Tmin and THERM start ticked, in line with the marker lines being shown
    // after a load; markerBoxes() goes on from that state.
    QVERIFY(box("DisplayGraphCHK_0")->isHidden());

    // Chosen again, it reads nothing, comes to the front and lines its displays up again.
    line("TminLine_0")->setX1(0);
    m_bench->board().clearTrace();
    QCOMPARE(m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced"), m_window.data());
    QVERIFY(trace().isEmpty());
    QVERIFY(
        near(line("TminLine_0")->x1(), m_window->XCord(static_cast<float>(slider("TMINSlider_0")->value()))));
}

// Fixes the exact order of the first load, both on the bus and in the progress display. It sets
// the registers by hand and opens through the bench, because the trace and the panel texts of the
// load itself are wanted and open() starts with an empty trace.
void TstAdvancedAfc::loadReadsInOrder() {
    m_bench->main();
    QList<QPair<int, QString>> status;
    MainWindowLink& link = MainWindow();
    // The original callback is kept for two uses: the wrapper passes every text on to it, so the
    // panel still works, and it is put back once the window is open.
    const auto forward = link.setPanelText;
    // Panel 2 carries the waiting text. Each text is stored with the progress value at that
    // moment, which ties the message to the step that was running.
    link.setPanelText = [&status, forward](int panel, const QString& text) {
        if (panel == 2)
            status << qMakePair(ProgressDisplay().value(), text);
        forward(panel, text);
    };
    // Remote 1 runs dynamic Tmin; PWM 1 may not switch off.
    for (const auto& [reg, value] : Registers{{0x7C, 0x00}, {0x36, 0x20}, {0x5C, 0x1D}, {0x62, 0xE0}})
        m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    m_bench->board().clearTrace();
    m_window = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    // The wrapper holds a reference to the local list, so it has to be removed before this
    // function can return. That is why this line stands before the first QVERIFY, which returns on
    // failure.
    link.setPanelText = forward;
    QVERIFY(m_window);
    QVERIFY(!m_window->Refreshing());

    // The coding register 7C comes first, since temperatures cannot be interpreted without it.
    // Then follow nine reads for each channel, from 36 to 36. Remote 1 has an extra read and write
    // of 36, which goes with its dynamic Tmin box becoming ticked during the load. Last come the
    // visible output's registers, with 5C read again and written back as its list gets its first
    // selection.
    const QStringList expected = reads({
        "7C",  "36", "51", "50", "34", "68", "6B", "60", "6D", "36", "36",  "36",
        "w36", "4F", "4E", "33", "67", "6A", "5F", "6D", "36", "36", "53",  "52",
        "35",  "69", "6C", "61", "6E", "36", "38", "64", "5C", "5C", "w5C", "62",
    });
    // The comparison stops after the expected 36 transfers, so a polling tick that follows the
    // load does not disturb it.
    QCOMPARE(transfers(trace()).mid(0, expected.size()), expected);
    // Both writes put back the value that was already there: 20 in register 36 and 1D in 5C.
    // Filling the controls from the chip must not change the chip.
    QCOMPARE(writes().mid(0, 2), QStringList({"usb-write 2E 36 20 ok", "usb-write 2E 5C 1D ok"}));
    QVERIFY(box("EnableDynamicTminCHK_1")->isChecked());
    QVERIFY(!box("EnableDynamicTminCHK_0")->isChecked());
    QVERIFY(!box("AllowPWMOffCHK_0")->isChecked());
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentIndex(), 0);
    // The load fills the list of the visible output only. PWM 2 has no selection until its tab is
    // shown, which is why tabsReload() expects an extra read and write at that point.
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_1")->currentIndex(), -1);

    // Nine steps for a channel and four for the output give the maximum of 13. The display does
    // not go on to 27 for the three channels: it counts 1 to 9 again for each of them.
    QCOMPARE(ProgressDisplay().max(), 13);
    // The full list has 1 + 3 * 9 + 4 = 32 entries. The text stays the same up to step 12, and
    // step 13 clears it, so a finished load leaves the panel empty.
    QList<QPair<int, QString>> steps{{0, "Please wait..."}};
    for (int round = 0; round < 3; ++round)
        for (int v = 1; v <= 9; ++v)
            steps << qMakePair(v, QStringLiteral("Please wait..."));
    for (int v = 10; v <= 13; ++v)
        steps << qMakePair(v, v < 13 ? QStringLiteral("Please wait...") : QString());
    QCOMPARE(status, steps);
    QCOMPARE(m_bench->main().panelText(2), "");
}

// Checks one complete curve with remote 1 driving PWM 1. In the offset coding a code is the
// temperature plus 64, so Tmin 0x64 is 100 - 64 = 36C, and Trange comes from the upper four bits
// of 0x5F, where 7 stands for 10C.
void TstAdvancedAfc::remote1Curve() {
    QVERIFY(open(
        {{0x38, 0xC8}, {0x64, 0x64}, {0x67, 0x64}, {0x6A, 0x96}, {0x5F, 0x70}, {0x6D, 0x40}, {0x5C, 0x00}}));
    QStringList remote1;
    // A channel owns eleven consecutive curve segments, starting at 11 times its number; remote 1
    // has 11 to 21.
    for (int n = 11; n <= 21; ++n)
        remote1 << QString::number(n);
    QCOMPARE(shownLines("HeatingLine", 33), remote1);
    TwipsLine* ramp = line("HeatingLine_13");
    // The ramp starts at Tmin and Min PWM: x = 100 * 5775 / 255 = 2264.71 and y = 3685 - 100 *
    // 3445 / 255 = 2334.02. Smaller y values are higher duties, because y grows downwards.
    QVERIFY(near(ramp->x1(), 2264.71) && near(ramp->y1(), 2334.02));
    // The ramp ends where it meets Max PWM 0xC8: y = 3685 - 200 * 3445 / 255 = 983.04. Its end
    // lies 6 units to the right of Tmin, short of the full Trange of 10, because the maximum cuts
    // it off.
    QVERIFY(near(ramp->x2(), 2400.59) && near(ramp->y2(), 983.04));
    TwipsLine* cooling = line("HeatingLine_19");
    QVERIFY2(near(cooling->x2(), 2310.00) && near(cooling->y2(), 1886.71),
             qPrintable(QString("%1, %2").arg(cooling->x2()).arg(cooling->y2())));
    QCOMPARE(shownBoxes(0), "G");
    QCOMPARE(shownLines("CurrentTempLine", 3), QStringList{"1"});
    QCOMPARE(shownLines("CurrentPWMLine", 3), QStringList{"0"});
    QCOMPARE(shownLines("TTHERMLine", 3), QStringList{"1"});
    QCOMPARE(shownLines("TminLine", 3), QStringList{"1"});
    QVERIFY(find<TwipsShape>("TRangeShape_1")->isVisible() &&
            !find<TwipsShape>("TRangeShape_0")->isVisible());
    QCOMPARE(slider("TMINSlider_1")->caption(), "Tmin (36C)");
    QCOMPARE(slider("TRangeSlider_1")->caption(), "Trange: 10C");
    QCOMPARE(slider("THYSTSlider_1")->caption(), "Thyst: 4C");
    // The percentage is cut off, not rounded up: 200 of 255 is 78.4 percent and 100 of 255 is 39.2
    // percent. The raw code follows in hexadecimal.
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "Max PWM:78% 0xC8");
    QCOMPARE(slider("MinPWMSlider_0")->caption(), "Min PWM:39% 0x64");
    QCOMPARE(find<TwipsLabel>("TempRangeLow1LBL_0")->caption(), "-64C, 0%PWM");
    QCOMPARE(find<TwipsLabel>("TempRangeHighLBL_0")->caption(), "191C, 100%PWM");
    QCOMPARE(find<TwipsLabel>("TempRangeHigh1LBL_1")->caption(), "Int Temp");
}

// The behaviour number goes into the upper three bits of the register and the lower five stay
// 0x1D. Behaviour 5, for example, gives 5 * 32 + 0x1D = 0xBD. Full speed, disabled and manual have
// no driving channel, so their box and channel lists are empty.
void TstAdvancedAfc::fanBehaviors_data() {
    QTest::addColumn<int>("behavior");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("remote 1") << 0 << 0x1D << "G" << QList<int>{1};
    QTest::newRow("local") << 1 << 0x3D << "R" << QList<int>{0};
    QTest::newRow("remote 2") << 2 << 0x5D << "B" << QList<int>{2};
    QTest::newRow("full speed") << 3 << 0x7D << "" << QList<int>{};
    QTest::newRow("disabled") << 4 << 0x9D << "" << QList<int>{};
    QTest::newRow("local and remote 2") << 5 << 0xBD << "RB" << QList<int>{0, 2};
    QTest::newRow("all three") << 6 << 0xDD << "RGB" << QList<int>{0, 1, 2};
    QTest::newRow("manual") << 7 << 0xFD << "" << QList<int>{};
}

// Chooses one entry of the list and follows it to the register, the coloured boxes, the curves and
// the markers, which all have to agree on the same set of channels.
void TstAdvancedAfc::fanBehaviors() {
    QFETCH(int, behavior);
    QFETCH(int, written);
    QFETCH(QString, boxes);
    QFETCH(QList<int>, channels);
    // The load chose remote 1 first; another choice starts from it.
    QVERIFY(open({{0x5C, behavior == 0 ? 0x3D : 0x1D}}));
    QComboBox* list = find<QComboBox>("FanBehaviorCOMBO_0");
    QCOMPARE(list->itemText(behavior),
             QString::fromLatin1(fancontrol::FanBehaviorTexts[static_cast<std::size_t>(behavior)]));
    list->setCurrentIndex(behavior);
    // The register is read before it is written because the list supplies the upper three bits
    // alone; without the read the lower five would be lost.
    QCOMPARE(transfers(trace()), reads({"5C", "w5C"}));
    QCOMPARE(m_bench->board().reg(0x5C), written);
    QCOMPARE(shownBoxes(0), boxes);
    QStringList segments;
    QStringList channelNames;
    for (const int c : channels) {
        channelNames << QString::number(c);
        for (int k = 0; k < 11; ++k)
            segments << QString::number(11 * c + k);
    }
    QCOMPARE(shownLines("HeatingLine", 33), segments);
    QCOMPARE(shownLines("CurrentTempLine", 3), channelNames);
    QCOMPARE(shownLines("CurrentPWMLine", 3), QStringList{"0"});
    for (const char* marker :
         {"MinTempLimitLine", "MaxTempLimitLine", "OpPointLine", "TminLine", "TTHERMLine"})
        QCOMPARE(shownLines(marker, 3), channelNames);
    // The Trange band has to be checked in both directions, shown for a driving channel and hidden
    // for the rest, since the load left remote 1 or local on display.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(find<TwipsShape>(QString("TRangeShape_%1").arg(c))->isVisible(), channels.contains(c));
}

// A set bit in 0x62 forbids switching off, so ticking the box clears it: PWM 3 takes 0xE0 to 0x60.
// In 0x36 a set bit means ticked, as with Ext1, where dynamic Tmin adds 0x20 and the copy box then
// adds 0x04. The row with 0x9F shows that the other bits survive.
void TstAdvancedAfc::optionBoxes_data() {
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<bool>("fanTab");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("PWM 3 may switch off") << Registers{{0x62, 0xE0}} << true << 2
                                          << QStringList{"AllowPWMOffCHK_2"} << 0x62 << QList<int>{0x60};
    QTest::newRow("PWM 1 may not switch off") << Registers{{0x62, 0x00}} << true << 0
                                              << QStringList{"AllowPWMOffCHK_0"} << 0x62 << QList<int>{0x20};
    QTest::newRow("Ext1 dynamic Tmin, then copy")
        << Registers{{0x36, 0x00}} << false << 1 << QStringList{"EnableDynamicTminCHK_1", "CopyOpPtCHK_1"}
        << 0x36 << QList<int>{0x20, 0x24};
    QTest::newRow("Ext2 dynamic Tmin off")
        << Registers{{0x36, 0x9F}} << false << 2 << QStringList{"EnableDynamicTminCHK_2"} << 0x36
        << QList<int>{0x1F};
    QTest::newRow("Local copy") << Registers{{0x36, 0x00}} << false << 0 << QStringList{"CopyOpPtCHK_0"}
                                << 0x36 << QList<int>{0x08};
}

// Clicks the listed boxes one after another. Later clicks build on the register value left by
// earlier ones, so values[i] is the whole register after click i and not the bit alone.
void TstAdvancedAfc::optionBoxes() {
    QFETCH(Registers, registers);
    QFETCH(bool, fanTab);
    QFETCH(int, tab);
    QFETCH(QStringList, clicks);
    QFETCH(int, reg);
    QFETCH(QList<int>, values);
    QVERIFY(open(registers));
    // Tab 0 is already in front after opening. The other boxes have to be brought into view first,
    // because a mouse click needs a visible control.
    if (tab != 0)
        fanTab ? chooseFanTab(tab) : chooseTempTab(tab);
    for (int i = 0; i < clicks.size(); ++i) {
        QCheckBox* b = box(clicks[i]);
        QVERIFY(b->isVisible());
        const bool before = b->isChecked();
        m_bench->board().clearTrace();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(b->isChecked(), !before);
        QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), values[i]);
        // One click gives one write. A second one would mean that a display update had been taken
        // for another user action.
        QCOMPARE(writes().size(), 1);
    }
}

// An empty selection has no behaviour number to store. Index -1 must not reach the register, where
// it would spoil the upper three bits.
void TstAdvancedAfc::noSelectionWritesNothing() {
    QVERIFY(open({{0x5C, 0x1D}}));
    m_window->timer()->stop();
    find<QComboBox>("FanBehaviorCOMBO_0")->setCurrentIndex(-1);
    QVERIFY(trace().isEmpty());
    QCOMPARE(m_bench->board().reg(0x5C), 0x1D);
    // The curves and boxes stay as they were; the measured temperatures are hidden.
    QCOMPARE(shownBoxes(0), "G");
    QCOMPARE(shownLines("HeatingLine", 33).size(), 11);
    QVERIFY(shownLines("CurrentTempLine", 3).isEmpty());
}

// The three outputs get different drivers, so the boxes and the curve range show which one is on
// display: PWM 1 is driven by remote 1, PWM 2 by remote 2 and PWM 3 by local. An output shown for
// the first time has its behaviour register read twice and written once; the reload of PWM 1 reads
// it once, since its list already holds that choice.
void TstAdvancedAfc::tabsReload_data() {
    QTest::addColumn<bool>("fanTab");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("outputReads");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QStringList>("curves");
    QTest::newRow("fan tab PWM 2, first shown")
        << true << 1 << reads({"39", "65", "5D", "5D", "w5D", "62"}) << "B" << QStringList{"22", "32"};
    QTest::newRow("fan tab PWM 3, first shown")
        << true << 2 << reads({"3A", "66", "5E", "5E", "w5E", "62"}) << "R" << QStringList{"0", "10"};
    QTest::newRow("temperature tab Ext2")
        << false << 2 << reads({"38", "64", "5C", "62"}) << "G" << QStringList{"11", "21"};
}

// Any tab change, on either row, reloads all channels and then the output in front. The
// temperature tab does not change which output that is.
void TstAdvancedAfc::tabsReload() {
    QFETCH(bool, fanTab);
    QFETCH(int, tab);
    QFETCH(QStringList, outputReads);
    QFETCH(QString, boxes);
    QFETCH(QStringList, curves);
    QVERIFY(open({{0x5C, 0x00}, {0x5D, 0x40}, {0x5E, 0x20}, {0x62, 0xE0}}));
    m_window->timer()->stop();
    fanTab ? chooseFanTab(tab) : chooseTempTab(tab);
    // All three channels again, then the visible tab's output.
    const QStringList seen = transfers(trace());
    // 27 is nine reads for each of the three channels. The coding register 7C is not among them:
    // it is read when the window loads and not on a tab change.
    QCOMPARE(seen.size(), 27 + outputReads.size());
    // The samples check where a channel block begins: local at 0, remote 2 at 18, and the final
    // read of 36 at 26, just ahead of the output's own registers.
    QCOMPARE(seen.mid(0, 3), reads({"36", "51", "50"}));
    QCOMPARE(seen.mid(18, 3), reads({"36", "53", "52"}));
    QCOMPARE(seen.mid(26, 1), reads({"36"}));
    QCOMPARE(seen.mid(27), outputReads);
    QCOMPARE(ProgressDisplay().value(), 13);
    const int fan = m_window->controls().FanTab->Tab();
    QCOMPARE(fan, fanTab ? tab : 0);
    QCOMPARE(shownBoxes(fan), boxes);
    const QStringList shown = shownLines("HeatingLine", 33);
    QCOMPARE(QStringList({shown.first(), shown.last()}), curves);
    QCOMPARE(shownLines("CurrentPWMLine", 3), QStringList{QString::number(fan)});
    QVERIFY(!m_window->Refreshing());
}

// The coding is held in an object shared with other windows, so it can change while this window is
// open. The slider keeps the range it got at load, 0 to 255, until a reload, while captions and
// writes already follow the new coding.
void TstAdvancedAfc::codingChangedWhileOpen() {
    QVERIFY(open());
    m_window->timer()->stop();
    // Another window reads the chip's coding after it was switched to sign and magnitude.
    m_bench->board().setReg(0x7C, 0x01);
    IntTemp().ReadUpdateTempRange();
    m_bench->board().clearTrace();
    // The End key takes the slider to its maximum of 255. In sign and magnitude a slider position
    // is the temperature plus 127, so this stands for 255 - 127 = 128.
    QTest::keyClick(slider("TTHERMSlider_0"), Qt::Key_End);
    // The top stands for 128 degrees, which the coding cannot hold: 127 is written.
    QCOMPARE(slider("TTHERMSlider_0")->caption(), "Ttherm (128C)");
    QCOMPARE(writes(), QStringList{"usb-write 2E 6B 7F ok"});
    QCOMPARE(find<TwipsLabel>("TempRangeHigh1LBL_0")->caption(), "127C, 0%PWM");
}

// The opposite direction: the range has to grow from 254 to 255 before the value 255 is set, or
// the slider would stop one short and show 190C.
void TstAdvancedAfc::codingChangedToOffsetWhileOpen() {
    // Opened in sign-and-magnitude coding: the sliders top at 254.
    QVERIFY(open({{0x69, 0xFF}}, false));
    m_window->timer()->stop();
    QCOMPARE(slider("TMINSlider_2")->maximum(), 254.0);
    // Another window reads the coding after it was switched to offset: 0xFF is 191C.
    m_bench->board().setReg(0x7C, 0x00);
    IntTemp().ReadUpdateTempRange();
    // The tab change is what makes the window take over the new coding: the reload sets the
    // slider's maximum and then reads register 69 again.
    chooseTempTab(2);
    QCOMPARE(slider("TMINSlider_2")->maximum(), 255.0);
    QCOMPARE(slider("TMINSlider_2")->value(), 255.0);
    QCOMPARE(slider("TMINSlider_2")->caption(), "Tmin (191C)");
    // Let go at the top again, one step up to it: 191C is written.
    m_bench->board().clearTrace();
    commit(slider("TMINSlider_2"), 255);
    QCOMPARE(writes(), QStringList{"usb-write 2E 69 FF ok"});
    QCOMPARE(slider("TMINSlider_2")->caption(), "Tmin (191C)");
}

// The rows cover the different states of the list before the failed read: no selection yet, during
// the load or on the first showing of a tab, and an existing selection during a reload.
void TstAdvancedAfc::cancelledBehaviorReadWritesNothing_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("fan");
    QTest::addColumn<QString>("shown"); // the list's text before the read
    QTest::newRow("opening, PWM 1") << "open" << 0x5C << 0 << "";
    QTest::newRow("first showing of PWM 2") << "fan tab" << 0x5D << 1 << "";
    QTest::newRow("reload of PWM 1") << "temperature tab" << 0x5C << 0
                                     << QString::fromLatin1(fancontrol::FanBehaviorTexts[1]);
}

// Local drives the outputs (0x3D); a cancelled read of the behaviour gives 0, remote 1. The list
// keeps what it showed, and nothing is written from it.
void TstAdvancedAfc::cancelledBehaviorReadWritesNothing() {
    QFETCH(QString, when);
    QFETCH(int, reg);
    QFETCH(int, fan);
    QFETCH(QString, shown);
    // The value 0x3D is picked so that a mistake shows: taking the failed read's 0 for remote 1
    // and storing it would leave 0x1D in the register.
    const Registers registers{{0x5C, 0x3D}, {0x5D, 0x3D}};
    if (when == "open") {
        // The cancelled read is part of the load itself, so it has to be arranged before the
        // window exists. The other rows open normally first and cancel a read in a later reload.
        setRegisters(registers, true);
        cancelNextRead(reg);
        m_window = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    } else {
        QVERIFY(open(registers));
        m_window->timer()->stop();
        QCOMPARE(list(QString("FanBehaviorCOMBO_%1").arg(fan))->currentText(), shown);
        cancelNextRead(reg);
        when == "fan tab" ? chooseFanTab(fan) : chooseTempTab(1);
    }
    QVERIFY(m_window);
    QCOMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    // The question is asked once and answered so that the program goes on; ends() counts 0, which
    // means the software was not closed.
    QCOMPARE(m_bench->messages().ends(), 0);
    QCOMPARE(list(QString("FanBehaviorCOMBO_%1").arg(fan))->currentText(), shown);
    QVERIFY2(writesTo(reg).isEmpty(), qPrintable(writesTo(reg).join('\n')));
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), 0x3D);
    // The next reload reads it again and shows it.
    m_window->timer()->stop();
    // Ext2 is not the current tab in any of the rows, so choosing it is a real change and causes a
    // reload. The fan tab stays where it is, so the same output's register is read again.
    chooseTempTab(2);
    QCOMPARE(list(QString("FanBehaviorCOMBO_%1").arg(fan))->currentText(),
             QString::fromLatin1(fancontrol::FanBehaviorTexts[1]));
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), 0x3D);
}

// Each row names a control that shares its register with other settings. Its change is a read
// followed by a write, and the read is the one that is cancelled.
void TstAdvancedAfc::choiceWhoseReadFailedReturns_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("reg");
    QTest::newRow("fan behaviour list") << "FanBehaviorCOMBO_0" << 0x5C;
    QTest::newRow("copy to operating point box") << "CopyOpPtCHK_1" << 0x36;
    QTest::newRow("switch-off box") << "AllowPWMOffCHK_0" << 0x62;
}

// The user's choice needs a read of the register it changes; cancelled, nothing is written and
// the control shows what the chip holds, as before the choice.
void TstAdvancedAfc::choiceWhoseReadFailedReturns() {
    QFETCH(QString, control);
    QFETCH(int, reg);
    QVERIFY(open({{0x5C, 0x1D}, {0x36, 0x00}, {0x62, 0xE0}}));
    m_window->timer()->stop();
    // The copy box belongs to Ext1 and must be in view to be clicked. This comes before the
    // cancelled read is arranged, since the reload caused by the tab also reads register 36 and
    // would use it up.
    if (control.startsWith("CopyOpPt"))
        chooseTempTab(1);
    cancelNextRead(reg);
    m_bench->board().clearTrace();
    if (control.startsWith("FanBehavior")) {
        QComboBox* l = list(control);
        QCOMPARE(l->currentIndex(), 0);
        l->setCurrentIndex(2);
        // The list is back at remote 1 as soon as the call returns. The boxes must agree with it,
        // so "G" is checked as well and not the "B" of remote 2.
        QCOMPARE(l->currentIndex(), 0);
        QCOMPARE(shownBoxes(0), "G");
    } else {
        QCheckBox* b = box(control);
        QVERIFY(!b->isChecked());
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!b->isChecked());
    }
    QCOMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    QVERIFY2(writes().isEmpty(), qPrintable(writes().join('\n')));
    // All three registers are compared in every row, which also catches a write that went to a
    // neighbouring control's register.
    QCOMPARE(m_bench->board().reg(0x5C), 0x1D);
    QCOMPARE(m_bench->board().reg(0x36), 0x00);
    QCOMPARE(m_bench->board().reg(0x62), 0xE0);
}

// The user's new values are 110 = 0x6E for the slider, the copy bit 0x04 for the box, and
// behaviour 2 for the list, which gives 2 * 32 + 0x1D = 0x5D.
void TstAdvancedAfc::changeDuringReloadReachesChip_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("slider commit") << "TMINSlider_1" << 0x67 << 0x6E;
    QTest::newRow("box tick") << "CopyOpPtCHK_1" << 0x36 << 0x04;
    QTest::newRow("list choice") << "FanBehaviorCOMBO_0" << 0x5C << 0x5D;
}

// While a reload waits on the slow SMBus, before it reads the control's value, the user changes
// the control. The reload shows what the chip held; then the user's change runs: the chip gets
// it and the control shows it.
void TstAdvancedAfc::changeDuringReloadReachesChip() {
    QFETCH(QString, control);
    QFETCH(int, reg);
    QFETCH(int, value);
    QVERIFY(open({{0x67, 0x64}, {0x36, 0x00}, {0x5C, 0x1D}}));
    m_window->timer()->stop();
    // Ext1 is chosen while the bus is still fast. The slow bus is switched on afterwards, so the
    // wait that the change falls into belongs to the next reload.
    chooseTempTab(1);
    m_bench->useSMBus();
    m_bench->board().clearTrace();
    // The first function decides when to act, here after the first transfer of the reload, and the
    // second makes the change from inside that wait. The trace has to be empty beforehand, or the
    // condition would be met too early.
    const auto change = duringWait([this](AdvancedAFCForm*) { return !trace().isEmpty(); },
                                   [this, control](AdvancedAFCForm*) {
                                       if (control.startsWith("TMIN"))
                                           commit(slider(control), 110);
                                       else if (control.startsWith("CopyOpPt"))
                                           QTest::mouseClick(box(control), Qt::LeftButton);
                                       else
                                           list(control)->setCurrentIndex(2);
                                   });
    chooseTempTab(2);
    // An inactive timer shows that the change was really made during the reload. Without this
    // check the test could pass without any overlap.
    QVERIFY(!change->isActive());
    // The change is held back until the reload is over, so the register may still have its old
    // value here. QTRY_COMPARE keeps the event loop running until the waiting change has been
    // carried out.
    QTRY_COMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    QTRY_VERIFY(!m_window->busy() && !m_window->changesWaiting());
    // The reload read the chip's old value before the change was written.
    const QStringList seen = transfers(trace());
    // Builds the address part of a trace entry, such as " 2E 67", with two upper-case hexadecimal
    // digits. The list search compares whole entries, so the text has to match exactly.
    const QString r = QStringLiteral(" 2E %1").arg(reg, 2, 16, QLatin1Char('0')).toUpper();
    QVERIFY(seen.indexOf("smbus-read" + r) < seen.lastIndexOf("smbus-write" + r));
    if (control.startsWith("TMIN")) {
        QCOMPARE(slider(control)->value(), 110.0);
        QCOMPARE(slider(control)->caption(), "Tmin (46C)");
    } else if (control.startsWith("CopyOpPt")) {
        QVERIFY(box(control)->isChecked());
    } else {
        QCOMPARE(list(control)->currentIndex(), 2);
        QCOMPARE(shownBoxes(0), "B");
    }
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// On the slow bus the event loop runs while the load waits, so the menu item can be chosen again
// in the middle of it. That second call has to return the window that is still loading and must
// not start another load.
void TstAdvancedAfc::menuChosenAgainDuringLoad() {
    m_bench->useSMBus();
    // This test does not go through open(), so it sets the offset coding itself.
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->board().clearTrace();
    QPointer<AdvancedAFCForm> second;
    bool chosen = false;
    // Three transfers mean the load is well under way but far from finished. The flag records that
    // the second choice took place, as the later checks would also hold without it.
    const auto again = duringWait([this](AdvancedAFCForm*) { return trace().size() >= 3; },
                                  [this, &second, &chosen](AdvancedAFCForm*) {
                                      chosen = true;
                                      second = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
                                  });
    m_window = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    QVERIFY(chosen);
    QVERIFY(m_window);
    QCOMPARE(second.data(), m_window.data());
    QCOMPARE(windowCount(), 1);
    // One load: the coding was read once.
    QCOMPARE(transfers(trace()).count("smbus-read 2E 7C"), 1);
    QVERIFY(subWindow()->isVisible());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// The marker boxes and the fan behaviour both decide whether a marker line is shown, and the later
// action wins. The steps below depend on one another: each starts from what the previous one left
// visible.
void TstAdvancedAfc::markerBoxes() {
    QVERIFY(open({{0x5C, 0xC0}})); // all three channels drive PWM 1
    QCOMPARE(shownLines("TminLine", 3), QStringList({"0", "1", "2"}));
    QTest::mouseClick(box("DisplayGraphCHK_6"), Qt::LeftButton);
    QVERIFY(shownLines("TminLine", 3).isEmpty());
    QCOMPARE(shownLines("TTHERMLine", 3), QStringList({"0", "1", "2"}));
    QTest::mouseClick(box("DisplayGraphCHK_7"), Qt::LeftButton);
    QVERIFY(shownLines("TTHERMLine", 3).isEmpty());
    // With the box clear, a fan behaviour shows its channels' lines again.
    find<QComboBox>("FanBehaviorCOMBO_0")->setCurrentIndex(2);
    QCOMPARE(shownLines("TminLine", 3), QStringList{"2"});
    QCOMPARE(shownLines("TTHERMLine", 3), QStringList{"2"});
    // Ticked, the box shows every channel's line, hidden curves or not.
    QTest::mouseClick(box("DisplayGraphCHK_6"), Qt::LeftButton);
    QCOMPARE(shownLines("TminLine", 3), QStringList({"0", "1", "2"}));
    QCOMPARE(shownLines("HeatingLine", 33).size(), 11);
    // The marker boxes affect the drawing alone. The register holds what the list choice wrote:
    // behaviour 2 in the upper bits, 0x40, with the lower five bits still zero.
    QCOMPARE(m_bench->board().reg(0x5C), 0x40);
}

// Positions follow from the codes: 25C in the offset coding is 25 + 64 = 89, and 89 * 5775 / 255 =
// 2015.59. In sign and magnitude the scale starts at -127, so 25C is 152 units from the left,
// 3442.35. A duty of 128 lies at 3685 - 128 * 3445 / 255 = 1955.75. Positive temperatures have an
// extra space in the text where the minus sign would stand.
void TstAdvancedAfc::readings_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<double>("tempX");
    QTest::addColumn<QString>("dutyText");
    QTest::addColumn<double>("dutyY");
    QTest::newRow("local 25C, duty 100")
        << true << Registers{{0x26, 0x59}, {0x30, 100}} << 0 << "Local Temp:  25C" << 2015.59
        << "PWM 1 Duty Cycle:  39" << 2334.02;
    QTest::newRow("sign and magnitude 25C, duty 0")
        << false << Registers{{0x26, 25}, {0x30, 0}} << 0 << "Local Temp:  25C" << 3442.35
        << "PWM 1 Duty Cycle:  0" << 3685.0;
    QTest::newRow("remote 1 -5C, duty 128")
        << true << Registers{{0x25, 59}, {0x31, 128}} << 1 << "Ext 1 Temp: -5C" << 1336.18
        << "PWM 2 Duty Cycle:  50" << 1955.75;
    QTest::newRow("remote 2 191C, duty 255")
        << true << Registers{{0x27, 0xFF}, {0x32, 0xFF}} << 2 << "Ext 2 Temp:  191C" << 5775.0
        << "PWM 3 Duty Cycle:  100" << 240.0;
    // Rounded down, not to the nearest: 0.78, 1.96 and 99.61 percent.
    QTest::newRow("local 25C, duty 2") << true << Registers{{0x26, 0x59}, {0x30, 2}} << 0
                                       << "Local Temp:  25C" << 2015.59 << "PWM 1 Duty Cycle:  0" << 3657.98;
    QTest::newRow("remote 1 -5C, duty 5")
        << true << Registers{{0x25, 59}, {0x31, 5}} << 1 << "Ext 1 Temp: -5C" << 1336.18
        << "PWM 2 Duty Cycle:  1" << 3617.45;
    QTest::newRow("remote 2 191C, duty 254")
        << true << Registers{{0x27, 0xFF}, {0x32, 254}} << 2 << "Ext 2 Temp:  191C" << 5775.0
        << "PWM 3 Duty Cycle:  99" << 253.51;
}

// Waits for a real polling tick and checks the text and line of one channel and one output with
// the same index. A tick pairs them as local with PWM 1, remote 1 with PWM 2 and remote 2 with PWM
// 3.
void TstAdvancedAfc::readings() {
    QFETCH(bool, extended);
    QFETCH(Registers, registers);
    QFETCH(int, index);
    QFETCH(QString, tempText);
    QFETCH(double, tempX);
    QFETCH(QString, dutyText);
    QFETCH(double, dutyY);
    // Manual mode keeps the duty registers as set.
    QVERIFY(open(Registers{{0x5C, 0xE0}, {0x5D, 0xE0}, {0x5E, 0xE0}} + registers, extended));
    QTRY_VERIFY(trace().size() >= 6);
    // A tick reads the three pairs, then lines its displays up.
    QCOMPARE(transfers(trace()).mid(0, 6), reads({"26", "30", "25", "31", "27", "32"}));
    // The label may be filled after the sixth read shows up in the trace, so the first display
    // check waits; the lines are compared once the text is right.
    QTRY_COMPARE(find<TwipsLabel>(QString("CurrentTempLBL_%1").arg(index))->caption(), tempText);
    TwipsLine* temp = line(QString("CurrentTempLine_%1").arg(index));
    QVERIFY2(near(temp->x1(), tempX) && near(temp->x2(), tempX), qPrintable(QString::number(temp->x1())));
    QCOMPARE(find<TwipsLabel>(QString("CurrentPWMLBL_%1").arg(index))->caption(), dutyText);
    TwipsLine* duty = line(QString("CurrentPWMLine_%1").arg(index));
    QVERIFY2(near(duty->y1(), dutyY) && near(duty->y2(), dutyY), qPrintable(QString::number(duty->y1())));
    // Polling must not write. Moving the displays from readings would otherwise send values back
    // to the chip.
    QVERIFY(writes().isEmpty());
}

// Register 36 has just the bit of remote 2 set, 0x80, so the tick adds one read, 69, after the six
// readings. The new code 0x70 = 112 is 48C. Remote 1 moved on the chip as well, but its slider
// stays at 100 because nothing read it.
void TstAdvancedAfc::dynamicTminFollows() {
    QVERIFY(open({{0x36, 0x80}, {0x67, 0x64}, {0x69, 0x64}}));
    // The chip's dynamic Tmin moved both remote Tmins; only remote 2 runs it.
    m_bench->board().setReg(0x67, 0x70);
    m_bench->board().setReg(0x69, 0x70);
    m_bench->board().clearTrace();
    QTRY_VERIFY(trace().size() >= 7);
    QCOMPARE(transfers(trace()).mid(0, 7), reads({"26", "30", "25", "31", "27", "32", "69"}));
    QCOMPARE(slider("TMINSlider_2")->value(), 112.0);
    QCOMPARE(slider("TMINSlider_2")->caption(), "Tmin (48C)");
    QVERIFY(near(line("TminLine_2")->x1(), m_window->XCord(112)));
    QCOMPARE(slider("TMINSlider_1")->value(), 100.0);
    QVERIFY(writes().isEmpty());
}

// Each row gives the slider position, the transfers it must cause, the caption and, where there is
// one, the marker line's position. In sign and magnitude position 104 is 104 - 127 = -23C, stored
// as 0x80 + 23 = 0x97. Registers shared by two settings are read first: Trange 5 turns 0x75 into
// 0x55, and Thyst 10 of remote 1 turns 0x4A into 0xAA. An empty line name means there is no marker
// to check.
void TstAdvancedAfc::sliderCommits_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<int>("tempTab");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("position");
    QTest::newRow("Tmin of remote 1") << true << Registers{} << 1 << "TMINSlider_1" << 104.0
                                      << QStringList{"usb-write 2E 67 68 ok"} << "Tmin (40C)"
                                      << "TminLine_1" << 2355.29;
    QTest::newRow("Tmin, sign and magnitude") << false << Registers{} << 1 << "TMINSlider_1" << 104.0
                                              << QStringList{"usb-write 2E 67 97 ok"} << "Tmin (-23C)"
                                              << "TminLine_1" << 2355.29;
    QTest::newRow("THERM at the top, sign and magnitude")
        << false << Registers{} << 0 << "TTHERMSlider_0" << 254.0 << QStringList{"usb-write 2E 6B 7F ok"}
        << "Ttherm (127C)"
        << "TTHERMLine_0" << 5752.35;
    QTest::newRow("Trange keeps the frequency bits")
        << true << Registers{{0x60, 0x75}} << 0 << "TRangeSlider_0" << 5.0
        << QStringList{"usb-read 2E 60 75 ok", "usb-write 2E 60 55 ok"} << "Trange: 6.67C"
        << "" << 0.0;
    QTest::newRow("Thyst of remote 1")
        << true << Registers{{0x6D, 0x4A}} << 1 << "THYSTSlider_1" << 10.0
        << QStringList{"usb-read 2E 6D 4A ok", "usb-write 2E 6D AA ok"} << "Thyst: 10C"
        << "" << 0.0;
    QTest::newRow("Thyst of remote 2 written unread")
        << true << Registers{{0x6E, 0x4A}} << 2 << "THYSTSlider_2" << 15.0
        << QStringList{"usb-write 2E 6E F0 ok"} << "Thyst: 15C"
        << "" << 0.0;
    QTest::newRow("operating point of local")
        << true << Registers{} << 0 << "OpPointSlider_0" << 1.0 << QStringList{"usb-write 2E 34 01 ok"}
        << "Operating Point (-63C)"
        << "OpPointLine_0" << 22.65;
    QTest::newRow("high limit of remote 2") << true << Registers{} << 2 << "MaxTempLimitSlider_2" << 150.0
                                            << QStringList{"usb-write 2E 53 96 ok"} << "Max Temp (86C)"
                                            << "MaxTempLimitLine_2" << 3397.06;
    QTest::newRow("low limit of remote 1") << true << Registers{} << 1 << "MinTempLimitSlider_1" << 60.0
                                           << QStringList{"usb-write 2E 4E 3C ok"} << "Min Temp (-4C)"
                                           << "MinTempLimitLine_1" << 1358.82;
    QTest::newRow("Max PWM of PWM 1") << true << Registers{} << 0 << "MaxPWMSlider_0" << 200.0
                                      << QStringList{"usb-write 2E 38 C8 ok"} << "Max PWM:78% 0xC8"
                                      << "" << 0.0;
}

// Sets one slider as a user would and checks the whole trace, so an extra read or write fails the
// row as surely as a wrong value.
void TstAdvancedAfc::sliderCommits() {
    QFETCH(bool, extended);
    QFETCH(Registers, registers);
    QFETCH(int, tempTab);
    // The fetched variables slider, line and transfers hide the bench's helpers of the same names.
    // Calls to the helpers therefore need this-> below, and the trace is compared directly.
    QFETCH(QString, slider);
    QFETCH(double, value);
    QFETCH(QStringList, transfers);
    QFETCH(QString, caption);
    QFETCH(QString, line);
    QFETCH(double, position);
    QVERIFY(open(registers, extended));
    // The offset coding covers -64 to 191, 256 values, and sign and magnitude covers -127 to 127,
    // 255 values, so the highest positions are 255 and 254.
    QCOMPARE(this->slider("TMINSlider_0")->maximum(), extended ? 255.0 : 254.0);
    if (tempTab != 0)
        chooseTempTab(tempTab);
    m_window->timer()->stop(); // no tick between the commit and the check
    m_bench->board().clearTrace();
    // Taken before the commit, so the band's old left edge and width are known. For rows on the
    // output sliders this is the band of local, and it is not checked.
    const TwipsShape* band = find<TwipsShape>(QStringLiteral("TRangeShape_%1").arg(tempTab));
    const float bandLeft = band->left();
    const float bandWidth = band->width();
    commit(this->slider(slider), value);
    QCOMPARE(this->slider(slider)->value(), value);
    // The channel's Trange band starts at its Tmin, and only Trange sizes it.
    if (slider.startsWith(QLatin1String("TMINSlider"))) {
        // The second condition guards against a band that stood at the right place by chance: the
        // commit must have moved it.
        QVERIFY2(near(band->left(), position) && band->left() != bandLeft,
                 qPrintable(QString::number(band->left(), 'f', 2)));
        QCOMPARE(band->width(), bandWidth);
    }
    QCOMPARE(trace(), transfers);
    QCOMPARE(this->slider(slider)->caption(), caption);
    if (!line.isEmpty()) {
        TwipsLine* l = this->line(line);
        QVERIFY2(near(l->x1(), position) && near(l->x2(), position),
                 qPrintable(QString::number(l->x1(), 'f', 2)));
    }
}

// One commit must move the curve without waiting for a tick, which is why the timer is stopped.
// Segment 12 belongs to remote 1, the driving channel, and its end rises to 3685 - 150 * 3445 /
// 255 = 1658.53.
void TstAdvancedAfc::minPwmStepFollowsAtOnce() {
    QVERIFY(open({{0x64, 100}, {0x5C, 0x00}}));
    m_window->timer()->stop();
    QCOMPARE(slider("MinPWMSlider_0")->value(), 100.0);
    m_bench->board().clearTrace();
    commit(slider("MinPWMSlider_0"), 150);
    QVERIFY2(near(line("HeatingLine_12")->y2(), 1658.53),
             qPrintable(QString::number(line("HeatingLine_12")->y2())));
    QCOMPARE(slider("MinPWMSlider_0")->caption(), "Min PWM:58% 0x96");
    QCOMPARE(writes(), QStringList{"usb-write 2E 64 96 ok"});
}

// At full speed, behaviour 3, no channel drives the output, so there is no curve to recalculate.
// The caption and the register still have to follow the slider: 230 of 255 is 90.2 percent, shown
// as 90.
void TstAdvancedAfc::maxPwmCaptionWithoutDrivingChannel() {
    QVERIFY(open({{0x38, 0xC8}, {0x5C, 0x60}})); // PWM 1 at full speed
    m_window->timer()->stop();
    const QLineF before(line("HeatingLine_13")->x1(), line("HeatingLine_13")->y1(),
                        line("HeatingLine_13")->x2(), line("HeatingLine_13")->y2());
    commit(slider("MaxPWMSlider_0"), 230);
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "Max PWM:90% 0xE6");
    QCOMPARE(QLineF(line("HeatingLine_13")->x1(), line("HeatingLine_13")->y1(), line("HeatingLine_13")->x2(),
                    line("HeatingLine_13")->y2()),
             before);
    QCOMPARE(writes(), QStringList{"usb-write 2E 38 E6 ok"});
}

// The flag Startup().AdvancedAFCActive decides whether the window may use the chip. The window is
// built directly here, because opening it from the menu sets the flag; the unique_ptr keeps
// ownership and m_window merely lets the bench helpers find the controls.
void TstAdvancedAfc::clearFlagAtLoad() {
    Startup().AdvancedAFCActive = false;
    m_bench->board().clearTrace();
    auto window = std::make_unique<AdvancedAFCForm>();
    m_window = window.get();
    QVERIFY(trace().isEmpty());
    // Shown, it reads nothing while the flag is clear.
    window->show();
    QVERIFY(trace().isEmpty());
    // Nothing can be placed before the graph's geometry is taken: the displays stay as laid out.
    m_window->SlideValues();
    QCOMPARE(slider("TMINSlider_0")->caption(), "");
    QCOMPARE(find<TwipsLabel>("TempRangeLow1LBL_0")->caption(), "0C, 0%PWM");
    // 450 ms covers two intervals of the 200 ms timer, so a polling timer that had started would
    // have left reads in the trace.
    QTest::qWait(450);
    QVERIFY(trace().isEmpty());
}

// Closing clears the active flag at once, but the window object is deleted later from the event
// loop, hence the plain check for the flag and the waiting one for m_window.
void TstAdvancedAfc::closeEndsPolling() {
    QVERIFY(open());
    QTRY_VERIFY(!trace().isEmpty());
    subWindow()->close();
    QVERIFY(!Startup().AdvancedAFCActive);
    QTRY_VERIFY(!m_window);
    // Cleared after the window is gone, so that reads made before the close do not count against
    // the quiet period that follows.
    m_bench->board().clearTrace();
    QTest::qWait(450);
    QVERIFY(trace().isEmpty());
    // Opened again, it loads again.
    m_window = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    QVERIFY(m_window && m_window->timer()->isActive());
    QCOMPARE(transfers(trace()).value(0), "usb-read 2E 7C");
}

// Closes the window from inside a tick, while a read on the slow bus is waiting. The tick must
// give up after that read and touch neither the chip nor the deleted controls again.
void TstAdvancedAfc::closingDuringSlowTick() {
    QVERIFY(open());
    m_bench->useSMBus();
    m_bench->board().clearTrace();
    QPointer<QMdiSubWindow> frame = subWindow();
    QTimer watch;
    // A short interval is needed to catch the window while it is busy. The watch stops itself
    // before closing, so the close is requested once.
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, frame, [&] {
        if (!m_window || !m_window->busy())
            return;
        watch.stop();
        frame->close();
    });
    watch.start();
    QTRY_VERIFY(!m_window);
    // A full tick would make six reads, starting with 26. A single entry proves that the rest was
    // dropped when the window closed.
    QCOMPARE(transfers(trace()), QStringList{"smbus-read 2E 26"});
    QVERIFY(!Startup().AdvancedAFCActive);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    QTest::qWait(450);
    QCOMPARE(transfers(trace()), QStringList{"smbus-read 2E 26"});
}

// Every control a user sees lies inside the window. The graph's frame, designed to reach 240 twips
// above the window so that the graph starts at the window's top, starts at the top and keeps its
// twips: the graph, the legend and the lines stand where they did.
void TstAdvancedAfc::everyControlInsideTheWindow() {
    open();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QStringList outside = controlsOutside(m_window);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    fancontrol::TwipsCanvas* frame = m_window->afcFrame();
    // 2280, -240, 5865 x 3975 twips, less the top and the 60 twips past the right edge.
    QCOMPARE(frame->geometry(), QRect(152, 0, 387, 249));
    // The cut-off strip is remembered in twips, so children keep their designed coordinates: a
    // label at 480 twips appears at 32 - 16 = 16 pixels.
    QCOMPARE(frame->hiddenTopTwips(), 240);
    QCOMPARE(m_window->controls().Graph[0]->top(), 240.0f);
    QCOMPARE(find<TwipsLabel>("TempRangeHigh1LBL_1")->geometry().topLeft(), QPoint(8, 16)); // 120, 480 twips
    QVERIFY(frame->geometry().bottom() < m_window->controls().FanTab->geometry().top() + 1);
    QVERIFY(m_window->findChild<QWidget*>("RefreshCMD")->isHidden());
}

// The bits are 0x40 for local and 0x20 for remote 1, and 0x60 sets both. The order of the expected
// reads is by channel, so 68 comes before 67 although its address is higher.
void TstAdvancedAfc::dynamicTminFollowsItsChannels_data() {
    QTest::addColumn<int>("dynamicBits");
    QTest::addColumn<QStringList>("tminReads");
    QTest::addColumn<QList<int>>("following");
    QTest::newRow("local") << 0x40 << QStringList{"68"} << QList<int>{0};
    QTest::newRow("remote 1") << 0x20 << QStringList{"67"} << QList<int>{1};
    QTest::newRow("local and remote 1") << 0x60 << QStringList{"68", "67"} << QList<int>{0, 1};
}

// Each channel whose dynamic Tmin box is ticked has its Tmin read after the readings, local first,
// and its slider, caption and line follow the chip; the others stay.
void TstAdvancedAfc::dynamicTminFollowsItsChannels() {
    QFETCH(int, dynamicBits);
    QFETCH(QStringList, tminReads);
    QFETCH(QList<int>, following);
    QVERIFY(open({{0x36, dynamicBits}, {0x67, 0x64}, {0x68, 0x64}, {0x69, 0x64}}));
    // The chip's dynamic Tmin control moved every Tmin to 48C.
    for (int reg : {0x67, 0x68, 0x69})
        m_bench->board().setReg(static_cast<uint8_t>(reg), 0x70);
    m_bench->board().clearTrace();
    // A tick has six fixed reads and one more for each following channel, so its length depends on
    // the row.
    const qsizetype perTick = 6 + tminReads.size();
    QTRY_VERIFY(trace().size() >= perTick);
    QCOMPARE(transfers(trace()).mid(0, perTick),
             reads(QStringList{"26", "30", "25", "31", "27", "32"} + tminReads));
    // The last read appears in the trace before its slider is updated, so the first following
    // slider is waited for before the loop compares all three.
    QTRY_COMPARE(slider(QString("TMINSlider_%1").arg(following.first()))->value(), 112.0);
    for (int c = 0; c < 3; ++c) {
        const bool follows = following.contains(c);
        GSlider* tmin = slider(QString("TMINSlider_%1").arg(c));
        QCOMPARE(tmin->value(), follows ? 112.0 : 100.0);
        QCOMPARE(tmin->caption(), follows ? "Tmin (48C)" : "Tmin (36C)");
        QVERIFY(near(line(QString("TminLine_%1").arg(c))->x1(), m_window->XCord(follows ? 112 : 100)));
    }
    QVERIFY(writes().isEmpty());
}

// The slider holds a code and not degrees: 0 is 2C, 5 is 6.67C, 9 is 16C and 15 is 80C. The width
// is the degrees times 22.647 twips, for example 16 * 22.647 = 362.353.
void TstAdvancedAfc::trangeBandWidth_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("code");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("caption");
    // 5775 twips for 255 units.
    QTest::newRow("local, 6.67C") << 0 << 5.0 << 151.056 << "Trange: 6.67C";
    QTest::newRow("remote 1, 2C") << 1 << 0.0 << 45.294 << "Trange: 2C";
    QTest::newRow("remote 1, 16C") << 1 << 9.0 << 362.353 << "Trange: 16C";
    QTest::newRow("remote 2, 80C") << 2 << 15.0 << 1811.765 << "Trange: 80C";
}

// A channel's Trange slider sizes that channel's band, and no other.
void TstAdvancedAfc::trangeBandWidth() {
    QFETCH(int, channel);
    QFETCH(double, code);
    QFETCH(double, width);
    QFETCH(QString, caption);
    QVERIFY(open());
    m_window->timer()->stop();
    QList<float> before;
    for (int c = 0; c < 3; ++c)
        before << find<TwipsShape>(QString("TRangeShape_%1").arg(c))->width();
    GSlider* trange = slider(QString("TRangeSlider_%1").arg(channel));
    // Moves to a neighbouring code first, so the second call is a real change even if the slider
    // already stood at the wanted code. Code 0 has no lower neighbour and goes through 1.
    trange->setValue(code == 0 ? 1 : code - 1);
    trange->setValue(code);
    for (int c = 0; c < 3; ++c) {
        const float w = find<TwipsShape>(QString("TRangeShape_%1").arg(c))->width();
        if (c == channel)
            QVERIFY2(near(w, width), qPrintable(QString::number(w)));
        else
            QCOMPARE(w, before[c]);
    }
    QCOMPARE(trange->caption(), caption);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the test class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstAdvancedAfc)
#include "tst_advancedafc.moc"
