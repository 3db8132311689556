/*
 * Checks the Dynamic Tmin window against a simulated chip by comparing the bus trace, the chip's
 * registers and the state of the window's controls. Most tests set registers and the request flag
 * first and then open the window, because a requested load runs inside the opening call. They then
 * act on a control or tab and compare the transfers that follow. Temperatures come in two codings,
 * chosen by register 0x7C: in the offset coding the register byte equals the slider value, while
 * in sign and magnitude the slider value is the temperature plus 127.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "fancontrol/advancedafcform.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "fancontrol/dynamictminfrm.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/strip.h"
#include "platform/winui/xfcerror.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"
#include "shell/startupstate.h"
#include "tests/fancontrol/afcbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using fancontrol::AdvancedAFCForm;
using fancontrol::DynamicTminFRM;
using fancontrol::TabControl;
using fancontrol::TwipsLabel;
using instruments::GSlider;

namespace {

// The slider values as designed, by array; the same for every element.
const QList<QPair<QString, double>> DesignValues = {
    {"MaxTempLimitSlider", 0}, {"MinTempLimitSlider", 0}, {"OpPointSlider", 0},
    {"TMINSlider", 100},       {"TTHERMSlider", 250},     {"TRangeSlider", 15},
    {"THYSTSlider", 10},       {"MinPWMSlider", 50},      {"MaxPWMSlider", 200},
};

} // namespace

// The Dynamic Tmin window on a simulated XFC5243, opened by name as a child window (nothing in
// the program opens it).
class TstDynamicTmin : public QObject, public AfcBench<DynamicTminFRM> {
    Q_OBJECT

private:
    // Opens the window with these registers on the chip, in the offset coding unless asked, with
    // DynamicTminRequested as given; the trace starts empty afterwards.
    DynamicTminFRM* open(const Registers& registers = {}, bool extended = true, bool requested = true) {
        // The registers and the request flag have to be in place before the window opens, since
        // opening performs the load. Anything set later would show only after a reload.
        setRegisters(registers, extended);
        Startup().DynamicTminRequested = requested;
        m_window = openByName();
        // Drops the transfers of the load itself, so that a test's first trace entry comes from
        // its own action.
        clearLogs();
        return m_window;
    }
    // Records the progress value each time the status panel's "Please wait..." text is set.
    struct StatusLog {
        QList<QPair<int, QString>> entries;
        std::function<void(int, const QString&)> forward;
        // The previous handler is saved before it is replaced, and the new one still passes each
        // text on to it, so the real status panel keeps working while the log runs. The handler
        // captures this object's address, so the log must stay where it was built.
        StatusLog() : forward(MainWindow().setPanelText) {
            MainWindow().setPanelText = [this](int panel, const QString& text) {
                if (panel == 2)
                    entries << qMakePair(ProgressDisplay().value(), text);
                forward(panel, text);
            };
        }
        // Puts the saved handler back even when a failed check returns early from the test.
        // Without this, later texts would be sent to a destroyed log.
        ~StatusLog() { MainWindow().setPanelText = forward; }
    };

private slots:
    void init();
    void cleanup();

    void notRequestedReadsNothing();
    void loadReadsInOrder();
    void loadedValues_data();
    void loadedValues();
    void minPwmCaption_data();
    void minPwmCaption();
    void commitWrites_data();
    void commitWrites();
    void codingChangedWhileOpen();
    void indexOutsideWritesNothing();
    void fanBehaviorChoiceWritesItsBits();
    void optionBoxes_data();
    void optionBoxes();
    void tabChoices();
    void reloadSettingsReadsAgain();
    void slopeWithoutGraph();
    void closeLeavesAdvancedWindowRunning();
    void closingDuringLoad();
};

// Qt Test runs this before each test function and again before each data row, so every row starts
// on a fresh bench.
void TstDynamicTmin::init() {
    startBench(ChipModel::XFC5243);
    m_bench->main();
}

void TstDynamicTmin::cleanup() {
    m_bench.reset();
}

void TstDynamicTmin::notRequestedReadsNothing() {
    QVERIFY(!Startup().DynamicTminRequested);
    // Both values would leave marks if the window read them: 0x7C would select sign and magnitude,
    // and 0xFF in 0x36 would tick the Dynamic Tmin and copy boxes.
    m_bench->board().setReg(0x7C, 0x01);
    m_bench->board().setReg(0x36, 0xFF);
    m_bench->board().clearTrace();
    StatusLog status;
    m_window = openByName();
    QVERIFY(m_window);
    QVERIFY(trace().isEmpty());
    QVERIFY(status.entries.isEmpty());
    QVERIFY(!Startup().DynamicTminRequested);

    QCOMPARE(m_window->windowTitle(), "Dynamic Tmin");
    QCOMPARE(m_window->size(), QSize(544, 510));
    QVERIFY(subWindow() && subWindow()->isVisible());
    QCOMPARE(subWindow()->pos(), QPoint(3, 22));
    QVERIFY(!(subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->timer()->isActive());
    QCOMPARE(m_window->timer()->interval(), 200);
    QTabBar* temps = m_window->controls().TempTab->tabBar();
    QTabBar* fans = m_window->controls().FanTab->tabBar();
    QCOMPARE(QStringList({temps->tabText(0), temps->tabText(1), temps->tabText(2)}),
             QStringList({"Local", "Ext1", "Ext2"}));
    QCOMPARE(QStringList({fans->tabText(0), fans->tabText(1), fans->tabText(2)}),
             QStringList({"PWM 1", "PWM 2", "PWM 3"}));
    QCOMPARE(find<QGroupBox>("Frame1")->title(), "Measured Temp/PWM");
    QCOMPARE(find<TwipsLabel>("CurrentTempLBL_2")->caption(), "Current Temp (XC)");
    QCOMPARE(find<TwipsLabel>("CurrentPWMLBL_1")->caption(), "Current PWM (X%)");
    QCOMPARE(find<QLabel>("Label2_0")->text(), "Fab Behavior:");
    QCOMPARE(box("CopyOpPtCHK_1")->text(), "Copy to OpPt");
    QCOMPARE(box("EnableDynamicTminCHK_2")->text(), "Enable Dynamic tmin");
    QCOMPARE(box("AllowPWMOffCHK_0")->text(), "Allow PWM to switch off");
    QCOMPARE(find<instruments::Strip>("Strip1")->title(), "PWM Output");
    QCOMPARE(find<instruments::Strip>("Strip1")->captions(), QStringList({"PWM 1", "PWM 2", "PWM 3"}));
    QCOMPARE(find<instruments::Strip>("TempFanStrip_0")->title(), "Temperature");
    QCOMPARE(find<instruments::Strip>("TempFanStrip_0")->toolTip(),
             "Drag the arrows at the edges of this graph to zoom in and out");
    QCOMPARE(list("FanBehaviorCOMBO_1")->itemText(7),
             "Manual Mode, PWM Duty Cycle registers become writable");
    const auto sliders = m_window->findChildren<GSlider*>();
    // Nine sliders for each of three indexes. DesignValues names the same nine, so asDesigned
    // covers them all.
    QCOMPARE(sliders.size(), 27);
    for (GSlider* s : sliders) {
        QCOMPARE(s->backColor(), m_window->palette().color(QPalette::Window));
        QCOMPARE(s->toolTip(), "Slide this to adjust the Fan Speed");
    }

    // The controls keep their design, also while the timer ticks.
    const auto asDesigned = [this] {
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i);
            for (const auto& [name, value] : DesignValues)
                if (slider(name + "_" + n)->value() != value)
                    return false;
            // An index of -1 means that the list has no choice yet. This matters for later loads:
            // moving from -1 to a real entry counts as a change and causes a write.
            if (box("EnableDynamicTminCHK_" + n)->isChecked() || box("CopyOpPtCHK_" + n)->isChecked() ||
                box("AllowPWMOffCHK_" + n)->isChecked() ||
                list("FanBehaviorCOMBO_" + n)->currentIndex() != -1 ||
                !slider("MinPWMSlider_" + n)->caption().isEmpty())
                return false;
        }
        return true;
    };
    QVERIFY(asDesigned());
    // Longer than two periods of the 200 ms timer, so a tick that read the chip or touched a
    // control would show in the checks below.
    QTest::qWait(450);
    QVERIFY(trace().isEmpty());
    QVERIFY(asDesigned());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstDynamicTmin::loadReadsInOrder() {
    // Remote 1 runs dynamic Tmin; PWM 1 may not switch off; the list shows no choice at first.
    for (const auto& [reg, value] : Registers{{0x7C, 0x00}, {0x36, 0x20}, {0x5C, 0x1D}, {0x62, 0xE0}})
        m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    Startup().DynamicTminRequested = true;
    m_bench->board().clearTrace();
    StatusLog status;
    m_window = openByName();
    QVERIFY(m_window);
    QVERIFY(!m_window->Refreshing());
    // The load leaves the request flag set; it is not consumed by opening the window.
    QVERIFY(Startup().DynamicTminRequested);

    // Channel by channel, then the visible fan tab's output; a box or list the load changes
    // writes the value just read back.
    const QStringList expected = reads({
        "7C",  "36", "51", "50", "34", "68", "6B", "60", "6D", "36", "36",  "36",
        "w36", "4F", "4E", "33", "67", "6A", "5F", "6D", "36", "36", "53",  "52",
        "35",  "69", "6C", "61", "6E", "36", "38", "64", "5C", "5C", "w5C", "62",
    });
    // The trace is one read of 0x7C for the coding, then nine reads per channel that start and end
    // with 0x36, then the fan part. Remote 1 adds a read and a write of 0x36 straight after its
    // first 0x36, because its box goes from clear to ticked there. The fan part adds the same pair
    // on 0x5C, when the list goes from -1 to 0. That makes 1 + 9 + 11 + 9 + 6 = 36 transfers.
    QCOMPARE(transfers(trace()), expected);
    // Both writes return the value that was set above, so the load does not alter the chip. The
    // Allow PWM box stays clear, as designed, and so writes nothing.
    QCOMPARE(writes(), QStringList({"usb-write 2E 36 20 ok", "usb-write 2E 5C 1D ok"}));
    QVERIFY(box("EnableDynamicTminCHK_1")->isChecked());
    QVERIFY(!box("EnableDynamicTminCHK_0")->isChecked());
    // This bit works the other way round: 0x20 set in 0x62 means that PWM 1 may not switch off, so
    // the box is clear.
    QVERIFY(!box("AllowPWMOffCHK_0")->isChecked());
    QCOMPARE(list("FanBehaviorCOMBO_0")->currentIndex(), 0);
    // Only the output of the visible fan tab is loaded; the list of PWM 2 still has no choice.
    QCOMPARE(list("FanBehaviorCOMBO_1")->currentIndex(), -1);

    // Nine steps for a channel and four for the fan part. Each channel counts from 1 to 9 again,
    // so the bar reaches 13 only once, at the end.
    QCOMPARE(ProgressDisplay().max(), 13);
    QList<QPair<int, QString>> steps{{0, "Please wait..."}};
    for (int round = 0; round < 3; ++round)
        for (int v = 1; v <= 9; ++v)
            steps << qMakePair(v, QStringLiteral("Please wait..."));
    // The last step arrives with an empty text, which clears the status panel.
    for (int v = 10; v <= 13; ++v)
        steps << qMakePair(v, v < 13 ? QStringLiteral("Please wait...") : QString());
    QCOMPARE(status.entries, steps);
    QCOMPARE(m_bench->main().panelText(2), "");
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstDynamicTmin::loadedValues_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QList<QPair<QString, double>>>("sliders");
    QTest::addColumn<QString>("minPwmCaption");
    // Full bytes pass straight through in this coding: 0x64 is 100 and 0x5A is 90. Trange and
    // hysteresis are nibbles: 0x9F in 0x61 gives Trange 9 from its high nibble, and 0x50 in 0x6E
    // gives remote 2 a hysteresis of 5.
    QTest::newRow("offset coding")
        << true << Registers{{0x68, 0x64}, {0x6B, 0xFF}, {0x4F, 0x00}, {0x35, 0x5A},
                             {0x61, 0x9F}, {0x6E, 0x50}, {0x64, 0x64}, {0x38, 0xC8}}
        << QList<QPair<QString, double>>{{"TMINSlider_0", 100},       {"TTHERMSlider_0", 255},
                                         {"MaxTempLimitSlider_1", 0}, {"OpPointSlider_2", 90},
                                         {"TRangeSlider_2", 9},       {"THYSTSlider_2", 5},
                                         {"MinPWMSlider_0", 100},     {"MaxPWMSlider_0", 200}}
        << "Min PWM:39% 0x64";
    // 0x9B has the sign bit set and magnitude 27, so it is -27 degrees, and -27 + 127 = 100. In
    // the same way 0x7F is 127 degrees and gives 254, and 0xFF is -127 degrees and gives 0.
    QTest::newRow("sign and magnitude")
        << false << Registers{{0x68, 0x9B}, {0x6B, 0x7F}, {0x50, 0xFF}, {0x64, 0x00}}
        << QList<QPair<QString, double>>{{"TMINSlider_0", 100},
                                         {"TTHERMSlider_0", 254},
                                         {"MinTempLimitSlider_0", 0},
                                         {"MinPWMSlider_0", 0}}
        << "Min PWM:0% 0x0";
    // The chip holds what the slider already shows: the caption still shows it.
    QTest::newRow("Min PWM as designed")
        << true << Registers{{0x64, 0x32}} << QList<QPair<QString, double>>{{"MinPWMSlider_0", 50}}
        << "Min PWM:19% 0x32";
}

void TstDynamicTmin::loadedValues() {
    QFETCH(bool, extended);
    QFETCH(Registers, registers);
    using Values = QList<QPair<QString, double>>;
    QFETCH(Values, sliders);
    QFETCH(QString, minPwmCaption);
    QVERIFY(open(registers, extended));
    for (const auto& [name, value] : sliders)
        QCOMPARE(slider(name)->value(), value);
    // The top of a temperature slider is the hottest temperature the coding holds.
    for (int c = 0; c < 3; ++c)
        for (const char* name :
             {"MaxTempLimitSlider_", "MinTempLimitSlider_", "OpPointSlider_", "TMINSlider_", "TTHERMSlider_"})
            QCOMPARE(slider(QLatin1String(name) + QString::number(c))->maximum(), extended ? 255.0 : 254.0);
    QCOMPARE(slider("TRangeSlider_0")->maximum(), 15.0);
    QCOMPARE(slider("MinPWMSlider_0")->caption(), minPwmCaption);
    // Only Min PWM shows its value; the other tabs' sliders keep their design.
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "");
    QCOMPARE(slider("TMINSlider_0")->caption(), "");
    // The load took PWM 1, the output in view, so PWM 2 has neither a new value nor a caption.
    QCOMPARE(slider("MinPWMSlider_1")->value(), 50.0);
    QCOMPARE(slider("MinPWMSlider_1")->caption(), "");
    QVERIFY(!m_window->Refreshing());
}

// The percentage is the share of 255 with the fraction cut off: 200 / 255 is 78.4% and shows as
// 78%, and the designed 50 is 19.6% and shows as 19%. The hexadecimal part is in capitals and has
// no leading zero.
void TstDynamicTmin::minPwmCaption_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0.0 << "Min PWM:0% 0x0";
    QTest::newRow("51") << 51.0 << "Min PWM:20% 0x33";
    QTest::newRow("100") << 100.0 << "Min PWM:39% 0x64";
    QTest::newRow("128") << 128.0 << "Min PWM:50% 0x80";
    QTest::newRow("200") << 200.0 << "Min PWM:78% 0xC8";
    QTest::newRow("255") << 255.0 << "Min PWM:100% 0xFF";
}

void TstDynamicTmin::minPwmCaption() {
    QFETCH(double, value);
    QFETCH(QString, caption);
    // Opened without a load, so the caption can only come from the change made below, and an empty
    // trace proves that the change wrote nothing.
    QVERIFY(open({}, true, false));
    // Every change shows, whoever made it; nothing is written without a commit.
    slider("MinPWMSlider_2")->setValue(value);
    QCOMPARE(slider("MinPWMSlider_2")->caption(), caption);
    QCOMPARE(slider("MaxPWMSlider_2")->caption(), "");
    QVERIFY(trace().isEmpty());
}

void TstDynamicTmin::commitWrites_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("fanTab");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("remote 1 Tmin") << true << 0 << "TMINSlider_1" << 100.0
                                   << QStringList{"usb-write 2E 67 64 ok"};
    // 100 stands for -27 degrees here: sign bit 0x80 plus magnitude 0x1B gives 0x9B.
    QTest::newRow("remote 1 Tmin, sign and magnitude")
        << false << 0 << "TMINSlider_1" << 100.0 << QStringList{"usb-write 2E 67 9B ok"};
    QTest::newRow("local THERM top") << true << 0 << "TTHERMSlider_0" << 255.0
                                     << QStringList{"usb-write 2E 6B FF ok"};
    QTest::newRow("local THERM top, sign and magnitude")
        << false << 0 << "TTHERMSlider_0" << 254.0 << QStringList{"usb-write 2E 6B 7F ok"};
    QTest::newRow("remote 2 high limit")
        << true << 0 << "MaxTempLimitSlider_2" << 144.0 << QStringList{"usb-write 2E 53 90 ok"};
    // 117 - 127 = -10 degrees, which is 0x80 + 0x0A = 0x8A.
    QTest::newRow("local low limit below zero, sign and magnitude")
        << false << 0 << "MinTempLimitSlider_0" << 117.0 << QStringList{"usb-write 2E 50 8A ok"};
    QTest::newRow("remote 1 operating point")
        << true << 0 << "OpPointSlider_1" << 110.0 << QStringList{"usb-write 2E 33 6E ok"};
    // The test starts 0x61 at 0x04. Trange 9 goes into the high nibble and the 4 stays, which
    // gives 0x94.
    QTest::newRow("remote 2 Trange keeps the low nibble")
        << true << 0 << "TRangeSlider_2" << 9.0 << QStringList{"usb-write 2E 61 94 ok"};
    // Remote 1 and local share 0x6D, with remote 1 in the high nibble. Starting from 0x03, a value
    // of 6 must give 0x63; writing the byte without its old low nibble would wipe local's
    // hysteresis.
    QTest::newRow("remote 1 hysteresis keeps local's")
        << true << 0 << "THYSTSlider_1" << 6.0 << QStringList{"usb-write 2E 6D 63 ok"};
    QTest::newRow("Max PWM 3 with PWM 1 in view")
        << true << 0 << "MaxPWMSlider_2" << 230.0 << QStringList{"usb-write 2E 3A E6 ok"};
    QTest::newRow("Min PWM 2 with PWM 2 in view")
        << true << 1 << "MinPWMSlider_1" << 51.0 << QStringList{"usb-write 2E 65 33 ok"};
}

void TstDynamicTmin::commitWrites() {
    QFETCH(bool, extended);
    QFETCH(int, fanTab);
    QFETCH(QString, slider);
    QFETCH(double, value);
    QFETCH(QStringList, writes);
    // The nonzero low nibbles are there for the Trange and hysteresis rows; with zeros, a write
    // that lost them would go unnoticed.
    QVERIFY(open({{0x61, 0x04}, {0x6D, 0x03}}, extended));
    if (fanTab != 0)
        chooseFanTab(fanTab);
    // Committed on whatever tab is in view: the slider's own index names channel or output.
    commit(this->slider(slider), value);
    // The fetched column hides the bench method of the same name, hence this->. The comparison is
    // retried because the write need not have happened by the time the commit returns.
    QTRY_COMPARE(this->writes(), writes);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstDynamicTmin::codingChangedWhileOpen() {
    QVERIFY(open());
    QCOMPARE(slider("TTHERMSlider_0")->maximum(), 255.0);
    // Another window reads the chip's coding after it was switched to sign and magnitude.
    m_bench->board().setReg(0x7C, 0x01);
    // Updates the coding the program works with but leaves the open window's slider ranges alone,
    // so the slider still tops at 255. The read this makes is cleared from the trace below.
    IntTemp().ReadUpdateTempRange();
    m_bench->board().clearTrace();
    // The top stands for 128 degrees, which the coding cannot hold: 127 is written.
    QTest::keyClick(slider("TTHERMSlider_0"), Qt::Key_End);
    // In the new coding the slider's 255 means 255 - 127 = 128 degrees. It is held to 127, which
    // is 0x7F.
    QTRY_COMPARE(writes(), QStringList{"usb-write 2E 6B 7F ok"});
    // Read again, the sliders top at the coding's hottest temperature.
    chooseTempTab(1);
    // Choosing a channel tab reads every channel again, so the slider of channel 0 is updated
    // although tab 1 is now in view. The 0x7F written above comes back as 127 + 127 = 254.
    QCOMPARE(slider("TTHERMSlider_0")->maximum(), 254.0);
    QCOMPARE(slider("TTHERMSlider_0")->value(), 254.0);
}

void TstDynamicTmin::indexOutsideWritesNothing() {
    QVERIFY(open({}, true, false));
    fancontrol::DynamicTminSliders sliders(m_window->controls(), *m_window);
    // The values just below and just above the valid indexes 0 to 2. Display and commit ignore
    // them silently, unlike GetTrangeSlope, which throws.
    for (const int index : {-1, 3}) {
        sliders.display(fancontrol::PwmSlider::Min, index);
        sliders.commit(fancontrol::PwmSlider::Max, index);
        sliders.commit(fancontrol::PwmSlider::Min, index);
        sliders.commit(fancontrol::TempSlider::Tmin, index);
        sliders.commit(fancontrol::TempSlider::Trange, index);
    }
    QVERIFY(trace().isEmpty());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstDynamicTmin::fanBehaviorChoiceWritesItsBits() {
    // 0x1D has zeros in bits 7:5 and a mixed pattern below, so the test can tell whether the lower
    // five bits survive.
    QVERIFY(open({{0x5D, 0x1D}}));
    // Choosing a fan tab reads nothing.
    chooseFanTab(1);
    QCOMPARE(m_window->controls().FanTab->Tab(), 1);
    QVERIFY(trace().isEmpty());
    QCOMPARE(list("FanBehaviorCOMBO_1")->currentIndex(), -1);
    // The user picks "Fastest speed ... Local and Remote 2": bits 7:5 of 0x5D change only.
    list("FanBehaviorCOMBO_1")->setCurrentIndex(5);
    // The register is read again right before the write, so the bits that the list does not own
    // come from the chip and not from an earlier load.
    QCOMPARE(transfers(trace()), reads({"5D", "w5D"}));
    // Entry 5 shifted into bits 7:5 is 0xA0, and with the kept 0x1D it makes 0xBD.
    QCOMPARE(m_bench->board().reg(0x5D), 0xBD);
    for (const char* name : {"RedBox_1", "GreenBox_1", "BlueBox_1"})
        QVERIFY(find<QWidget>(name)->isVisible());
}

void TstDynamicTmin::optionBoxes_data() {
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<bool>("fanTab");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("greyed");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("Ext2 dynamic Tmin on")
        << Registers{{0x36, 0x00}} << false << 2 << "EnableDynamicTminCHK_2" << false << 0x36 << 0x80;
    // The load ticks the box from 0x80. The greyed state then counts as not ticked, so the bit is
    // cleared.
    QTest::newRow("Ext2 dynamic Tmin greyed writes off")
        << Registers{{0x36, 0x80}} << false << 2 << "EnableDynamicTminCHK_2" << true << 0x36 << 0x00;
    QTest::newRow("Ext1 copy to operating point")
        << Registers{{0x36, 0x00}} << false << 1 << "CopyOpPtCHK_1" << false << 0x36 << 0x04;
    // The box loads ticked from 0x40, so one click clears it. The neighbouring 0x08 has to stay.
    QTest::newRow("local dynamic Tmin off")
        << Registers{{0x36, 0x48}} << false << 0 << "EnableDynamicTminCHK_0" << false << 0x36 << 0x08;
    // Ticking this box clears its bit: 0xE0 without 0x20 is 0xC0.
    QTest::newRow("PWM 1 may switch off")
        << Registers{{0x62, 0xE0}} << true << 0 << "AllowPWMOffCHK_0" << false << 0x62 << 0xC0;
}

void TstDynamicTmin::optionBoxes() {
    QFETCH(Registers, registers);
    QFETCH(bool, fanTab);
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(bool, greyed);
    QFETCH(int, reg);
    QFETCH(int, value);
    QVERIFY(open(registers));
    if (tab != 0)
        fanTab ? chooseFanTab(tab) : chooseTempTab(tab);
    // Choosing a channel tab reads the whole chip again and may write settings back, so the trace
    // is emptied before the box is touched.
    m_bench->board().clearTrace();
    QCheckBox* b = this->box(box);
    // The click needs a box that is on screen, which depends on the right tab having been chosen
    // above.
    QVERIFY(b->isVisible());
    // A mouse click on an ordinary box only switches between ticked and clear, so the third state
    // is set from code.
    if (greyed) {
        b->setTristate(true);
        b->setCheckState(Qt::PartiallyChecked);
    } else {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(m_bench->board().reg(static_cast<uint8_t>(reg)), value);
    // Exactly one write: setting the box must not trigger a second one.
    QCOMPARE(writes().size(), 1);
}

void TstDynamicTmin::tabChoices() {
    // The registers of PWM 1 and PWM 2 differ from each other and from the design, so a value
    // shown on the wrong output's controls would be noticed.
    QVERIFY(open({{0x38, 0x11}, {0x39, 0xE6}, {0x65, 0x33}, {0x5D, 0x1D}, {0x62, 0xE0}}));
    const double max0 = slider("MaxPWMSlider_0")->value();
    const QString caption0 = slider("MinPWMSlider_0")->caption();
    chooseFanTab(1);
    QVERIFY(trace().isEmpty());
    QCOMPARE(slider("MaxPWMSlider_1")->value(), 200.0);
    QCOMPARE(slider("MinPWMSlider_1")->caption(), "");

    // A channel tab reads everything again, the fan part from the output in view.
    StatusLog status;
    chooseTempTab(1);
    const QStringList seen = transfers(trace());
    // Nine reads for each of three channels, then six transfers for the fan part. No box changes
    // in the channel part, so it has no extra transfers.
    QCOMPARE(seen.size(), 27 + 6);
    // The reload begins with the first channel's 0x36; 0x7C is not read again here.
    QCOMPARE(seen.mid(0, 3), reads({"36", "51", "50"}));
    // These are the registers of PWM 2, the output in view. 0x5D appears three times: the load's
    // read, then the read and write set off when the list goes from -1 to 0.
    QCOMPARE(seen.mid(27), reads({"39", "65", "5D", "5D", "w5D", "62"}));
    QCOMPARE(writes(), QStringList{"usb-write 2E 5D 1D ok"});
    // One entry for the start, 27 channel steps and four fan steps.
    QCOMPARE(status.entries.size(), 1 + 27 + 4);
    QCOMPARE(m_bench->main().panelText(2), "");
    QCOMPARE(slider("MaxPWMSlider_1")->value(), 230.0);
    QCOMPARE(slider("MinPWMSlider_1")->caption(), "Min PWM:20% 0x33");
    QCOMPARE(list("FanBehaviorCOMBO_1")->currentIndex(), 0);
    // Back on PWM 1, its elements are as they were.
    chooseFanTab(0);
    // The reload above read PWM 2 only, so the sliders of PWM 1 keep what the first load gave
    // them.
    QCOMPARE(slider("MaxPWMSlider_0")->value(), max0);
    QCOMPARE(slider("MinPWMSlider_0")->caption(), caption0);
    QVERIFY(!m_window->Refreshing());
}

void TstDynamicTmin::reloadSettingsReadsAgain() {
    QVERIFY(open({{0x68, 0x64}}));
    QCOMPARE(slider("TMINSlider_0")->value(), 100.0);
    // Changed behind the window's back: the slider can reach 80 only if the chip is read again.
    m_bench->board().setReg(0x68, 0x50);
    m_window->ReloadSettings();
    QCOMPARE(slider("TMINSlider_0")->value(), 80.0);
    QCOMPARE(transfers(trace()).mid(0, 6), reads({"36", "51", "50", "34", "68", "6B"}));
    QCOMPARE(ProgressDisplay().value(), 13);
}

void TstDynamicTmin::slopeWithoutGraph() {
    // The high nibble holds the Trange code: 5 for local in 0x60 and 15 for remote 1 in 0x5F. The
    // low nibble F in 0x60 must not influence the slope.
    QVERIFY(open({{0x60, 0x5F}, {0x5F, 0xF0}}));
    // Code 5 is a Trange of 6.67 degrees: 160 PWM steps over it.
    QCOMPARE(m_window->GetTrangeSlope(0), 160.0 / static_cast<double>(6.67f));
    // Code 15 is a Trange of 80 degrees, which gives a slope of 2. The 6.67 above is taken as a
    // float first because its rounding differs from that of a double by more than the comparison
    // tolerates.
    QCOMPARE(m_window->GetTrangeSlope(1), 160.0 / 80.0);
    QVERIFY_THROWS_EXCEPTION(XfcError, m_window->GetTrangeSlope(3));
    // The window has no graph: its coordinates stay 0.
    QCOMPARE(m_window->XCord(100), 0.0f);
    QCOMPARE(m_window->YCord(100), 0.0f);
    QCOMPARE(m_window->FromXCord(100), 0.0f);
    QCOMPARE(m_window->FromYCord(100), 0.0f);
}

void TstDynamicTmin::closeLeavesAdvancedWindowRunning() {
    QPointer<AdvancedAFCForm> advanced = m_bench->openByMenu<AdvancedAFCForm>("mnuAFCAdvanced");
    QVERIFY(advanced && Startup().AdvancedAFCActive);
    QVERIFY(open({}, true, false));
    QTimer* timer = m_window->timer();
    QVERIFY(timer->isActive());
    subWindow()->close();
    // The window is deleted some time after close returns, so the test waits for the pointer to
    // clear.
    QTRY_VERIFY(!m_window);
    QVERIFY(Startup().AdvancedAFCActive);
    QVERIFY(advanced && advanced->timer()->isActive());
    // The advanced window's readings go on.
    m_bench->board().clearTrace();
    // With the trace just emptied, a read of 0x26 can only come from a reading made after the
    // other window closed.
    QTRY_VERIFY(transfers(trace()).contains("usb-read 2E 26"));
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstDynamicTmin::closingDuringLoad() {
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->useSMBus();
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    Startup().DynamicTminRequested = true;
    m_bench->board().clearTrace();
    // The window is closed while its load waits on the bus, after its first channel.
    QPointer<DynamicTminFRM> closed;
    // Filled in by the timer below. If the timer never finds the window loading, this stays false
    // and the test fails instead of passing without having closed anything.
    bool hiddenAtOnce = false;
    qsizetype doneAtClose = -1;
    QTimer watch;
    watch.setInterval(1);
    // This runs from the event loop while openByName has not yet returned, so there is no pointer
    // to the window and it has to be looked up among all widgets.
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* form = qobject_cast<DynamicTminFRM*>(w);
            // Ten entries are the read of 0x7C and the nine reads of the local channel, so the
            // close falls after the first channel.
            if (!form || !form->busy() || trace().size() < 10)
                continue;
            // Stopped before the close, so that a later tick cannot close the same window a second
            // time.
            watch.stop();
            closed = form;
            doneAtClose = trace().size();
            form->close();
            // The load is still running inside this window, so close may only hide it and mark it
            // as closing. Deleting it at this point would pull the object away from under its own
            // load.
            hiddenAtOnce = form->isHidden() && form->closing();
            return;
        }
    });
    watch.start();
    openByName();
    QVERIFY(hiddenAtOnce);
    // The transfer under way ends the load: the rest of it is never read.
    const QStringList seen = transfers(trace());
    // One transfer was already waiting on the bus and is allowed to finish; nothing may follow it.
    QCOMPARE(seen.size(), doneAtClose + 1);
    // 0x52 is read in the third channel, so finding it would mean that the load carried on.
    QVERIFY2(!seen.contains("smbus-read 2E 52"), qPrintable(seen.join(", ")));
    // Deletion follows once the load has returned.
    QTRY_VERIFY(!closed);
    QVERIFY(!m_bench->loaded(DynamicTminFRM::Name));
    QCOMPARE(m_bench->main().panelText(2), "");
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Breaking off the load must not leave the main window's polling stopped.
    QVERIFY(polling->isActive());
    // Longer than two of the window's timer periods, so a timer that outlived it would show up as
    // extra transfers.
    QTest::qWait(450);
    QCOMPARE(transfers(trace()), seen);
}

QTEST_MAIN(TstDynamicTmin)
#include "tst_dynamictmin.moc"
