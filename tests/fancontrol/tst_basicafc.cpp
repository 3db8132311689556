#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "fancontrol/basicafcfrm.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "model/sharedstate.h"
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

using fancontrol::BasicAFCFRM;
using fancontrol::TwipsLabel;
using fancontrol::TwipsLine;
using instruments::GSlider;

namespace {

constexpr double Twips = 0.01;

bool near(double a, double b) {
    return std::abs(a - b) < Twips;
}

} // namespace

// The basic fan control window on a simulated XFC5243, opened through its menu item.
class TstBasicAfc : public QObject, public AfcBench<BasicAFCFRM> {
    Q_OBJECT

private:
    // Opens the window with these registers on the chip, in the offset coding unless asked;
    // the trace starts empty afterwards.
    BasicAFCFRM* open(const Registers& registers = {}, bool extended = true) {
        return openFromMenu("mnuAFCBasic", registers, extended);
    }

private slots:
    void init();
    void cleanup();

    void opensFromMenuAndKey_data();
    void opensFromMenuAndKey();
    void loadConfiguresOutputsOnly();
    void curve_data();
    void curve();
    void commitWrites_data();
    void commitWrites();
    void commitDuringRefreshWritesNothing();
    void maxPwmCaptionWithoutDrivingChannel();
    void codingChangedWhileOpen();
    void codingChangedToOffsetWhileOpen();
    void tickReadings_data();
    void tickReadings();
    void dynamicTminFollows();
    void dynamicTminBoxWritesItsChannel_data();
    void dynamicTminBoxWritesItsChannel();
    void commitDuringTickWaitsAndWritesItsOwnOutput();
    void commitDuringTickReachesChipAndShows();
    void cancelledDynamicTminReadWritesNothing();
    void menuChosenAgainDuringLoad();
    void closingDuringSlowLoad_data();
    void closingDuringSlowLoad();
    void closingDuringSlowRead_data();
    void closingDuringSlowRead();
    void closeEndsPolling();
    void failedReadDuringLoad();
    void pwmLabelsApart_data();
    void pwmLabelsApart();
    void everyControlInsideTheWindow();
    void tabReloadReadsInOrder_data();
    void tabReloadReadsInOrder();
    void temperatureLabelsLeftOfTheirLines_data();
    void temperatureLabelsLeftOfTheirLines();
    void sliderToolTips_data();
    void sliderToolTips();
};

void TstBasicAfc::init() {
    startBench(ChipModel::XFC5243);
}

void TstBasicAfc::cleanup() {
    m_bench.reset();
    // The extra resolution a test gave the readings is the program's, not the bench's.
    modelstate::setExtraRes(0, 0, 0);
}

void TstBasicAfc::opensFromMenuAndKey_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("key");
    QTest::newRow("XFC5231 menu") << int(ChipModel::XFC5231) << false;
    QTest::newRow("XFC5232 menu") << int(ChipModel::XFC5232) << false;
    QTest::newRow("XFC5243 menu") << int(ChipModel::XFC5243) << false;
    QTest::newRow("XFC5243 key") << int(ChipModel::XFC5243) << true;
}

void TstBasicAfc::opensFromMenuAndKey() {
    QFETCH(int, model);
    QFETCH(bool, key);
    m_bench->setModel(static_cast<ChipModel>(model));
    m_window = key ? qobject_cast<BasicAFCFRM*>(m_bench->openByKey("AFC", BasicAFCFRM::Name))
                   : m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
    QVERIFY(m_window);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().title, "Basic AFC setup");
    QCOMPARE(
        m_bench->messages().boxes().first().text,
        "The XFC52XX will now be configured in a way that will\rhelp you easily understand basic Automatic "
        "Fan Control.");
    QVERIFY(Startup().BasicAFCActive);
    QCOMPARE(m_window->windowTitle(), "Basic AFC ");
    QCOMPARE(m_window->size(), QSize(538, 450));
    QVERIFY(subWindow() && subWindow()->isVisible());
    QCOMPARE(subWindow()->pos(), QPoint(3, 22)); // 45, 330 twips in the main window
    QVERIFY(!(subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
    // A fixed border: the frame cannot be sized.
    const QSize outer = subWindow()->size();
    subWindow()->resize(outer + QSize(100, 80));
    QCOMPARE(subWindow()->size(), outer);
    QCOMPARE(m_window->size(), QSize(538, 450));

    QTabBar* bar = m_window->controls().FanTab->tabBar();
    QCOMPARE(bar->count(), 3);
    QCOMPARE(QStringList({bar->tabText(0), bar->tabText(1), bar->tabText(2)}),
             QStringList({"PWM 1", "PWM 2", "PWM 3"}));
    QCOMPARE(m_window->controls().FanTab->Tab(), 0);
    QVERIFY(m_window->timer()->isActive());
    QCOMPARE(m_window->timer()->interval(), 200);
    // Every slider and frame takes the window's own colour.
    const auto sliders = m_window->findChildren<GSlider*>();
    QCOMPARE(sliders.size(), 27);
    for (GSlider* s : sliders)
        QCOMPARE(s->backColor(), m_window->palette().color(QPalette::Window));
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentText(),
             "Remote 1 Temp Controls PWM Drive (AFC Mode Only)");
    QCOMPARE(find<QCheckBox>("EnableDynamicTminCHK_2")->text(), "Enable Dynamic tmin");

    // Chosen again, it only comes to the front.
    m_bench->board().clearTrace();
    QCOMPARE(m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic"), m_window.data());
    QVERIFY(trace().isEmpty());
}

void TstBasicAfc::loadConfiguresOutputsOnly() {
    m_bench->main();
    // What the user sees of the load: the status panel while the progress runs.
    QList<QPair<int, QString>> status;
    MainWindowLink& link = MainWindow();
    const auto forward = link.setPanelText;
    link.setPanelText = [&status, forward](int panel, const QString& text) {
        if (panel == 2)
            status << qMakePair(ProgressDisplay().value(), text);
        forward(panel, text);
    };
    m_bench->board().setReg(0x5C, 0x1D);
    m_bench->board().setReg(0x5D, 0x1D);
    m_bench->board().setReg(0x5E, 0x1D);
    m_bench->board().setReg(0x68, 0x50);
    m_window = m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
    link.setPanelText = forward;
    QVERIFY(m_window);

    // The fan behaviours change in bits 7:5 only; the local Tmin is not written.
    QCOMPARE(writes(),
             QStringList({"usb-write 2E 5C 1D ok", "usb-write 2E 5D 5D ok", "usb-write 2E 5E 3D ok"}));
    QVERIFY(!transfers(trace()).join(',').contains(" 68"));
    QCOMPARE(m_bench->board().reg(0x68), 0x50);
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentIndex(), 0);
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_1")->currentIndex(), 2);
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_2")->currentIndex(), 1);

    QCOMPARE(ProgressDisplay().max(), 11);
    QList<QPair<int, QString>> expected;
    for (int v = 0; v <= 11; ++v)
        expected << qMakePair(v, v < 11 ? QStringLiteral("Please wait...") : QString());
    QCOMPARE(status, expected);
    QCOMPARE(m_bench->main().panelText(2), "");

    // The local curve of tab "PWM 3" is laid out from its unread slider, 100 units: Tmin 36C.
    QCOMPARE(label("TMinLBL_0")->caption(), "Tmin (36C)");
    QVERIFY(near(line("TminLine_0")->x1(), m_window->XCord(100)));
    QCOMPARE(label("TempRangeLow1LBL_2")->caption(), "-64C, 0%PWM");
    QCOMPARE(label("TempRangeHighLBL_2")->caption(), "191C, 100%PWM");
    QVERIFY(near(line("HeatingLine_0")->x2(), m_window->XCord(100)));
    // Tab "PWM 2" is not laid out yet.
    QCOMPARE(label("TempRangeLow1LBL_1")->caption(), "0C, 0%PWM");
    QCOMPARE(label("TempRangeHigh1LBL_1")->caption(), "MaxC, 0%PWM");
}

void TstBasicAfc::curve_data() {
    QTest::addColumn<int>("therm");
    QTest::addColumn<int>("hysteresis");
    QTest::addColumn<QString>("segment");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<QString>("trangeHyst");
    // Tmin 36C (100), Trange 10C (slope 16), Min PWM 100, Max PWM 200: the ramp ends at 106.
    QTest::newRow("ramp end: heating ramp")
        << 0x96 << 0x40 << "HeatingLine_13" << 3401.06 << 1302.06 << "Trange: 10C, Thyst: 4C";
    QTest::newRow("ramp end: cooling ramp")
        << 0x96 << 0x40 << "HeatingLine_19" << 3318.00 << 2155.06 << "Trange: 10C, Thyst: 4C";
    QTest::newRow("ramp end: no rise at its end")
        << 0x96 << 0x40 << "HeatingLine_14" << 3401.06 << 1302.06 << "Trange: 10C, Thyst: 4C";
    QTest::newRow("THERM at the ramp's end")
        << 0x6A << 0x40 << "HeatingLine_13" << 3401.06 << 1302.06 << "Trange: 10C, Thyst: 4C";
    QTest::newRow("THERM one below") << 0x69 << 0x40 << "HeatingLine_13" << 3380.29 << 1557.35
                                     << "Trange: 10C, Thyst: 4C";
    QTest::newRow("THERM: heating ramp")
        << 0x68 << 0x20 << "HeatingLine_13" << 3359.53 << 1761.59 << "Trange: 10C, Thyst: 2C";
    QTest::newRow("THERM: rise to Max PWM")
        << 0x68 << 0x20 << "HeatingLine_14" << 3359.53 << 1302.06 << "Trange: 10C, Thyst: 2C";
    QTest::newRow("THERM: cooling ends Thyst earlier")
        << 0x68 << 0x20 << "HeatingLine_19" << 3318.00 << 2155.06 << "Trange: 10C, Thyst: 2C";
}

void TstBasicAfc::curve() {
    QFETCH(int, therm);
    QFETCH(int, hysteresis);
    QFETCH(QString, segment);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(QString, trangeHyst);
    open({{0x38, 0xC8}, {0x64, 0x64}, {0x67, 0x64}, {0x5F, 0x70}, {0x6D, hysteresis}, {0x6A, therm}});
    TwipsLine* s = line(segment);
    QVERIFY2(near(s->x2(), x2) && near(s->y2(), y2),
             qPrintable(QString("%1, %2").arg(s->x2(), 0, 'f', 2).arg(s->y2(), 0, 'f', 2)));
    QCOMPARE(label("TMinLBL_1")->caption(), "Tmin (36C)");
    QCOMPARE(label("TrangeHystLBL_1")->caption(), trangeHyst);
    QCOMPARE(label("PWMMaxLBL_0")->caption(), "Max PWM:78% 0xC8");
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "Max PWM:78% 0xC8");
    QCOMPARE(label("PWMMinLBL_0")->caption(), "Min PWM:39% 0x64");
    QCOMPARE(label("TempRangeLowLBL_0")->caption(), "-64C, 100%PWM");
    QCOMPARE(label("TempRangeHigh1LBL_0")->caption(), "191C, 0%PWM");

    // Heating from the bottom left corner, cooling 15 twips higher, each segment from the last.
    const auto seg = [&](int k) { return line(QString("HeatingLine_%1").arg(11 + k)); };
    QVERIFY(near(seg(0)->x1(), 1200) && near(seg(0)->y1(), 3855));
    QVERIFY(near(seg(5)->x1(), 1200) && near(seg(5)->y1(), 3840));
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        QVERIFY2(near(seg(k)->x1(), seg(k - 1)->x2()) && near(seg(k)->y1(), seg(k - 1)->y2()),
                 qPrintable(QString::number(k)));
    }
    QVERIFY(near(seg(4)->x2(), 6495) && near(seg(4)->y2(), 1302.06));
    QVERIFY(near(seg(10)->y2(), 1287.06));
}

void TstBasicAfc::commitWrites_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("tab");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("transfers");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("position");

    for (const bool extended : {true, false}) {
        const char* coding = extended ? "offset" : "sign and magnitude";
        QTest::addRow("%s: Tmin", coding)
            << extended << 0 << Registers{} << "TMINSlider_1" << 104.0
            << QStringList{extended ? "usb-write 2E 67 68 ok" : "usb-write 2E 67 97 ok"} << "TMinLBL_1"
            << (extended ? "Tmin (40C)" : "Tmin (-23C)") << "TminLine_1" << 3359.53;
        QTest::addRow("%s: Trange keeps the frequency bits", coding)
            << extended << 0 << Registers{{0x5F, 0x75}} << "TRangeSlider_1" << 5.0
            << QStringList{"usb-read 2E 5F 75 ok", "usb-write 2E 5F 55 ok"} << "TrangeHystLBL_1"
            << "Trange: 6.67C, Thyst: 0C"
            << "" << 0.0;
        QTest::addRow("%s: hysteresis of remote 1", coding)
            << extended << 0 << Registers{{0x6D, 0x4A}} << "THYSTSlider_1" << 9.0
            << QStringList{"usb-read 2E 6D 4A ok", "usb-write 2E 6D 9A ok"} << "TrangeHystLBL_1"
            << "Trange: 2C, Thyst: 9C"
            << "" << 0.0;
        QTest::addRow("%s: hysteresis of local", coding)
            << extended << 2 << Registers{{0x6D, 0x4A}} << "THYSTSlider_0" << 9.0
            << QStringList{"usb-read 2E 6D 4A ok", "usb-write 2E 6D 49 ok"} << "TrangeHystLBL_0"
            << "Trange: 2C, Thyst: 9C"
            << "" << 0.0;
        QTest::addRow("%s: hysteresis of remote 2", coding)
            << extended << 1 << Registers{{0x6D, 0x4A}} << "THYSTSlider_2" << 9.0
            << QStringList{"usb-write 2E 6E 90 ok"} << "TrangeHystLBL_2"
            << "Trange: 2C, Thyst: 9C"
            << "" << 0.0;
        QTest::addRow("%s: Max PWM of PWM 2", coding)
            << extended << 1 << Registers{} << "MaxPWMSlider_1" << 230.0
            << QStringList{"usb-write 2E 39 E6 ok"} << "PWMMaxLBL_1"
            << "Max PWM:90% 0xE6"
            << "MaxPWMLine_1" << 919.12;
        QTest::addRow("%s: Min PWM of PWM 3", coding)
            << extended << 2 << Registers{} << "MinPWMSlider_2" << 51.0
            << QStringList{"usb-write 2E 66 33 ok"} << "PWMMinLBL_2"
            << "Min PWM:20% 0x33"
            << "MinPWMLine_2" << 3204.0;
        QTest::addRow("%s: THERM at the top", coding)
            << extended << 0 << Registers{} << "TTHERMSlider_1" << (extended ? 255.0 : 254.0)
            << QStringList{extended ? "usb-write 2E 6A FF ok" : "usb-write 2E 6A 7F ok"} << "TThermLBL_1"
            << (extended ? "Ttherm (191C)" : "Ttherm (127C)") << "TTHERMLine_1"
            << (extended ? 6495.0 : 6474.24);
        QTest::addRow("%s: operating point at the bottom", coding)
            << extended << 1 << Registers{} << "OpPointSlider_2" << 1.0
            << QStringList{extended ? "usb-write 2E 35 01 ok" : "usb-write 2E 35 FE ok"} << "OpPointLBL_2"
            << (extended ? "Operating Point (-63C)" : "Operating Point (-126C)") << "OpPointLine_2"
            << 1220.76;
        QTest::addRow("%s: high limit of local", coding)
            << extended << 2 << Registers{} << "MaxTempLimitSlider_0" << 150.0
            << QStringList{extended ? "usb-write 2E 51 96 ok" : "usb-write 2E 51 17 ok"}
            << "MaxTempLimitLBL_0" << (extended ? "Max Temp (86C)" : "Max Temp (23C)") << "MaxTempLimitLine_0"
            << 4314.71;
        QTest::addRow("%s: low limit of remote 1", coding)
            << extended << 0 << Registers{} << "MinTempLimitSlider_1" << 60.0
            << QStringList{extended ? "usb-write 2E 4E 3C ok" : "usb-write 2E 4E C3 ok"}
            << "MinTempLimitLBL_1" << (extended ? "Min Temp (-4C)" : "Min Temp (-67C)")
            << "MinTempLimitLine_1" << 2445.88;
    }
}

void TstBasicAfc::commitWrites() {
    QFETCH(bool, extended);
    QFETCH(int, tab);
    QFETCH(Registers, registers);
    QFETCH(QString, slider);
    QFETCH(double, value);
    QFETCH(QStringList, transfers);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, line);
    QFETCH(double, position);
    QVERIFY(open(registers, extended));
    for (const char* name : {"TMINSlider_1", "TTHERMSlider_2", "OpPointSlider_0", "MinTempLimitSlider_1",
                             "MaxTempLimitSlider_0"})
        QCOMPARE(this->slider(name)->maximum(), extended ? 255.0 : 254.0);
    if (tab != 0)
        chooseTab(tab);
    m_bench->board().clearTrace();
    commit(this->slider(slider), value);
    QCOMPARE(this->slider(slider)->value(), value);
    QCOMPARE(trace(), transfers);
    QCOMPARE(this->label(label)->caption(), caption);
    if (!line.isEmpty()) {
        TwipsLine* l = this->line(line);
        const bool vertical = line.contains("Temp") || line.contains("OpPoint") ||
                              line.contains("TminLine") || line.contains("THERM");
        const float a = vertical ? l->x1() : l->y1();
        const float b = vertical ? l->x2() : l->y2();
        QVERIFY2(near(a, position) && near(b, position), qPrintable(QString::number(a, 'f', 2)));
    }
}

void TstBasicAfc::commitDuringRefreshWritesNothing() {
    QVERIFY(open({{0x69, 0x64}}));
    GSlider* tmin = slider("TMINSlider_2");
    bool committed = false;
    // The user's commit arrives while the window lines its controls up after reading tab "PWM 2".
    QObject context;
    connect(m_window->afcFrame(1), &fancontrol::TwipsCanvas::itemChanged, &context, [&] {
        if (committed || !m_window->Refreshing())
            return;
        committed = true;
        emit tmin->commit(112);
    });
    chooseTab(1);
    QVERIFY(committed);
    QVERIFY(writes().isEmpty());
    QCOMPARE(m_bench->board().reg(0x69), 0x64);
    // Outside the refresh the same commit writes.
    emit tmin->commit(tmin->value());
    QCOMPARE(writes(), QStringList{"usb-write 2E 69 64 ok"});
}

void TstBasicAfc::maxPwmCaptionWithoutDrivingChannel() {
    QVERIFY(open({{0x38, 0xC8}}));
    // Another program set PWM 1 to full speed: read again with the tab.
    m_bench->board().setReg(0x5C, 0x60);
    chooseTab(1);
    chooseTab(0);
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentText(), "PWM Drive goes to full speed.");
    const QLineF before(line("HeatingLine_13")->x1(), line("HeatingLine_13")->y1(),
                        line("HeatingLine_13")->x2(), line("HeatingLine_13")->y2());
    m_bench->board().clearTrace();
    commit(slider("MaxPWMSlider_0"), 230);
    QCOMPARE(slider("MaxPWMSlider_0")->caption(), "Max PWM:90% 0xE6");
    QCOMPARE(label("PWMMaxLBL_0")->caption(), "Max PWM:90% 0xE6");
    QVERIFY(near(line("MaxPWMLine_0")->y1(), 919.12));
    // No channel drives the output: no curve is laid out, and the value still reaches the chip.
    QCOMPARE(QLineF(line("HeatingLine_13")->x1(), line("HeatingLine_13")->y1(), line("HeatingLine_13")->x2(),
                    line("HeatingLine_13")->y2()),
             before);
    QCOMPARE(writes(), QStringList{"usb-write 2E 38 E6 ok"});
}

void TstBasicAfc::codingChangedWhileOpen() {
    QVERIFY(open());
    // Another window reads the chip's coding after it was switched to sign and magnitude.
    m_bench->board().setReg(0x7C, 0x01);
    IntTemp().ReadUpdateTempRange();
    m_bench->board().clearTrace();
    commit(slider("TTHERMSlider_1"), 255);
    // The top stands for 128 degrees, which the coding cannot hold: 127 is written.
    QCOMPARE(label("TThermLBL_1")->caption(), "Ttherm (128C)");
    QCOMPARE(writes(), QStringList{"usb-write 2E 6A 7F ok"});
    // The graph's corners name the coding's range.
    QCOMPARE(label("TempRangeLow1LBL_0")->caption(), "-127C, 0%PWM");
    QCOMPARE(label("TempRangeLowLBL_0")->caption(), "-127C, 100%PWM");
    QCOMPARE(label("TempRangeHigh1LBL_0")->caption(), "127C, 0%PWM");
    QCOMPARE(label("TempRangeHighLBL_0")->caption(), "127C, 100%PWM");
}

void TstBasicAfc::codingChangedToOffsetWhileOpen() {
    // Opened in sign-and-magnitude coding: the sliders top at 254.
    QVERIFY(open({{0x69, 0xFF}}, false));
    m_window->timer()->stop();
    QCOMPARE(slider("TMINSlider_2")->maximum(), 254.0);
    // Another window reads the coding after it was switched to offset: 0xFF is 191C.
    m_bench->board().setReg(0x7C, 0x00);
    IntTemp().ReadUpdateTempRange();
    chooseTab(1); // remote 2
    QCOMPARE(slider("TMINSlider_2")->maximum(), 255.0);
    QCOMPARE(slider("TMINSlider_2")->value(), 255.0);
    QCOMPARE(label("TMinLBL_2")->caption(), "Tmin (191C)");
    // One step down and back to the top: 190C, then 191C.
    m_bench->board().clearTrace();
    QTest::keyClick(slider("TMINSlider_2"), Qt::Key_Left);
    commit(slider("TMINSlider_2"), 255);
    QCOMPARE(writes(), QStringList({"usb-write 2E 69 FE ok", "usb-write 2E 69 FF ok"}));
    QCOMPARE(label("TMinLBL_2")->caption(), "Tmin (191C)");
}

void TstBasicAfc::tickReadings_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("tab");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("tempLabel");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<double>("tempX");
    QTest::addColumn<QString>("dutyLabel");
    QTest::addColumn<QString>("dutyText");
    QTest::addColumn<double>("dutyY");
    QTest::addColumn<double>("localQuarters");
    QTest::newRow("PWM 3, local") << true << 2 << Registers{{0x26, 0x59}, {0x32, 0x80}}
                                  << QStringList{"usb-read 2E 26 59 ok", "usb-read 2E 32 80 ok"} << "0"
                                  << "IntTemp:  25C" << 3048.06 << "2"
                                  << "PWM 3 Duty Cycle: 50%" << 2221.12 << 0.0;
    QTest::newRow("PWM 1, coldest and full")
        << false << 0 << Registers{{0x25, 0xFF}, {0x30, 0xFF}}
        << QStringList{"usb-read 2E 25 FF ok", "usb-read 2E 30 FF ok"} << "1"
        << "ExtTemp1: -127C" << 1200.0 << "0"
        << "PWM 1 Duty Cycle: 100%" << 600.0 << 0.0;
    QTest::newRow("PWM 2, coldest offset")
        << true << 1 << Registers{{0x27, 0x00}, {0x31, 0x01}}
        << QStringList{"usb-read 2E 27 00 ok", "usb-read 2E 31 01 ok"} << "2"
        << "ExtTemp2: -64C" << 1200.0 << "1"
        << "PWM 2 Duty Cycle: 0%" << 3842.24 << 0.0;
    // Halves go to the even neighbour.
    QTest::newRow("PWM 3, local 24.5C") << true << 2 << Registers{{0x26, 88}, {0x32, 0x80}}
                                        << QStringList{"usb-read 2E 26 58 ok", "usb-read 2E 32 80 ok"} << "0"
                                        << "IntTemp:  24C" << 3027.29 << "2"
                                        << "PWM 3 Duty Cycle: 50%" << 2221.12 << 0.5;
    QTest::newRow("PWM 3, local 25.5C") << true << 2 << Registers{{0x26, 89}, {0x32, 0x80}}
                                        << QStringList{"usb-read 2E 26 59 ok", "usb-read 2E 32 80 ok"} << "0"
                                        << "IntTemp:  26C" << 3068.82 << "2"
                                        << "PWM 3 Duty Cycle: 50%" << 2221.12 << 0.5;
}

void TstBasicAfc::tickReadings() {
    QFETCH(bool, extended);
    QFETCH(int, tab);
    QFETCH(Registers, registers);
    QFETCH(QStringList, reads);
    QFETCH(QString, tempLabel);
    QFETCH(QString, tempText);
    QFETCH(double, tempX);
    QFETCH(QString, dutyLabel);
    QFETCH(QString, dutyText);
    QFETCH(double, dutyY);
    QFETCH(double, localQuarters);
    QVERIFY(open(registers, extended));
    modelstate::setExtraRes(0, localQuarters, 0);
    if (tab != 0)
        chooseTab(tab);
    m_bench->board().clearTrace();
    QTRY_VERIFY(trace().size() >= 2);
    // Each tick reads the visible tab's temperature and duty, and nothing else.
    const QStringList seen = trace();
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i], reads[i % 2]);
    QTRY_COMPARE(label("CurrentTempLBL_" + tempLabel)->caption(), tempText);
    TwipsLine* temp = line("CurrentTempLine_" + tempLabel);
    QVERIFY2(near(temp->x1(), tempX) && near(temp->x2(), tempX), qPrintable(QString::number(temp->x1())));
    QVERIFY(near(label("CurrentTempLBL_" + tempLabel)->left(), tempX - 500));
    QCOMPARE(label("CurrentPWMLBL_" + dutyLabel)->caption(), dutyText);
    TwipsLine* duty = line("CurrentPWMLine_" + dutyLabel);
    QVERIFY2(near(duty->y1(), dutyY) && near(duty->y2(), dutyY), qPrintable(QString::number(duty->y1())));
    QVERIFY(near(label("CurrentPWMLBL_" + dutyLabel)->top(), dutyY));
}

void TstBasicAfc::dynamicTminFollows() {
    QVERIFY(open({{0x69, 0x64}}));
    chooseTab(1);
    m_bench->board().clearTrace();
    QTest::mouseClick(find<QCheckBox>("EnableDynamicTminCHK_1"), Qt::LeftButton);
    QCOMPARE(trace(), QStringList({"usb-read 2E 36 00 ok", "usb-write 2E 36 80 ok"}));
    // The chip's dynamic Tmin control moved remote 2's Tmin to 48C.
    m_bench->board().setReg(0x69, 0x70);
    m_bench->board().clearTrace();
    QTRY_VERIFY(trace().size() >= 3);
    QCOMPARE(trace().mid(0, 3),
             QStringList({"usb-read 2E 27 00 ok", "usb-read 2E 31 00 ok", "usb-read 2E 69 70 ok"}));
    QVERIFY(near(line("TminLine_2")->x1(), 3525.65));
    QCOMPARE(slider("TMINSlider_2")->value(), 112.0);
    QCOMPARE(label("TMinLBL_2")->caption(), "Tmin (48C)");
    QVERIFY(writes().isEmpty());
    QCOMPARE(m_bench->board().reg(0x69), 0x70);
}

void TstBasicAfc::dynamicTminBoxWritesItsChannel_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("on");
    QTest::newRow("PWM 1, remote 1") << 0 << 0x20 << "usb-write 2E 36 20 ok";
    QTest::newRow("PWM 2, remote 2") << 1 << 0x80 << "usb-write 2E 36 80 ok";
    QTest::newRow("PWM 3, local") << 2 << 0x40 << "usb-write 2E 36 40 ok";
}

void TstBasicAfc::dynamicTminBoxWritesItsChannel() {
    QFETCH(int, tab);
    QFETCH(int, bit);
    QFETCH(QString, on);
    QVERIFY(open());
    QCheckBox* box = find<QCheckBox>(QString("EnableDynamicTminCHK_%1").arg(tab));
    // Another program switched the channel's dynamic Tmin on: reading the tab ticks the box, and
    // the box's click writes the setting back.
    m_bench->board().setReg(0x36, static_cast<uint8_t>(bit));
    if (tab == 0)
        chooseTab(1);
    chooseTab(tab);
    QVERIFY(box->isChecked());
    QCOMPARE(writes(), QStringList{on});
    // The user's click clears only that channel's bit.
    m_bench->board().setReg(0x36, static_cast<uint8_t>(bit | 0x0F));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(writes(), QStringList({on, "usb-write 2E 36 0F ok"}));
}

void TstBasicAfc::commitDuringTickWaitsAndWritesItsOwnOutput() {
    QVERIFY(open({{0x38, 0xC8}}));
    m_bench->useSMBus(); // every transfer waits 20 ms
    m_bench->board().clearTrace();
    // While a tick waits on the bus, the user commits PWM 1's Max PWM and turns to tab "PWM 2".
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, m_window, [&] {
        if (!m_window->busy())
            return;
        watch.stop();
        QTest::keyClick(slider("MaxPWMSlider_0"), Qt::Key_Right);
        chooseTab(1);
    });
    watch.start();
    QTRY_VERIFY(only(trace(), "smbus-write").size() == 1);
    QTRY_VERIFY(transfers(trace()).contains("smbus-read 2E 6E"));
    // The commit waited for the tick, then wrote PWM 1's register; the tab was read after it.
    const QStringList seen = transfers(trace());
    QCOMPARE(seen.mid(0, 2), QStringList({"smbus-read 2E 25", "smbus-read 2E 30"}));
    QCOMPARE(only(trace(), "smbus-write"), QStringList{"smbus-write 2E 38 C9 ok"});
    QVERIFY(seen.indexOf("smbus-write 2E 38") < seen.indexOf("smbus-read 2E 39"));
    QCOMPARE(m_window->controls().FanTab->Tab(), 1);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Remote 1 runs dynamic Tmin: a tick reads its Tmin into the slider. The user's commit made while
// the tick waits on the slow SMBus is written after the tick, and the slider shows it, not the
// Tmin the tick read meanwhile.
void TstBasicAfc::commitDuringTickReachesChipAndShows() {
    QVERIFY(open({{0x36, 0x20}, {0x67, 0x64}}));
    QVERIFY(box("EnableDynamicTminCHK_0")->isChecked());
    m_bench->useSMBus();
    m_bench->board().clearTrace();
    GSlider* tmin = slider("TMINSlider_1");
    const auto change = duringWait([this](BasicAFCFRM*) { return !trace().isEmpty(); },
                                   [tmin](BasicAFCFRM*) { commit(tmin, 110); });
    QTRY_COMPARE(m_bench->board().reg(0x67), 0x6E);
    QVERIFY(!change->isActive());
    const QStringList seen = transfers(trace());
    // The tick read the old Tmin before the commit was written.
    QCOMPARE(seen.mid(0, 4),
             QStringList({"smbus-read 2E 25", "smbus-read 2E 30", "smbus-read 2E 67", "smbus-write 2E 67"}));
    QCOMPARE(tmin->value(), 110.0);
    QCOMPARE(label("TMinLBL_1")->caption(), "Tmin (46C)");
    QVERIFY(near(line("TminLine_1")->x1(), m_window->XCord(110)));
    // The next ticks read the new Tmin back: the slider stays.
    m_bench->board().clearTrace();
    QTRY_VERIFY(transfers(trace()).contains("smbus-read 2E 67"));
    QTRY_VERIFY(!m_window->busy());
    QCOMPARE(tmin->value(), 110.0);
    QCOMPARE(only(trace(), "smbus-write"), QStringList());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Remote 1's dynamic Tmin is on and its box ticked; reading the tab again, the read of 0x36 is
// cancelled and gives 0. The box stays ticked and its click does not switch dynamic Tmin off.
void TstBasicAfc::cancelledDynamicTminReadWritesNothing() {
    QVERIFY(open({{0x36, 0x20}}));
    m_window->timer()->stop();
    QCheckBox* dynamic = box("EnableDynamicTminCHK_0");
    QVERIFY(dynamic->isChecked());
    chooseTab(1);
    m_bench->board().clearTrace();
    cancelNextRead(0x36);
    chooseTab(0);
    QCOMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    QVERIFY(transfers(trace()).contains("usb-read 2E 36"));
    QVERIFY(dynamic->isChecked());
    QVERIFY2(writesTo(0x36).isEmpty(), qPrintable(writesTo(0x36).join('\n')));
    QCOMPARE(m_bench->board().reg(0x36), 0x20);
}

// A second click on the menu item while the window loads on the slow SMBus brings the loading
// window to the front: one window, one load.
void TstBasicAfc::menuChosenAgainDuringLoad() {
    m_bench->useSMBus();
    m_bench->board().setReg(0x7C, 0x00);
    m_bench->board().clearTrace();
    QPointer<BasicAFCFRM> second;
    bool chosen = false;
    const auto again = duringWait([this](BasicAFCFRM*) { return trace().size() >= 3; },
                                  [this, &second, &chosen](BasicAFCFRM*) {
                                      chosen = true;
                                      second = m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
                                  });
    m_window = m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
    QVERIFY(chosen);
    QVERIFY(m_window);
    QCOMPARE(second.data(), m_window.data());
    QCOMPARE(windowCount(), 1);
    // One load: the fan behaviours were written once.
    QCOMPARE(transfers(only(trace(), "smbus-write")),
             QStringList({"smbus-write 2E 5C", "smbus-write 2E 5D", "smbus-write 2E 5E"}));
    QVERIFY(subWindow()->isVisible());
    QVERIFY(m_window->timer()->isActive());
}

void TstBasicAfc::closingDuringSlowLoad_data() {
    closingDuringOpeningRows();
}

// Like every fan control window, it ends its load at the wait in which it was closed.
void TstBasicAfc::closingDuringSlowLoad() {
    QFETCH(int, transfersBefore);
    closeDuringOpening(transfersBefore, [this] { m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic"); });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!Startup().BasicAFCActive);
    // Opened again, it is a new window that loads.
    QVERIFY(open());
    QVERIFY(m_window->timer()->isActive());
}

void TstBasicAfc::closingDuringSlowRead_data() {
    QTest::addColumn<bool>("tabChoice");
    QTest::addColumn<QString>("firstRead");
    QTest::newRow("tick") << false << "smbus-read 2E 25";
    QTest::newRow("tab reload") << true << "smbus-read 2E 39";
}

void TstBasicAfc::closingDuringSlowRead() {
    QFETCH(bool, tabChoice);
    QFETCH(QString, firstRead);
    QVERIFY(open());
    m_bench->useSMBus();
    m_bench->board().clearTrace();
    QPointer<QMdiSubWindow> frame = subWindow();
    // The user closes the window while its first read waits on the bus.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, frame, [&] {
        if (!m_window || !m_window->busy())
            return;
        watch.stop();
        frame->close();
        QVERIFY(frame->isHidden());
    });
    watch.start();
    if (tabChoice)
        chooseTab(1);
    QTRY_VERIFY(!m_window);
    QVERIFY(!frame);
    QCOMPARE(transfers(trace()), QStringList{firstRead});
    QVERIFY(!Startup().BasicAFCActive);
    QCOMPARE(m_bench->main().panelText(2), "");
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Nothing reaches the chip afterwards.
    QTest::qWait(450);
    QCOMPARE(transfers(trace()), QStringList{firstRead});
}

void TstBasicAfc::closeEndsPolling() {
    QVERIFY(open());
    subWindow()->close();
    QVERIFY(!Startup().BasicAFCActive);
    QTRY_VERIFY(!m_window);
    m_bench->board().clearTrace();
    QTest::qWait(450);
    QVERIFY(trace().isEmpty());
    // Opened again, it loads again: the fan behaviours are written once more.
    m_window = m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
    QVERIFY(m_window && m_window->timer()->isActive());
    QCOMPARE(writes(),
             QStringList({"usb-write 2E 5C 00 ok", "usb-write 2E 5D 40 ok", "usb-write 2E 5E 20 ok"}));
}

void TstBasicAfc::failedReadDuringLoad() {
    m_bench->board().setReg(0x67, 0x68);
    m_bench->board().faults().parse("usb-read@2E:67#1");
    m_bench->messages().answer(winui::MsgResult::OK);     // the setup box
    m_bench->messages().answer(winui::MsgResult::Cancel); // the adapter's error box: go on
    m_window = m_bench->openByMenu<BasicAFCFRM>("mnuAFCBasic");
    QVERIFY(m_window);
    QCOMPARE(m_bench->messages().texts(),
             QStringList(
                 {"The XFC52XX will now be configured in a way that will\rhelp you easily understand basic "
                  "Automatic Fan Control.",
                  "USB Vendor Request Error, close software?"}));
    QCOMPARE(m_bench->messages().ends(), 0);
    // The slider keeps what it showed (its design value, 100) instead of the cancelled read's 0;
    // nothing but the fan behaviours is written, the chip keeps its Tmin.
    QCOMPARE(slider("TMINSlider_1")->value(), 100.0);
    QCOMPARE(label("TMinLBL_1")->caption(), "Tmin (36C)");
    QCOMPARE(writes(),
             QStringList({"usb-write 2E 5C 00 ok", "usb-write 2E 5D 40 ok", "usb-write 2E 5E 20 ok"}));
    QCOMPARE(m_bench->board().reg(0x67), 0x68);
    QCOMPARE(m_bench->main().panelText(2), "");
}

void TstBasicAfc::pwmLabelsApart_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::addColumn<bool>("asLaidOut"); // both 100 twips above their lines
    QTest::newRow("apart") << 200 << 100 << true;
    QTest::newRow("both 0") << 0 << 0 << false;
    QTest::newRow("both 255") << 255 << 255 << false;
    QTest::newRow("two steps apart") << 200 << 198 << false;
    QTest::newRow("min above max") << 100 << 101 << false;
}

// Max PWM and Min PWM captions never print over one another: levels too close for two lines of
// text put the lower level's caption one line below the other's.
void TstBasicAfc::pwmLabelsApart() {
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(bool, asLaidOut);
    QVERIFY(open({{0x38, max}, {0x64, min}}));
    TwipsLabel* maxLabel = label("PWMMaxLBL_0");
    TwipsLabel* minLabel = label("PWMMinLBL_0");
    const float maxAt = line("MaxPWMLine_0")->y1() - 100;
    const float minAt = line("MinPWMLine_0")->y1() - 100;
    const int lineHeight = maxLabel->fontMetrics().height();
    QVERIFY2(std::abs(maxLabel->y() - minLabel->y()) >= lineHeight,
             qPrintable(QString("%1 %2").arg(maxLabel->y()).arg(minLabel->y())));
    if (asLaidOut) {
        QCOMPARE(maxLabel->top(), maxAt);
        QCOMPARE(minLabel->top(), minAt);
    } else if (max >= min) {
        QCOMPARE(maxLabel->top(), maxAt);
        QVERIFY(minLabel->top() > maxLabel->top());
    } else {
        QCOMPARE(minLabel->top(), minAt);
        QVERIFY(maxLabel->top() > minLabel->top());
    }
}

// Every control a user sees, on each tab, lies inside the window, and the "Fan Behavior:" caption
// ends where the list beside it begins.
void TstBasicAfc::everyControlInsideTheWindow() {
    QVERIFY(open());
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QStringList outside = controlsOutside(m_window);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    for (int t = 0; t < 3; ++t) {
        auto* caption = find<QLabel>("Label2_" + QString::number(m_window->channelOfTab(t)));
        auto* list = find<QComboBox>("FanBehaviorCOMBO_" + QString::number(t));
        QCOMPARE(caption->geometry(), QRect(8, 384, 48, 33)); // 120, 5760, 720 x 495 twips
        QVERIFY(caption->geometry().right() < list->geometry().left());
        for (const QString& word : QStringList{"Fan", "Behavior:"})
            QVERIFY(caption->fontMetrics().horizontalAdvance(word) <= caption->width());
    }
}

void TstBasicAfc::tabReloadReadsInOrder_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("pointers");
    // Max and Min PWM, the dynamic Tmin box, the fan behaviour, then the channel's high and low
    // limits, operating point, Tmin, THERM, Trange and hysteresis.
    QTest::newRow("PWM 2, remote 2") << 0 << 1 << QStringList{"39", "65", "36", "5D", "53", "52",
                                                              "35", "69", "6C", "61", "6E"};
    QTest::newRow("PWM 3, local") << 0 << 2 << QStringList{"3A", "66", "36", "5E", "51", "50",
                                                           "34", "68", "6B", "60", "6D"};
    QTest::newRow("back to PWM 1, remote 1")
        << 2 << 0 << QStringList{"38", "64", "36", "5C", "4F", "4E", "33", "67", "6A", "5F", "6D"};
}

// Choosing a tab reads its output and channel from the chip in a fixed order, the progress rising
// by one after each read and the status showing "Please wait..." until the last.
void TstBasicAfc::tabReloadReadsInOrder() {
    QFETCH(int, from);
    QFETCH(int, tab);
    QFETCH(QStringList, pointers);
    QVERIFY(open());
    m_window->timer()->stop();
    if (from != 0)
        chooseTab(from);
    m_bench->board().clearTrace();
    // At each change of the status panel: the progress value and the transfers done so far.
    QStringList status;
    MainWindowLink& link = MainWindow();
    const auto forward = link.setPanelText;
    link.setPanelText = [this, &status, forward](int panel, const QString& text) {
        if (panel == 2)
            status << QStringLiteral("%1 after %2: %3")
                          .arg(ProgressDisplay().value())
                          .arg(trace().size())
                          .arg(text);
        forward(panel, text);
    };
    chooseTab(tab);
    link.setPanelText = forward;

    QStringList expectedReads;
    for (const QString& p : pointers)
        expectedReads << "usb-read 2E " + p;
    QCOMPARE(transfers(trace()), expectedReads);
    QCOMPARE(ProgressDisplay().max(), 11);
    QStringList expected{"0 after 0: Please wait..."};
    for (int v = 1; v <= 11; ++v)
        expected << QStringLiteral("%1 after %1: %2").arg(v).arg(v < 11 ? "Please wait..." : "");
    QCOMPARE(status, expected);
}

void TstBasicAfc::temperatureLabelsLeftOfTheirLines_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("caption");
    // One unit is 5295 / 255 twips from the plot area's left edge at 1200.
    QTest::newRow("Tmin, remote 1") << true << "TMINSlider_1"
                                    << "TminLine_1"
                                    << "TMinLBL_1" << 104.0 << 3359.5293 << "Tmin (40C)";
    QTest::newRow("THERM, remote 1") << true << "TTHERMSlider_1"
                                     << "TTHERMLine_1"
                                     << "TThermLBL_1" << 180.0 << 4937.6470 << "Ttherm (116C)";
    QTest::newRow("operating point at the left edge, remote 1")
        << false << "OpPointSlider_1"
        << "OpPointLine_1"
        << "OpPointLBL_1" << 0.0 << 1200.0 << "Operating Point (-127C)";
    QTest::newRow("min limit, remote 1") << true << "MinTempLimitSlider_1"
                                         << "MinTempLimitLine_1"
                                         << "MinTempLimitLBL_1" << 30.0 << 1822.9412 << "Min Temp (-34C)";
    QTest::newRow("max limit at the right edge, remote 1")
        << true << "MaxTempLimitSlider_1"
        << "MaxTempLimitLine_1"
        << "MaxTempLimitLBL_1" << 255.0 << 6495.0 << "Max Temp (191C)";
}

// A temperature slider's label stands 850 twips left of its line, wherever the line goes.
void TstBasicAfc::temperatureLabelsLeftOfTheirLines() {
    QFETCH(bool, extended);
    QFETCH(QString, slider);
    QFETCH(QString, line);
    QFETCH(QString, label);
    QFETCH(double, value);
    QFETCH(double, x);
    QFETCH(QString, caption);
    QVERIFY(open({}, extended));
    m_window->timer()->stop();
    GSlider* s = this->slider(slider);
    // From one step away, so that the value is a change.
    s->setValue(value == 0 ? 1 : value - 1);
    s->setValue(value);
    TwipsLine* l = this->line(line);
    QVERIFY2(near(l->x1(), x) && near(l->x2(), x), qPrintable(QString::number(l->x1())));
    QVERIFY2(near(this->label(label)->left(), x - 850),
             qPrintable(QString::number(this->label(label)->left())));
    QCOMPARE(this->label(label)->caption(), caption);
}

void TstBasicAfc::sliderToolTips_data() {
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("tip");
    const QList<std::tuple<int, int, QString, QString>> tabs = {
        {0, 1, "PWM1", "remote 1"}, {1, 2, "PWM2", "remote 2"}, {2, 0, "PWM3", "local"}};
    for (const auto& [t, c, output, channel] : tabs) {
        const QString T = QString::number(t);
        const QString C = QString::number(c);
        const auto row = [&](const QString& name, const QString& tip) {
            QTest::addRow("%s", qPrintable(name)) << name << tip;
        };
        row("MaxPWMSlider_" + T, "Slide this to adjust the " + output + " max duty cycle.");
        row("MinPWMSlider_" + T, "Slide this to adjust the " + output + " min duty cycle.");
        const QString temp = "Slide this to adjust the " + channel + " temp ";
        row("OpPointSlider_" + C, temp + "operating point.");
        row("TMINSlider_" + C, temp + "Tmin.");
        row("TTHERMSlider_" + C, temp + "THERM.");
        row("MinTempLimitSlider_" + C, temp + "min temp limit.");
        row("THYSTSlider_" + C, temp + "hysteresis.");
        row("TRangeSlider_" + C, temp + "Trange.");
        row("MaxTempLimitSlider_" + C, temp + "max temp limit.");
    }
}

void TstBasicAfc::sliderToolTips() {
    QFETCH(QString, slider);
    QFETCH(QString, tip);
    QVERIFY(open());
    QCOMPARE(this->slider(slider)->toolTip(), tip);
}

QTEST_MAIN(TstBasicAfc)
#include "tst_basicafc.moc"
