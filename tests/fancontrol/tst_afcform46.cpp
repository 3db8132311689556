/*
 * Checks a fan control window and the arithmetic behind its curve. The ramp, layout and range text
 * functions are called directly and compared with worked numbers. The window tests go through
 * AfcBench: they put register values on a simulated chip, open the window, move sliders or let its
 * timer tick, then compare captions, line ends in twips and the recorded bus trace. Ticks add
 * their own reads to that trace, so several tests stop the timer before acting on a control. Curve
 * lines are found by one running number, 13 to a tab, in the same order as the segments the layout
 * fills.
 */
#include "app/deviceobjects.h"
#include "fancontrol/afcform46.h"
#include "fancontrol/common/afccurve46.h"
#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afcramp46.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/startupstate.h"
#include "tests/fancontrol/afcbench.h"
#include "tests/fancontrol/insidewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <cmath>

using fancontrol::AFCForm46;
using fancontrol::CurveInputs46;
using fancontrol::GraphGeometry;
using fancontrol::Segment46;
using fancontrol::TransferCurve46;
using fancontrol::TwipsLabel;
using fancontrol::TwipsLine;
using instruments::GSlider;

namespace {

// Expected ends are written to one decimal, so a tenth of a twip absorbs their rounding and the
// float arithmetic. A neighbouring slider value still fails, being about 20.8 twips away across
// and 12.8 up or down.
constexpr double Twips = 0.1;
using Ends = QList<QPointF>; // segment ends in twips; a NaN point: the segment is hidden

// A NaN on either side makes this false, so callers must sort out hidden segments with std::isnan
// before they compare positions.
bool near(double a, double b) {
    return std::abs(a - b) <= Twips;
}

QPointF hidden() {
    return {qQNaN(), qQNaN()};
}

// The window's design geometry.
const GraphGeometry Design(1200, 600, 5295, 3255);

} // namespace

// The second family's basic fan control window on a simulated XFC5245, and its arithmetic.
class TstAfcForm46 : public QObject, public AfcBench<AFCForm46> {
    Q_OBJECT

private:
    // Opens the window with these registers on the chip, in the offset coding unless asked;
    // the trace starts empty afterwards.
    AFCForm46* open(const Registers& registers = {}, bool extended = true) {
        // A test that wants to see the transfers of the load itself cannot use this helper,
        // because the trace is emptied. Such tests set the registers and call openByMenu
        // themselves.
        return openFromMenu("mnuAFCBasic", registers, extended);
    }
    // Compares a run of one tab's curve lines, starting at segment first, with the expected ends.
    // A failed check returns from this helper only: the test is marked as failed, but the caller's
    // next statements still run.
    void compareEnds(int tab, int first, const Ends& ends) {
        for (int i = 0; i < ends.size(); ++i) {
            // Each tab owns 13 lines, numbered on from the tab before: segment 2 of the second tab
            // is 13 * 1 + 2 = 15.
            const int n = 13 * tab + first + i;
            TwipsLine* l = m_window->HeatingLine(n);
            const QPointF e = ends[i];
            const QString where = QString("HeatingLine_%1 at %2, %3").arg(n).arg(l->x2()).arg(l->y2());
            // Only visibility is compared for a hidden segment, since the layout may leave old
            // coordinates in it.
            if (std::isnan(e.x())) {
                QVERIFY2(!l->isVisible(), qPrintable(where));
                continue;
            }
            QVERIFY2(l->isVisible(), qPrintable(where));
            QVERIFY2(near(l->x2(), e.x()) && near(l->y2(), e.y()), qPrintable(where));
        }
    }

private slots:
    // Qt Test runs init() and cleanup() around every test function and again around every data
    // row, so each row starts on a freshly started bench.
    void init();
    void cleanup();

    void ramp_data();
    void ramp();
    void curveLayout_data();
    void curveLayout();
    void hiddenCoolingSegmentsRise();
    void rangeTexts();

    void opens_data();
    void opens();
    void loadsTab_data();
    void loadsTab();
    void tabChoiceAndBox();
    void tickReadings();
    void commits_data();
    void commits();
    void commitWritesItsOwnOutput();
    void fullMinPwm_data();
    void fullMinPwm();
    void tickDuringLoadWritesNothing();
    void closingDuringTick();
    void pwmLabelsApart_data();
    void pwmLabelsApart();
    void everyControlInsideTheWindow();
};

void TstAfcForm46::init() {
    startBench(ChipModel::XFC5245);
}

void TstAfcForm46::cleanup() {
    // Resetting the pointer here ends the row's bench before the next init() starts another one.
    m_bench.reset();
}

// The slope is duty steps per degree from Min PWM to 255. Code 8 stands for 13.33C, so Min PWM 100
// gives 155 / 13.33 = 11.6279; code 1 stands for 2.5C, so Min PWM 5 gives 250 / 2.5 = 100.
void TstAfcForm46::ramp_data() {
    QTest::addColumn<int>("minPwm");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("slope");
    QTest::addColumn<QString>("call"); // "T tmin pwm" or "P tmin t"
    QTest::addColumn<int>("result");
    // 155 / 11.6279 is 13.33 degrees above Tmin, so 113.33 rounds to 113. For Max PWM 200 it is
    // 100 / 11.6279 = 8.6, and 108.6 rounds to 109.
    QTest::newRow("ramp end") << 100 << 8 << 11.6279 << "T 100 255" << 113;
    QTest::newRow("at Max PWM") << 100 << 8 << 11.6279 << "T 100 200" << 109;
    QTest::newRow("at Min PWM") << 100 << 8 << 11.6279 << "T 100 100" << 100;
    QTest::newRow("duty at 110") << 100 << 8 << 11.6279 << "P 100 110" << 216;
    // 100 + 20 * 11.6279 = 332.56 gives 333, and ten degrees below Tmin gives 100 - 116.28, so
    // -16. Neither end is limited to 0..255; the curve layout draws from such values when THERM
    // lies below Tmin.
    QTest::newRow("above full, not clamped") << 100 << 8 << 11.6279 << "P 100 120" << 333;
    QTest::newRow("below Tmin") << 100 << 8 << 11.6279 << "P 100 90" << -16;
    // (55 - 5) / 100 is half a degree, so these two rows land on 100.5 and 101.5. Both go to the
    // even neighbour, 100 and 102; rounding halves upwards would give 101 in the first.
    QTest::newRow("half to even, down") << 5 << 1 << 100.0 << "T 100 55" << 100;
    QTest::newRow("half to even, up") << 5 << 1 << 100.0 << "T 101 55" << 102;
    // With Min PWM 255 the slope is 0 and a temperature cannot be found by dividing by it. The
    // result is Tmin itself, and the duty stays 255 at any temperature above it.
    QTest::newRow("flat ramp: Tmin") << 255 << 8 << 0.0 << "T 100 200" << 100;
    QTest::newRow("flat ramp: full duty") << 255 << 8 << 0.0 << "P 100 140" << 255;
}

void TstAfcForm46::ramp() {
    QFETCH(int, minPwm);
    QFETCH(int, code);
    QFETCH(double, slope);
    QFETCH(QString, call);
    QFETCH(int, result);
    const double s = fancontrol::ramp46::slope(minPwm, code);
    QVERIFY2(std::abs(s - slope) < 1e-4, qPrintable(QString::number(s)));
    const QStringList a = call.split(' ');
    // The meaning of the numbers depends on the letter: after "T" come Tmin and a duty, after "P"
    // come Tmin and a temperature. Min PWM and the slope come from their own columns.
    const int got = a[0] == "T" ? fancontrol::ramp46::tempAtPwm(a[1].toInt(), minPwm, a[2].toInt(), s)
                                : fancontrol::ramp46::pwmAtTemp(a[1].toInt(), a[2].toInt(), minPwm, s);
    QCOMPARE(got, result);
}

// Expected points follow from the Design geometry. Across, a slider value t lies at 1200 + t *
// 5295 / 255, so 109 is at 3463.4; upwards, a duty p lies at 3855 - p * 3255 / 255, so 200 is at
// 1302.1 and 255 at 600. Cooling points are 15 twips higher to keep the two curves apart.
void TstAfcForm46::curveLayout_data() {
    QTest::addColumn<double>("tmin");
    QTest::addColumn<double>("therm");
    QTest::addColumn<double>("thyst");
    QTest::addColumn<double>("minPwm");
    QTest::addColumn<double>("maxPwm");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("rampEnd");
    QTest::addColumn<Ends>("heating"); // ends of segments 2 to 5
    QTest::addColumn<Ends>("cooling"); // ends of segments 9 to 12, raised
    // Tmin 100, Min PWM 100, Max PWM 200, Trange 13.33: the ramp ends at 109 (3463.4, 1302.1).
    QTest::newRow("ticked, THERM past the end, THERM-Thyst before it")
        << 100.0 << 110.0 << 4.0 << 100.0 << 200.0 << true << 109
        << Ends{{3463.4, 1302.1}, {3484.1, 1302.1}, {3484.1, 600}, {6495, 600}}
        << Ends{{3401.1, 1670.0}, {3401.1, 1670.0}, {3401.1, 585}, {6495, 585}};
    QTest::newRow("ticked, both past the end")
        << 100.0 << 120.0 << 4.0 << 100.0 << 200.0 << true << 109
        << Ends{{3463.4, 1302.1}, {3691.8, 1302.1}, {3691.8, 600}, {6495, 600}}
        << Ends{{3463.4, 1287.1}, {3608.7, 1287.1}, {3608.7, 585}, {6495, 585}};
    QTest::newRow("ticked, THERM at the end")
        << 100.0 << 109.0 << 0.0 << 100.0 << 200.0 << true << 109
        << Ends{{3463.4, 1302.1}, {3463.4, 1302.1}, {3463.4, 600}, {6495, 600}}
        << Ends{{3463.4, 1287.1}, {3463.4, 1287.1}, {3463.4, 585}, {6495, 585}};
    // THERM at 105 cuts the ramp short at duty 158, y 1838.2, and the curve jumps to full duty
    // from there. That takes one segment fewer, so the last one of each curve is hidden.
    QTest::newRow("ticked, THERM before the end")
        << 100.0 << 105.0 << 4.0 << 100.0 << 200.0 << true << 109
        << Ends{{3380.3, 1838.2}, {3380.3, 600}, {6495, 600}, hidden()}
        << Ends{{3297.2, 2410.4}, {3297.2, 585}, {6495, 585}, hidden()};
    // The same cut as in the row before, but with the box unticked the jump stops at Max PWM, y
    // 1302.1, instead of 600.
    QTest::newRow("unticked, THERM before the end")
        << 100.0 << 105.0 << 4.0 << 100.0 << 200.0 << false << 109
        << Ends{{3380.3, 1838.2}, {3380.3, 1302.1}, {6495, 1302.1}, hidden()}
        << Ends{{3297.2, 2410.4}, {3297.2, 1287.1}, {6495, 1287.1}, hidden()};
    // Nothing happens at THERM here, since the ramp has already reached Max PWM. Heating keeps a
    // segment 3 of no length, while cooling drops it, so heating hides one segment and cooling
    // two.
    QTest::newRow("unticked, THERM past the end")
        << 100.0 << 120.0 << 4.0 << 100.0 << 200.0 << false << 109
        << Ends{{3463.4, 1302.1}, {3463.4, 1302.1}, {6495, 1302.1}, hidden()}
        << Ends{{3463.4, 1287.1}, {6495, 1287.1}, hidden(), hidden()};
    // The duty at 90 is the unclamped -16 from the ramp arithmetic, so y is 3855 + 16 * 12.765 =
    // 4059.2, below the floor line at 3855.
    QTest::newRow("THERM below Tmin, drawn below Min PWM")
        << 100.0 << 90.0 << 0.0 << 100.0 << 200.0 << false << 109
        << Ends{{3068.8, 4059.2}, {3068.8, 1302.1}, {6495, 1302.1}, hidden()}
        << Ends{{3068.8, 4044.2}, {3068.8, 1287.1}, {6495, 1287.1}, hidden()};
    // Min PWM 255: a flat ramp at full duty from Tmin.
    QTest::newRow("flat ramp, ticked")
        << 100.0 << 150.0 << 4.0 << 255.0 << 200.0 << true << 100
        << Ends{{3276.5, 1302.1}, {4314.7, 1302.1}, {4314.7, 600}, {6495, 600}}
        << Ends{{3276.5, 1287.1}, {4231.6, 1287.1}, {4231.6, 585}, {6495, 585}};
    QTest::newRow("flat ramp at full Max PWM, unticked")
        << 100.0 << 150.0 << 4.0 << 255.0 << 255.0 << false << 100
        << Ends{{3276.5, 600}, {3276.5, 600}, {6495, 600}, hidden()}
        << Ends{{3276.5, 585}, {6495, 585}, hidden(), hidden()};
}

// Calls the layout without a window and checks both the returned ramp end and the segments.
// Numbers 0 to 5 are the heating curve and 6 to 12 the cooling curve; the first two or three of
// each are the same in every row and are derived here instead of in the table.
void TstAfcForm46::curveLayout() {
    QFETCH(double, tmin);
    QFETCH(double, therm);
    QFETCH(double, thyst);
    QFETCH(double, minPwm);
    QFETCH(double, maxPwm);
    QFETCH(bool, ticked);
    QFETCH(int, rampEnd);
    QFETCH(Ends, heating);
    QFETCH(Ends, cooling);
    CurveInputs46 in;
    in.tmin = tmin;
    in.therm = therm;
    in.thyst = thyst;
    in.minPwm = minPwm;
    in.maxPwm = maxPwm;
    in.yMin = Design.YCord(static_cast<float>(minPwm));
    in.fullOnTherm = ticked;
    // Every row uses Trange code 8, so the slope varies with Min PWM alone and becomes 0 in the
    // rows with 255.
    in.slope = fancontrol::ramp46::slope(minPwm, 8);
    in.right = Design.XCord(255);
    std::array<Segment46, TransferCurve46::Segments> s{};
    QCOMPARE(TransferCurve46::layout(Design, in, s), rampEnd);

    // Heating steps up to Min PWM at Tmin, but cooling steps there at Tmin - Thyst. With Tmin 100
    // and Thyst 4 that is 96, so the gap between the steps shows the hysteresis.
    const float x0 = Design.XCord(static_cast<float>(tmin));
    const float xh = Design.XCord(static_cast<float>(tmin - thyst));
    // The floors, the steps to Min PWM and the cooling run at Min PWM.
    QCOMPARE(s[0].x1, 1200.0f);
    // 3855 is zero duty, 600 + 3255, as y grows downwards. The cooling floor starts 15 twips
    // higher, at 3840.
    QCOMPARE(s[0].y1, 3855.0f);
    QCOMPARE(s[1].x2, x0);
    QCOMPARE(s[1].y2, in.yMin);
    QCOMPARE(s[6].x1, 1200.0f);
    QCOMPARE(s[6].y1, 3840.0f);
    QCOMPARE(s[7].x2, xh);
    QCOMPARE(s[7].y2, in.yMin - 15);
    QCOMPARE(s[8].x2, x0);
    QCOMPARE(s[8].y2, in.yMin - 15);
    const auto check = [&](int first, const Ends& ends) {
        for (int i = 0; i < ends.size(); ++i) {
            const Segment46& seg = s[static_cast<std::size_t>(first + i)];
            const QString where = QString("segment %1 to %2, %3").arg(first + i).arg(seg.x2).arg(seg.y2);
            if (std::isnan(ends[i].x())) {
                QVERIFY2(!seg.visible, qPrintable(where));
                continue;
            }
            QVERIFY2(seg.visible, qPrintable(where));
            QVERIFY2(near(seg.x2, ends[i].x()) && near(seg.y2, ends[i].y()), qPrintable(where));
            // Every shown segment starts where the one before it ends.
            const Segment46& before = s[static_cast<std::size_t>(first + i - 1)];
            QCOMPARE(seg.x1, before.x2);
            QCOMPARE(seg.y1, before.y2);
        }
    };
    check(2, heating);
    check(9, cooling);
}

// Pins down what a hidden segment holds. In this unticked case with THERM past the ramp end,
// segments 11 and 12 get no new ends, yet the 15 twip rise of the cooling curve is still applied
// to them on every layout.
void TstAfcForm46::hiddenCoolingSegmentsRise() {
    CurveInputs46 in;
    in.tmin = 100;
    in.therm = 120;
    in.thyst = 4;
    in.minPwm = 100;
    in.maxPwm = 200;
    in.yMin = Design.YCord(100);
    in.slope = fancontrol::ramp46::slope(100, 8);
    in.right = Design.XCord(255);
    std::array<Segment46, TransferCurve46::Segments> s{};
    // Recognisable starting values show that the layout keeps the x ends and only shifts y: 1000
    // becomes 985, then 970 on the second call. The array therefore carries state from one call to
    // the next.
    s[12] = {10, 1000, 20, 2000, true};
    TransferCurve46::layout(Design, in, s);
    QVERIFY(!s[11].visible && !s[12].visible);
    QCOMPARE(s[12].y1, 985.0f);
    QCOMPARE(s[12].y2, 1985.0f);
    QCOMPARE(s[12].x1, 10.0f);
    TransferCurve46::layout(Design, in, s);
    QCOMPARE(s[12].y1, 970.0f);
    QCOMPARE(s[12].y2, 1970.0f);
    // Laid out afresh once shown again.
    in.fullOnTherm = true;
    TransferCurve46::layout(Design, in, s);
    QVERIFY(s[12].visible);
    // 585 is full duty, 600, raised once by 15. The shifts gathered while hidden have no effect on
    // a segment that is laid out again.
    QCOMPARE(s[12].y2, 585.0f);
}

// The two codings cover different spans: offset coding runs from -64 to 191, standard from -127 to
// 127. In each pair the name ending in 1 carries the 0% caption and the plain name the 100% one.
void TstAfcForm46::rangeTexts() {
    const auto e = fancontrol::RangeTexts46::forCoding(true);
    QCOMPARE(QStringList({e.low1, e.low, e.high1, e.high}),
             QStringList({"-64C, 0%PWM", "-64C, 100%PWM", "191C, 0%PWM", "191C, 100%PWM"}));
    const auto s = fancontrol::RangeTexts46::forCoding(false);
    QCOMPARE(QStringList({s.low1, s.low, s.high1, s.high}),
             QStringList({"-127C, 0%PWM", "-127C, 100%PWM", "127C, 0%PWM", "127C, 100%PWM"}));
}

void TstAfcForm46::opens_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("key");
    QTest::newRow("XFC5245 menu") << int(ChipModel::XFC5245) << false;
    QTest::newRow("XFC5245 key") << int(ChipModel::XFC5245) << true;
    QTest::newRow("XFC5246 menu") << int(ChipModel::XFC5246) << false;
}

// Opens the window twice in a row, by menu or by key, and checks what every opening must do: one
// setup message, the three outputs tied to their channels, and the fixed look of the window. The
// second round shows that closing leaves nothing behind that disturbs a new opening.
void TstAfcForm46::opens() {
    QFETCH(int, model);
    QFETCH(bool, key);
    m_bench->setModel(static_cast<ChipModel>(model));
    // The device objects are initialised again after the model changes, because init() had started
    // the bench as an XFC5245.
    InitialiseDeviceObjects();
    // The low five bits differ from output to output so that a write which loses them shows up.
    // 0x5B becomes 0x3B: bits 7:5 go from 010 to 001 and 11011 stays. Likewise 0x45 becomes 0x05
    // and 0x10 becomes 0x50.
    m_bench->board().setReg(0x5C, 0x5B);
    m_bench->board().setReg(0x5D, 0x45);
    m_bench->board().setReg(0x5E, 0x10);
    for (int round = 0; round < 2; ++round) {
        m_bench->board().clearTrace();
        m_bench->messages().clear();
        m_window = key ? qobject_cast<AFCForm46*>(m_bench->openByKey("AFC", AFCForm46::Name))
                       : m_bench->openByMenu<AFCForm46>("mnuAFCBasic");
        QVERIFY(m_window);
        QCOMPARE(m_bench->messages().boxes().size(), 1);
        QCOMPARE(m_bench->messages().boxes().first().title, "Basic AFC setup");
        // The flag is expected to be set only when the window comes from the menu, not when it
        // comes by key.
        QCOMPARE(Startup().BasicAFCActive, !key);
        QCOMPARE(m_window->windowTitle(), "Automatic Fan Control");
        QCOMPARE(m_window->size(), QSize(538, 426));
        QVERIFY(subWindow() && subWindow()->isVisible());
        QVERIFY(!(subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The outputs are tied to their channels, PWM 1 first; only bits 7:5 change.
        QStringList config;
        for (const QString& w : writes())
            if (w.contains(" 2E 5C ") || w.contains(" 2E 5D ") || w.contains(" 2E 5E "))
                config << w;
        QCOMPARE(config,
                 QStringList({"usb-write 2E 5C 3B ok", "usb-write 2E 5D 05 ok", "usb-write 2E 5E 50 ok"}));
        QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_0")->currentText(),
                 "Local Temp Controls PWM Drive (AFC Only)");
        QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_1")->currentText(),
                 "Remote 1 Temp Controls PWM Drive (AFC Mode Only)");
        QCOMPARE(find<QComboBox>("FanBehaviorCOMBO_2")->currentText(),
                 "Remote 2 Temp Controls PWM Drive (AFC Only)");
        QVERIFY(!find<QComboBox>("FanBehaviorCOMBO_1")->isEnabled());
        QTabBar* bar = m_window->controls().FanTab->tabBar();
        QCOMPARE(QStringList({bar->tabText(0), bar->tabText(1), bar->tabText(2)}),
                 QStringList({"PWM 1", "PWM 2", "PWM 3"}));
        QCOMPARE(m_window->controls().FTHERMCHK->text(), "Drive fans to 100% on THERM");
        QVERIFY(m_window->timer()->isActive());
        QCOMPARE(m_window->timer()->interval(), 300);
        const auto sliders = m_window->findChildren<GSlider*>();
        // Six sliders for each of the three tabs: Tmin, THERM, Trange, Thyst, Max PWM and Min PWM.
        QCOMPARE(sliders.size(), 18);
        for (GSlider* s : sliders)
            QCOMPARE(s->backColor(), m_window->palette().color(QPalette::Window));
        // The same registers again for the next opening.
        m_bench->board().setReg(0x5C, 0x5B);
        m_bench->board().setReg(0x5D, 0x45);
        m_bench->board().setReg(0x5E, 0x10);
        subWindow()->close();
        // The window does not have to vanish inside close(), so the test waits for m_window to
        // become null before the next round assigns it.
        QTRY_VERIFY(!m_window);
    }
}

void TstAfcForm46::loadsTab_data() {
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("boxWrites");
    QTest::addColumn<Ends>("heating");
    // Settings of PWM 1 that give the curve of the layout rows: Tmin 100, Trange code 8 in the
    // high half of 0x60, Thyst 4 in the low half of 0x6D, Max PWM 200 and Min PWM 100.
    const Registers pwm1 = {{0x68, 100}, {0x60, 0x85}, {0x6D, 0x24}, {0x38, 0xC8}, {0x64, 0x64}};
    // Bit 3 of 0x7D works in reverse: clear means ticked. Loading a clear bit ticks the box, which
    // writes the register back unchanged; loading 0x08 leaves the box unticked and writes nothing.
    QTest::newRow("ticked, THERM past the ramp end")
        << (pwm1 + Registers{{0x6B, 110}, {0x7D, 0x00}}) << true << QStringList{"usb-write 2E 7D 00 ok"}
        << Ends{{3463.4, 1302.1}, {3484.1, 1302.1}, {3484.1, 600}, {6495, 600}};
    QTest::newRow("unticked, THERM before the ramp end")
        << (pwm1 + Registers{{0x6B, 105}, {0x7D, 0x08}}) << false << QStringList{}
        << Ends{{3380.3, 1838.2}, {3380.3, 1302.1}, {6495, 1302.1}, hidden()};
}

void TstAfcForm46::loadsTab() {
    QFETCH(Registers, registers);
    QFETCH(bool, ticked);
    QFETCH(QStringList, boxWrites);
    QFETCH(Ends, heating);
    // Selects the offset coding by hand, as open() is not used here. In it a register value is the
    // temperature plus 64, so Tmin 100 reads 36C and THERM 110 reads 46C.
    m_bench->board().setReg(0x7C, 0x00);
    for (const auto& [reg, value] : registers)
        m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    m_bench->board().clearTrace();
    m_window = m_bench->openByMenu<AFCForm46>("mnuAFCBasic");
    QVERIFY(m_window);
    QCOMPARE(m_window->controls().FTHERMCHK->isChecked(), ticked);
    QStringList seen;
    for (const QString& w : writes())
        if (w.contains(" 2E 7D "))
            seen << w;
    QCOMPARE(seen, boxWrites);
    QVERIFY(!m_window->Refreshing());
    QCOMPARE(label("TMinLBL_0")->caption(), "Tmin (36C)");
    QCOMPARE(label("TThermLBL_0")->caption(), ticked ? "Ttherm (46C)" : "Ttherm (41C)");
    QCOMPARE(label("TrangeHystLBL_0")->caption(), "Trange: 13.33C, Thyst: 4C");
    QCOMPARE(label("PWMMaxLBL_0")->caption(), "Max PWM:78% 0xC8");
    QCOMPARE(label("PWMMinLBL_0")->caption(), "Min PWM:39% 0x64");
    QCOMPARE(label("TempRangeHighLBL_0")->caption(), "191C, 100%PWM");
    QVERIFY(near(line("TminLine_0")->x1(), 3276.5));
    QVERIFY(near(label("TMinLBL_0")->left(), 3276.5 - 850));
    QVERIFY(near(line("MaxPWMLine_0")->y2(), 1302.1));
    QVERIFY(near(label("PWMMaxLBL_0")->top(), 1202.1));
    auto* band = find<fancontrol::TwipsShape>("TRangeShape_0");
    QVERIFY(near(band->left(), 3276.5));
    // Trange is drawn to the scale of the temperature axis: 13.33 degrees at 20.765 twips each is
    // 276.8.
    QVERIFY(near(band->width(), 276.8));
    QVERIFY(!band->isVisible());
    compareEnds(0, 2, heating);
    // The other tabs keep their sliders until they come into view.
    QCOMPARE(slider("TMINSlider_1")->value(), 100.0);
}

void TstAfcForm46::tabChoiceAndBox() {
    QVERIFY(open({{0x39, 0xC8}, {0x65, 0x64}, {0x67, 100}, {0x6A, 110}, {0x5F, 0x85}, {0x6D, 0x40}}));
    // From here on the trace must hold only what the tab change and the click cause, without the
    // readings of the ticks.
    m_window->timer()->stop();
    const double tab0Max = slider("MaxPWMSlider_0")->value();
    chooseTab(1);
    QTRY_VERIFY(!m_window->busy());
    // PWM 2 and remote 1 are read; nothing but the settings is written.
    QCOMPARE(slider("MaxPWMSlider_1")->value(), 200.0);
    QCOMPARE(slider("MinPWMSlider_1")->value(), 100.0);
    QCOMPARE(slider("TMINSlider_1")->value(), 100.0);
    QCOMPARE(slider("TTHERMSlider_1")->value(), 110.0);
    QCOMPARE(slider("TRangeSlider_1")->value(), 8.0);
    QCOMPARE(slider("THYSTSlider_1")->value(), 4.0);
    QCOMPARE(slider("MaxPWMSlider_0")->value(), tab0Max);
    QVERIFY(writes().isEmpty());
    // The same settings as the first layout row give the same curve, now in the lines from 13 on,
    // as each tab has its own set.
    compareEnds(1, 2, Ends{{3463.4, 1302.1}, {3484.1, 1302.1}, {3484.1, 600}, {6495, 600}});

    // Unticking the box writes the one bit and redraws the tab in view only.
    TwipsLine* tab0Last = m_window->HeatingLine(5);
    const QList<float> before = {tab0Last->x1(), tab0Last->y1(), tab0Last->x2(), tab0Last->y2()};
    const bool tab0Shown = tab0Last->isVisible();
    m_bench->board().clearTrace();
    QTest::mouseClick(m_window->controls().FTHERMCHK, Qt::LeftButton);
    QVERIFY(!m_window->controls().FTHERMCHK->isChecked());
    // The register is read first so that only bit 3 changes. It is set by unticking, hence 0x00
    // becomes 0x08.
    QCOMPARE(trace(), QStringList({"usb-read 2E 7D 00 ok", "usb-write 2E 7D 08 ok"}));
    compareEnds(1, 2, Ends{{3463.4, 1302.1}, {3463.4, 1302.1}, {6495, 1302.1}, hidden()});
    QCOMPARE(QList<float>({tab0Last->x1(), tab0Last->y1(), tab0Last->x2(), tab0Last->y2()}), before);
    QCOMPARE(tab0Last->isVisible(), tab0Shown);
}

// Lets the window's own timer run and follows one reading of temperature and duty to the captions
// and marker lines. 0x59 is 89, so the caption shows 89 - 64 = 25C and the line stands at 1200 +
// 89 * 20.765 = 3048.1.
void TstAfcForm46::tickReadings() {
    QVERIFY(open({{0x26, 0x59}, {0x30, 128}}));
    QTRY_VERIFY(trace().size() >= 2);
    const QStringList seen = trace();
    // The order is fixed too: a tick reads the temperature before the duty.
    QCOMPARE(seen.mid(0, 2), QStringList({"usb-read 2E 26 59 ok", "usb-read 2E 30 80 ok"}));
    QTRY_COMPARE(label("CurrentTempLBL_0")->caption(), "Local Temp:  25C");
    QVERIFY(near(line("CurrentTempLine_0")->x1(), 3048.1) && near(line("CurrentTempLine_0")->x2(), 3048.1));
    QVERIFY(near(label("CurrentTempLBL_0")->left(), 2548.1));
    QCOMPARE(label("CurrentPWMLBL_0")->caption(), "PWM 1 Duty Cycle: 50%");
    QVERIFY(near(line("CurrentPWMLine_0")->y1(), 2221.1) && near(line("CurrentPWMLine_0")->y2(), 2221.1));
    QVERIFY(near(label("CurrentPWMLBL_0")->top(), 2221.1));

    // On tab 3, remote 2 and PWM 3, below zero in sign-and-magnitude coding.
    m_bench->board().setReg(0x7C, 0x01);
    m_bench->board().setReg(0x27, 0x83);
    m_bench->board().setReg(0x32, 255);
    // The coding register was changed behind the window's back, so the range is read again before
    // the tab changes. Under the offset coding 0x83 would mean 131 - 64 = 67C instead of -3C.
    IntTemp().ReadUpdateTempRange();
    chooseTab(2);
    QTRY_COMPARE(label("CurrentTempLBL_2")->caption(), "Ext 2 Temp: -3C");
    // Standard coding puts -127 at slider value 0, so -3C is drawn at -3 + 127 = 124.
    QVERIFY(near(line("CurrentTempLine_2")->x1(), m_window->XCord(124)));
    QTRY_COMPARE(label("CurrentPWMLBL_2")->caption(), "PWM 3 Duty Cycle: 100%");
}

void TstAfcForm46::commits_data() {
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<double>("value");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Tmin, PWM 2") << true << 1 << "TMINSlider_1" << 100.0 << Registers{}
                                 << "usb-write 2E 67 64 ok"
                                 << "TMinLBL_1"
                                 << "Tmin (36C)";
    // The slider counts from the bottom of the range, so 100 is 100 - 127 = -27C. The chip takes
    // sign and magnitude: 0x80 for the sign plus 27 is 0x9B. In offset coding the same slider
    // value goes out as it is, 0x64.
    QTest::newRow("Tmin, PWM 2, standard")
        << false << 1 << "TMINSlider_1" << 100.0 << Registers{} << "usb-write 2E 67 9B ok"
        << "TMinLBL_1"
        << "Tmin (-27C)";
    QTest::newRow("Tmin at the standard top")
        << false << 0 << "TMINSlider_0" << 254.0 << Registers{} << "usb-write 2E 68 7F ok"
        << "TMinLBL_0"
        << "Tmin (127C)";
    QTest::newRow("THERM, PWM 1") << true << 0 << "TTHERMSlider_0" << 164.0 << Registers{}
                                  << "usb-write 2E 6B A4 ok"
                                  << "TThermLBL_0"
                                  << "Ttherm (100C)";
    // Trange shares its register with other bits: 0x3C becomes 0x5C, with the new code 5 in the
    // high half and the low half kept.
    QTest::newRow("Trange, PWM 3") << true << 2 << "TRangeSlider_2" << 5.0 << Registers{{0x61, 0x3C}}
                                   << "usb-write 2E 61 5C ok"
                                   << "TrangeHystLBL_2"
                                   << "Trange: 6.67C, Thyst: 0C";
    // The three hysteresis values are packed by halves: PWM 1 in the low half of 0x6D, PWM 2 in
    // its high half and PWM 3 in the high half of 0x6E. Starting from 0xA7 shows that the other
    // half survives, as 0xA4 or 0x47.
    QTest::newRow("Thyst, PWM 1") << true << 0 << "THYSTSlider_0" << 4.0
                                  << Registers{{0x6D, 0xA7}, {0x68, 100}} << "usb-write 2E 6D A4 ok"
                                  << "TrangeHystLBL_0"
                                  << "Trange: 2C, Thyst: 4C";
    QTest::newRow("Thyst, PWM 2") << true << 1 << "THYSTSlider_1" << 4.0 << Registers{{0x6D, 0xA7}}
                                  << "usb-write 2E 6D 47 ok"
                                  << "TrangeHystLBL_1"
                                  << "Trange: 2C, Thyst: 4C";
    QTest::newRow("Thyst, PWM 3") << true << 2 << "THYSTSlider_2" << 4.0 << Registers{{0x6D, 0xA7}}
                                  << "usb-write 2E 6E 40 ok"
                                  << "TrangeHystLBL_2"
                                  << "Trange: 2C, Thyst: 4C";
    QTest::newRow("Max PWM, PWM 2") << true << 1 << "MaxPWMSlider_1" << 51.0 << Registers{}
                                    << "usb-write 2E 39 33 ok"
                                    << "PWMMaxLBL_1"
                                    << "Max PWM:20% 0x33";
    QTest::newRow("Min PWM, PWM 3") << true << 2 << "MinPWMSlider_2" << 255.0 << Registers{}
                                    << "usb-write 2E 66 FF ok"
                                    << "PWMMinLBL_2"
                                    << "Min PWM:100% 0xFF";
}

// Moves one slider as a user would and expects a single write, the matching caption and a redrawn
// curve.
void TstAfcForm46::commits() {
    QFETCH(bool, extended);
    QFETCH(int, tab);
    QFETCH(QString, sliderName);
    QFETCH(double, value);
    QFETCH(Registers, registers);
    QFETCH(QString, write);
    QFETCH(QString, labelName);
    QFETCH(QString, caption);
    QVERIFY(open(registers, extended));
    // Standard coding has 255 temperatures, -127 to 127, so its sliders stop at 254; offset coding
    // uses all 256 values.
    QCOMPARE(slider("TMINSlider_0")->maximum(), extended ? 255.0 : 254.0);
    QCOMPARE(slider("TTHERMSlider_2")->maximum(), extended ? 255.0 : 254.0);
    if (tab != 0)
        chooseTab(tab);
    // Loading a tab must be over before the trace is cleared, or its late transfers would be mixed
    // with those of the commit.
    QTRY_VERIFY(!m_window->busy());
    m_window->timer()->stop();
    m_bench->board().clearTrace();
    commit(slider(sliderName), value);
    QCOMPARE(writes(), QStringList{write});
    QCOMPARE(label(labelName)->caption(), caption);
    // The curve is redrawn with the new value: its cooling run at Min PWM ends at Tmin - Thyst.
    const double tmin = slider(QStringLiteral("TMINSlider_%1").arg(tab))->value();
    const double thyst = slider(QStringLiteral("THYSTSlider_%1").arg(tab))->value();
    const TwipsLine* coolingRun = m_window->HeatingLine(13 * tab + 7);
    QVERIFY2(near(coolingRun->x2(), m_window->XCord(static_cast<float>(tmin - thyst))),
             qPrintable(QString::number(coolingRun->x2())));
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// The register follows the slider that sends the commit, not the tab in view: tab 0 is shown, yet
// the third output's 0x3A is written.
void TstAfcForm46::commitWritesItsOwnOutput() {
    QVERIFY(open());
    m_window->timer()->stop();
    QCOMPARE(m_window->controls().FanTab->Tab(), 0);
    GSlider* s = slider("MaxPWMSlider_2");
    // The value is set before the signal is sent by hand, so the slider and the committed number
    // agree.
    s->setValue(150);
    emit s->commit(150);
    QCOMPARE(writes(), QStringList{"usb-write 2E 3A 96 ok"});
    // 150 of 255 is 58.8%, and the caption shows 58: percentages are cut off, not rounded.
    QCOMPARE(label("PWMMaxLBL_2")->caption(), "Max PWM:58% 0x96");
}

void TstAfcForm46::fullMinPwm_data() {
    QTest::addColumn<int>("maxPwm");
    QTest::addColumn<QPointF>("rampEnd"); // end of heating segment 2
    QTest::newRow("Max PWM 200") << 200 << QPointF(3276.5, 1302.1);
    QTest::newRow("Max PWM 255") << 255 << QPointF(3276.5, 600);
}

// Min PWM 255 leaves no ramp, so the slope is 0 and heating segment 2 ends at Tmin, x 3276.5, at
// the height of Max PWM. Both the load and a later redraw have to cope with that.
void TstAfcForm46::fullMinPwm() {
    QFETCH(int, maxPwm);
    QFETCH(QPointF, rampEnd);
    QVERIFY(open({{0x68, 100}, {0x6B, 150}, {0x64, 255}, {0x38, maxPwm}}));
    QCOMPARE(slider("MinPWMSlider_0")->value(), 255.0);
    compareEnds(0, 2, Ends{rampEnd});
    // A user's move redraws it the same way, and nothing goes wrong.
    commit(slider("TRangeSlider_0"), 3);
    compareEnds(0, 2, Ends{rampEnd});
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Provokes timer ticks in the middle of the load and checks that they stay off the bus. On the
// SMBus bench the load waits for transfers while events are still handled, which lets a polling
// timer step in.
void TstAfcForm46::tickDuringLoadWritesNothing() {
    m_bench->useSMBus();
    // Ticks come due while the load waits on the bus inside its refreshing part.
    int ticks = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        // openByMenu has not returned yet, so m_window is not set and the form has to be searched
        // for among all widgets.
        for (QWidget* w : QApplication::allWidgets()) {
            auto* form = qobject_cast<AFCForm46*>(w);
            // The refreshing part follows the fan behaviours' writes.
            if (!form || !form->busy() || only(trace(), "smbus-write").size() < 3)
                continue;
            // The wait below handles events itself, so a watch still running would enter this
            // lambda again.
            watch.stop();
            QObject::connect(form->timer(), &QTimer::timeout, form, [&ticks] { ++ticks; });
            // An interval of 0 makes a tick due on each pass of the event loop. The counter proves
            // that ticks really fired; otherwise the test would pass without having tried
            // anything.
            form->timer()->start(0);
            // A tick falls due inside this wait, however slow the machine.
            QVERIFY(QTest::qWaitFor([&ticks] { return ticks > 0; }, 20000));
            return;
        }
    });
    watch.start();
    m_window = m_bench->openByMenu<AFCForm46>("mnuAFCBasic");
    QVERIFY(m_window);
    // The trace is copied before any more events are handled, because once the load is over the
    // ticks may read the chip as usual.
    const QStringList loaded = transfers(trace());
    // Puts back the window's normal interval after the 0 used to force ticks.
    m_window->timer()->setInterval(300);
    QVERIFY(ticks > 0);
    // The ticks read and wrote nothing: the load's own writes are the behaviours and the THERM
    // box it ticked.
    QVERIFY2(!loaded.contains("smbus-read 2E 26") && !loaded.contains("smbus-read 2E 30"),
             qPrintable(loaded.join(", ")));
    QCOMPARE(
        transfers(only(trace(), "smbus-write")),
        QStringList({"smbus-write 2E 5C", "smbus-write 2E 5D", "smbus-write 2E 5E", "smbus-write 2E 7D"}));
    QVERIFY(!m_window->Refreshing());
    // Only the setup box: no error.
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    // The load's curve was laid out once the loading was over.
    QCOMPARE(label("TempRangeLowLBL_0")->caption(), "-64C, 100%PWM");
}

// Closes the window while a tick is waiting on the bus. The frame must hide at once, but it can
// only be destroyed after the tick has finished with it.
void TstAfcForm46::closingDuringTick() {
    QVERIFY(open());
    m_bench->useSMBus();
    QPointer<QMdiSubWindow> frame = subWindow();
    m_bench->board().clearTrace();
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, frame, [&] {
        // busy() marks the moment when a tick has a transfer under way; closing at any other time
        // would test nothing special.
        if (!m_window || !m_window->busy())
            return;
        watch.stop();
        frame->close();
        QVERIFY(frame->isHidden());
    });
    watch.start();
    QTRY_VERIFY(!m_window);
    QVERIFY(!frame);
    const int seen = static_cast<int>(trace().size());
    // A tick makes two reads, so closing in its midst leaves one or two in the trace, depending on
    // which one was interrupted.
    QVERIFY(seen >= 1 && seen <= 2);
    // More than two of the 300 ms intervals pass here, so a timer that outlived the window would
    // add transfers to the trace.
    QTest::qWait(700);
    QCOMPARE(trace().size(), seen);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstAfcForm46::pwmLabelsApart_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::newRow("apart") << 200 << 100;
    QTest::newRow("both 0") << 0 << 0;
    QTest::newRow("both 255") << 255 << 255;
    // One duty step is only 12.8 twips, so the lines nearly coincide and the captions must be
    // moved apart, here with Min PWM as the upper one.
    QTest::newRow("min above max") << 100 << 101;
}

// The Max PWM and Min PWM captions of PWM 1 never print over one another; levels far enough
// apart keep both captions 100 twips above their lines.
void TstAfcForm46::pwmLabelsApart() {
    QFETCH(int, max);
    QFETCH(int, min);
    QVERIFY(open({{0x38, max}, {0x64, min}}));
    TwipsLabel* maxLabel = label("PWMMaxLBL_0");
    TwipsLabel* minLabel = label("PWMMinLBL_0");
    // y() and the font height are both in pixels, unlike top(), which is in twips.
    QVERIFY2(std::abs(maxLabel->y() - minLabel->y()) >= maxLabel->fontMetrics().height(),
             qPrintable(QString("%1 %2").arg(maxLabel->y()).arg(minLabel->y())));
    // Whichever line is higher, its caption keeps the usual place 100 twips above it, so only the
    // lower caption may give way.
    const float upper = std::min(line("MaxPWMLine_0")->y1(), line("MinPWMLine_0")->y1()) - 100;
    QCOMPARE(std::min(maxLabel->top(), minLabel->top()), upper);
    // Among the rows only 200 over 100 gets here. Its lines are 100 * 12.765 = 1276 twips apart,
    // so neither caption has to move.
    if (max - min > 20) {
        QCOMPARE(maxLabel->top(), line("MaxPWMLine_0")->y1() - 100);
        QCOMPARE(minLabel->top(), line("MinPWMLine_0")->y1() - 100);
    }
}

// Every control a user sees, on each tab, lies inside the window.
void TstAfcForm46::everyControlInsideTheWindow() {
    QVERIFY(open());
    // Positions are checked only after the window has really appeared on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QStringList outside = controlsOutside(m_window);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this source file and not in a header, so its moc output has to be included below.
QTEST_MAIN(TstAfcForm46)
#include "tst_afcform46.moc"
