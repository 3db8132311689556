#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "fancontrol/afcform.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/startupstate.h"
#include "tests/fancontrol/afcbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using fancontrol::AFCForm;
using fancontrol::TwipsLabel;
using fancontrol::TwipsLine;
using fancontrol::TwipsShape;
using instruments::GSlider;

namespace {

constexpr double Twips = 0.01;

bool near(double a, double b) {
    return std::abs(a - b) < Twips;
}

} // namespace

// The tabbed fan control window on a simulated XFC5243, opened by name as a child window.
class TstAfcForm : public QObject, public AfcBench<AFCForm> {
    Q_OBJECT

private:
    // Opens the window by name with these registers on the chip; the trace starts empty before
    // the load.
    AFCForm* open(const Registers& registers = {}, bool extended = true) {
        setRegisters(registers, extended);
        m_bench->board().clearTrace();
        m_window = openByName();
        return m_window;
    }

private slots:
    void init();
    void cleanup();

    void load_data();
    void load();
    void unreadTabShowsItsDesign();
    void tickInsideLoadWritesNothing();
    void tickReadings_data();
    void tickReadings();
    void commitWrites_data();
    void commitWrites();
    void dynamicTminBoxWritesItsChannel();
    void codingChangedToOffsetWhileOpen();
    void closeStopsTimer();
    void zeroDutyReading();
    void closingDuringSlowLoad_data();
    void closingDuringSlowLoad();
    void dynamicTminFollowsVisibleTab_data();
    void dynamicTminFollowsVisibleTab();
};

void TstAfcForm::init() {
    startBench(ChipModel::XFC5243);
}

void TstAfcForm::cleanup() {
    m_bench.reset();
}

void TstAfcForm::load_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("localTmin");
    QTest::addColumn<double>("slider");
    QTest::newRow("offset coding") << true << 0x68 << 104.0;
    QTest::newRow("sign and magnitude") << false << 0x28 << 167.0;
}

void TstAfcForm::load() {
    QFETCH(bool, extended);
    QFETCH(int, localTmin);
    QFETCH(double, slider);
    QVERIFY(open({{0x5C, 0x1D}, {0x5D, 0x1D}, {0x5E, 0x1D}, {0x68, localTmin}}, extended));
    // Only the forced behaviours are written, bits 7:5 of each, in output order.
    QCOMPARE(only(trace(), "usb-write"),
             QStringList({"usb-write 2E 5C 3D ok", "usb-write 2E 5D 1D ok", "usb-write 2E 5E 5D ok"}));
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentText(),
             "Local Temp Controls PWM Drive (AFC Only)");
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_1")->currentText(),
             "Remote 1 Temp Controls PWM Drive (AFC Mode Only)");
    QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_2")->currentText(),
             "Remote 2 Temp Controls PWM Drive (AFC Only)");
    QCOMPARE(this->slider("TMINSlider_0")->value(), slider);
    QCOMPARE(this->slider("TMINSlider_0")->maximum(), extended ? 255.0 : 254.0);
    QVERIFY(!m_window->Refreshing());

    QCOMPARE(m_window->windowTitle(), "AFC/Dynamic Tmin Control");
    QCOMPARE(m_window->size(), QSize(537, 448));
    auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
    QVERIFY(sub && sub->isVisible());
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->timer()->isActive());
    QCOMPARE(m_window->timer()->interval(), 300);
    QTabBar* bar = m_window->controls().FanTab->tabBar();
    QCOMPARE(QStringList({bar->tabText(0), bar->tabText(1), bar->tabText(2)}),
             QStringList({"PWM 1", "PWM 2", "PWM 3"}));
    const auto sliders = m_window->findChildren<GSlider*>();
    QCOMPARE(sliders.size(), 27);
    for (GSlider* s : sliders) {
        QCOMPARE(s->backColor(), m_window->palette().color(QPalette::Window));
        QCOMPARE(s->toolTip(), "Slide this to adjust the Fan Speed");
    }
    QVERIFY(find<TwipsShape>("TRangeShape_0")->isVisible());
}

void TstAfcForm::unreadTabShowsItsDesign() {
    QVERIFY(open({{0x69, 0x80}, {0x5F, 0xF0}}));
    // Until its tab is shown, tab 3 keeps the design: Trange code 0 (2 degrees) from Tmin 100.
    QCOMPARE(slider("TMINSlider_2")->value(), 100.0);
    QCOMPARE(slider("TRangeSlider_2")->value(), 0.0);
    TwipsShape* band = find<TwipsShape>("TRangeShape_2");
    QVERIFY2(near(band->width(), 41.53), qPrintable(QString::number(band->width())));
    QVERIFY(near(band->left(), line("TminLine_2")->x1()));
    QVERIFY(near(line("TminLine_2")->x1(), 1200 + 100 * 5295.0 / 255));
    // Choosing the tab reads it from the chip.
    chooseTab(2);
    QTRY_COMPARE(slider("TMINSlider_2")->value(), 128.0);
}

void TstAfcForm::tickInsideLoadWritesNothing() {
    m_bench->useSMBus();
    // Local dynamic Tmin is on: a tick would read the local Tmin too.
    m_bench->board().setReg(0x36, 0x40);
    bool seen = false;
    int ticks = 0;
    QObject context;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, &context, [&] {
        if (seen)
            return;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* form = qobject_cast<AFCForm*>(w);
            // The load reads the first tab once the fan behaviours are written.
            if (!form || !form->busy() || only(trace(), "smbus-write").size() < 3)
                continue;
            seen = true;
            QObject::connect(form->timer(), &QTimer::timeout, &context, [&ticks] { ++ticks; });
            // Ticks fall due while the load waits on the bus.
            form->timer()->start(1);
            QVERIFY(QTest::qWaitFor([&ticks] { return ticks > 0; }, 20000));
            form->timer()->setInterval(300);
        }
    });
    probe.start();
    QVERIFY(open({{0x36, 0x40}}));
    probe.stop();
    QVERIFY(seen);
    QVERIFY(ticks > 0);
    // The ticks read and wrote nothing: the load's own transfers are all there is, its writes the
    // forced behaviours and the dynamic Tmin box it ticked.
    const QStringList loaded = transfers(trace());
    QVERIFY2(!loaded.contains("smbus-read 2E 26") && !loaded.contains("smbus-read 2E 30"),
             qPrintable(loaded.join(", ")));
    QCOMPARE(
        transfers(only(trace(), "smbus-write")),
        QStringList({"smbus-write 2E 5C", "smbus-write 2E 5D", "smbus-write 2E 5E", "smbus-write 2E 36"}));
    QCOMPARE(m_bench->board().reg(0x36), 0x40);
    QVERIFY(m_window->controls().EnableDynamicTminCHK[0]->isChecked());
    QVERIFY(!m_window->Refreshing());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstAfcForm::tickReadings_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("dutyText");
    QTest::newRow("local") << 0 << Registers{{0x26, 0x59}, {0x30, 0x80}} << "Local Temp:  25C"
                           << "PWM 1 Duty Cycle: 50%";
    QTest::newRow("remote 1 below zero") << 1 << Registers{{0x25, 0x3B}, {0x31, 0xFE}} << "Ext 1 Temp: -5C"
                                         << "PWM 2 Duty Cycle: 99%";
    QTest::newRow("remote 2") << 2 << Registers{{0x27, 0x40}, {0x32, 0xFF}} << "Ext 2 Temp:  0C"
                              << "PWM 3 Duty Cycle: 100%";
}

void TstAfcForm::tickReadings() {
    QFETCH(int, tab);
    QFETCH(Registers, registers);
    QFETCH(QString, tempText);
    QFETCH(QString, dutyText);
    // Manual mode keeps the duty registers as set.
    QVERIFY(open());
    for (int r = 0x5C; r <= 0x5E; ++r)
        m_bench->board().setReg(static_cast<uint8_t>(r), 0xE2);
    for (const auto& [reg, value] : registers)
        m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    if (tab != 0)
        chooseTab(tab);
    const QString n = QString::number(tab);
    QTRY_COMPARE(label("CurrentTempLBL_" + n)->caption(), tempText);
    QTRY_COMPARE(label("CurrentPWMLBL_" + n)->caption(), dutyText);
    const TwipsLine* temp = line("CurrentTempLine_" + n);
    QVERIFY(near(label("CurrentTempLBL_" + n)->left(), temp->x1() - 500));
    // The other tabs keep their design captions.
    const QString other = QString::number((tab + 1) % 3);
    QCOMPARE(label("CurrentTempLBL_" + other)->caption(), "Current Temp (XC)");
    QCOMPARE(label("CurrentPWMLBL_" + other)->caption(), "CurrentPWMLBL");
}

void TstAfcForm::commitWrites_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("write");
    QTest::newRow("local Tmin") << true << 0 << "TMINSlider_0" << 104.0 << "usb-write 2E 68 68 ok";
    QTest::newRow("local Tmin, sign and magnitude")
        << false << 0 << "TMINSlider_0" << 100.0 << "usb-write 2E 68 9B ok";
    QTest::newRow("THERM top, sign and magnitude clamps")
        << false << 0 << "TTHERMSlider_0" << 254.0 << "usb-write 2E 6B 7F ok";
    QTest::newRow("Max PWM of PWM 2") << true << 1 << "MaxPWMSlider_1" << 230.0 << "usb-write 2E 39 E6 ok";
    QTest::newRow("Min PWM of PWM 3") << true << 2 << "MinPWMSlider_2" << 51.0 << "usb-write 2E 66 33 ok";
}

void TstAfcForm::commitWrites() {
    QFETCH(bool, extended);
    QFETCH(int, tab);
    QFETCH(QString, slider);
    QFETCH(double, value);
    QFETCH(QString, write);
    QVERIFY(open({}, extended));
    if (tab != 0)
        chooseTab(tab);
    m_window->timer()->stop();
    QTest::qWait(50);
    m_bench->board().clearTrace();
    commit(this->slider(slider), value);
    QTRY_VERIFY(!only(trace(), "usb-write").isEmpty());
    QCOMPARE(only(trace(), "usb-write"), QStringList{write});
}

void TstAfcForm::dynamicTminBoxWritesItsChannel() {
    QVERIFY(open());
    m_window->timer()->stop();
    QTest::qWait(50);
    m_bench->board().clearTrace();
    QTest::mouseClick(find<QCheckBox>("EnableDynamicTminCHK_1"), Qt::LeftButton);
    // Remote 1's dynamic Tmin bit is written at once (read-modify-write).
    QTRY_COMPARE(only(trace(), "usb-write").size(), 1);
}

void TstAfcForm::codingChangedToOffsetWhileOpen() {
    // Opened in sign-and-magnitude coding: the sliders top at 254.
    QVERIFY(open({{0x69, 0xFF}}, false));
    m_window->timer()->stop();
    QCOMPARE(slider("TMINSlider_2")->maximum(), 254.0);
    // Another window reads the coding after it was switched to offset: 0xFF is 191C.
    m_bench->board().setReg(0x7C, 0x00);
    IntTemp().ReadUpdateTempRange();
    chooseTab(2); // remote 2
    QTRY_VERIFY(!m_window->busy());
    QCOMPARE(slider("TMINSlider_2")->maximum(), 255.0);
    QCOMPARE(slider("TMINSlider_2")->value(), 255.0);
    QCOMPARE(label("TMinLBL_2")->caption(), "Tmin (191C)");
    // One step down and back to the top: 190C, then 191C.
    m_bench->board().clearTrace();
    QTest::keyClick(slider("TMINSlider_2"), Qt::Key_Left);
    commit(slider("TMINSlider_2"), 255);
    QCOMPARE(only(trace(), "usb-write"), QStringList({"usb-write 2E 69 FE ok", "usb-write 2E 69 FF ok"}));
    QCOMPARE(label("TMinLBL_2")->caption(), "Tmin (191C)");
}

void TstAfcForm::closeStopsTimer() {
    QVERIFY(open());
    QTimer* timer = m_window->timer();
    QVERIFY(timer->isActive());
    const bool before = Startup().BasicAFCActive;
    m_window->parentWidget()->close();
    QTRY_VERIFY(!m_window);
    QCOMPARE(Startup().BasicAFCActive, before);
    m_bench->board().clearTrace();
    QTest::qWait(400);
    QVERIFY(trace().isEmpty());
}

void TstAfcForm::zeroDutyReading() {
    QVERIFY(open());
    // Manual mode keeps the duty register as set: a fan standing still.
    for (int r = 0x5C; r <= 0x5E; ++r)
        m_bench->board().setReg(static_cast<uint8_t>(r), 0xE2);
    m_bench->board().setReg(0x30, 0x00);
    QTRY_COMPARE(label("CurrentPWMLBL_0")->caption(), "PWM 1 Duty Cycle: 0%");
    // The line lies on the graph's bottom edge, the label's top with it.
    QVERIFY(near(line("CurrentPWMLine_0")->y1(), 600 + 3255));
    QVERIFY(near(line("CurrentPWMLine_0")->y2(), 600 + 3255));
    QVERIFY(near(label("CurrentPWMLBL_0")->top(), 600 + 3255));
    // The readings go on.
    m_bench->board().setReg(0x30, 0x80);
    QTRY_COMPARE(label("CurrentPWMLBL_0")->caption(), "PWM 1 Duty Cycle: 50%");
    QVERIFY(m_window->timer()->isActive());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstAfcForm::closingDuringSlowLoad_data() {
    closingDuringOpeningRows();
}

void TstAfcForm::closingDuringSlowLoad() {
    QFETCH(int, transfersBefore);
    closeDuringOpening(transfersBefore, [this] { m_bench->main().router().windows().open(AFCForm::Name); });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Opened again, it is a new window that loads.
    QVERIFY(open());
    QVERIFY(m_window->timer()->isActive());
}

void TstAfcForm::dynamicTminFollowsVisibleTab_data() {
    QTest::addColumn<int>("dynamicBits");
    QTest::addColumn<int>("visited");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("perTick");
    QTest::addColumn<int>("watched");
    QTest::addColumn<bool>("follows");
    QTest::newRow("local") << 0x40 << -1 << 0 << QStringList{"26", "30", "68"} << 0 << true;
    QTest::newRow("remote 1") << 0x20 << -1 << 1 << QStringList{"25", "31", "67"} << 1 << true;
    QTest::newRow("remote 2") << 0x80 << -1 << 2 << QStringList{"27", "32", "69"} << 2 << true;
    // Remote 1's box was ticked by its tab's read; with tab "PWM 1" in view it does not follow.
    QTest::newRow("remote 1 ticked, local in view")
        << 0x20 << 1 << 0 << QStringList{"26", "30"} << 1 << false;
}

// While the visible tab's dynamic Tmin box is ticked, each tick reads its channel's Tmin and the
// tab's Tmin slider, label, line and band follow it.
void TstAfcForm::dynamicTminFollowsVisibleTab() {
    QFETCH(int, dynamicBits);
    QFETCH(int, visited);
    QFETCH(int, tab);
    QFETCH(QStringList, perTick);
    QFETCH(int, watched);
    QFETCH(bool, follows);
    QVERIFY(open({{0x36, dynamicBits}, {0x67, 0x64}, {0x68, 0x64}, {0x69, 0x64}}));
    if (visited >= 0)
        chooseTab(visited);
    if (tab != 0 || visited >= 0)
        chooseTab(tab);
    const QString n = QString::number(watched);
    QVERIFY(find<QCheckBox>("EnableDynamicTminCHK_" + n)->isChecked());
    QCOMPARE(slider("TMINSlider_" + n)->value(), 100.0);
    // The chip's dynamic Tmin control moved every Tmin to 48C.
    for (int reg : {0x67, 0x68, 0x69})
        m_bench->board().setReg(static_cast<uint8_t>(reg), 0x70);
    m_bench->board().clearTrace();
    QTRY_VERIFY(trace().size() >= 2 * perTick.size());
    QCOMPARE(transfers(trace()).mid(0, 2 * perTick.size()), reads(perTick + perTick));
    const double u = follows ? 112 : 100;
    QCOMPARE(slider("TMINSlider_" + n)->value(), u);
    QCOMPARE(label("TMinLBL_" + n)->caption(), follows ? "Tmin (48C)" : "Tmin (36C)");
    QVERIFY(near(line("TminLine_" + n)->x1(), m_window->XCord(static_cast<float>(u))));
    QVERIFY(near(find<TwipsShape>("TRangeShape_" + n)->left(), m_window->XCord(static_cast<float>(u))));
    QVERIFY(writes().isEmpty());
}

QTEST_MAIN(TstAfcForm)
#include "tst_afcform.moc"
