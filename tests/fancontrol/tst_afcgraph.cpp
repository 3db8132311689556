/*
 * Checks the fan control drawing code bottom-up: conversions between units and twips, slope
 * arithmetic and caption texts come first, mostly from tables of hand-worked rows. Then real
 * controls are built on a canvas and a curve is laid out, with line ends compared against the same
 * arithmetic. Layout depends on order: the plot geometry must be set and the limit lines placed
 * before a curve is drawn. The last tests watch the tab and canvas controls for the signals and
 * repaints they send, and for those they must not send.
 */
#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "shell/startupstate.h"

#include "platform/instruments/gslider.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

using namespace fancontrol;

namespace {
// Counts the paints a widget gets.
class PaintWatch : public QObject {
public:
    // The filter only borrows both pointers, so the counter must outlive the watch. Qt drops the
    // filter by itself when the watch is destroyed before the widget.
    PaintWatch(QWidget* widget, int* paints) : m_paints(paints) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++*m_paints;
        // Returning false passes the event on; true would swallow the paint and the widget would
        // never draw.
        return false;
    }

private:
    int* m_paints;
};
} // namespace

namespace {

// The controls a curve layout reads and writes, three of each, on one canvas.
struct GraphControls {
    // Parent of everything built below. The pointers in k own nothing: the canvas and tabs go with
    // root, and the lines, shapes and labels go with the canvas.
    QWidget root;
    AfcControls k;

    GraphControls() {
        auto* canvas = new TwipsCanvas(&root, "AFCFrame_0");
        k.FanTab = new TabControl(&root, "FanTab", 360);
        for (int t = 0; t < 3; ++t)
            k.FanTab->addTab(QString("PWM %1").arg(t + 1));
        const auto slider = [&](const char* name, int i, double max, double value) {
            auto* s = new instruments::GSlider(canvas);
            s->setObjectName(QString("%1_%2").arg(name).arg(i));
            s->setRange(0, max);
            s->setValue(value);
            return s;
        };
        const auto line = [&](const char* name, int i) {
            return new TwipsLine(canvas, QString("%1_%2").arg(name).arg(i));
        };
        const auto label = [&](const char* name, int i) {
            // The caption "design" is a marker: a test knows that a label was laid out when its
            // caption no longer reads so.
            return new TwipsLabel(canvas, QString("%1_%2").arg(name).arg(i), "design");
        };
        for (std::size_t i = 0; i < 3; ++i) {
            const int n = static_cast<int>(i);
            k.Graph[i] = new TwipsShape(canvas, QString("Graph_%1").arg(n));
            // The plot area spans 1200 to 6495 across and 600 to 3855 down. With 255 units each
            // way, one temperature unit is 5295 / 255 = 20.76 twips and one PWM step is 3255 / 255
            // = 12.76 twips.
            k.Graph[i]->setGeometry(1200, 600, 5295, 3255);
            k.TRangeShape[i] = new TwipsShape(canvas, QString("TRangeShape_%1").arg(n));
            // These values give the curve that the layout tests expect. Trange code 7 has slope
            // 16, so from Tmin 100 the ramp climbs from PWM 100 to 200 in 100 / 16 = 6.25 units
            // and ends at 106. THERM at 150 lies well beyond that and does not cut the ramp short.
            k.TMINSlider[i] = slider("TMINSlider", n, 255, 100);
            k.TTHERMSlider[i] = slider("TTHERMSlider", n, 255, 150);
            k.THYSTSlider[i] = slider("THYSTSlider", n, 15, 4);
            k.TRangeSlider[i] = slider("TRangeSlider", n, 15, 7);
            k.MaxPWMSlider[i] = slider("MaxPWMSlider", n, 255, 200);
            k.MinPWMSlider[i] = slider("MinPWMSlider", n, 255, 100);
            k.TTHERMLine[i] = line("TTHERMLine", n);
            k.MaxPWMLine[i] = line("MaxPWMLine", n);
            k.MinPWMLine[i] = line("MinPWMLine", n);
            k.TempRangeLowLBL[i] = label("TempRangeLowLBL", n);
            k.TempRangeHighLBL[i] = label("TempRangeHighLBL", n);
            k.TempRangeLow1LBL[i] = label("TempRangeLow1LBL", n);
            k.TempRangeHigh1LBL[i] = label("TempRangeHigh1LBL", n);
        }
        for (std::size_t h = 0; h < k.HeatingLine.size(); ++h)
            k.HeatingLine[h] = line("HeatingLine", static_cast<int>(h));
    }
    // Lines and shade where the display handlers put them for the sliders of element i.
    void placeFor(std::size_t i, const GraphGeometry& g) {
        // Needs a geometry that is already set. The numbers repeat the slider values from the
        // constructor, because the layout also reads limits back from where these items stand;
        // change one and the other must follow.
        k.TTHERMLine[i]->setPoints(g.XCord(150), 600, g.XCord(150), 4320);
        k.TRangeShape[i]->setLeft(g.XCord(100));
        // PWM grows upwards while twips grow downwards: 100 lies at 3855 - 1276.47 = 2578.53 and
        // 200 higher up at 1302.06.
        k.MinPWMLine[i]->setPoints(6480, g.YCord(100), 1200, g.YCord(100));
        k.MaxPWMLine[i]->setPoints(6480, g.YCord(200), 1200, g.YCord(200));
    }
};

} // namespace

// The graph arithmetic, the texts and the two controls the fan control windows are built from.
class TstAfcGraph : public QObject {
    Q_OBJECT
private slots:
    void init();
    void conversions_data();
    void conversions();
    void conversionsBeforeGeometry();
    void slopeOfEveryCode_data();
    void slopeOfEveryCode();
    void rampArithmetic_data();
    void rampArithmetic();
    void pwmValueText_data();
    void pwmValueText();
    void trangeHystCaption_data();
    void trangeHystCaption();
    void readingTexts_data();
    void readingTexts();
    void drivingChannels_data();
    void drivingChannels();
    void layoutWaitsForGeometry();
    void tabbedLayoutUsesItsOwnTab();
    void tabClickOnlyFromTheUser();
    void canvasKeepsTwips();
    void canvasRepaintsOnlyForChanges();
};

void TstAfcGraph::init() {
    // Runs before each data row, so no row sees startup state left by another. The table is filled
    // after the reset because the caption test reads it from that same state.
    resetStartupState();
    FillTrangeTable();
}

void TstAfcGraph::conversions_data() {
    QTest::addColumn<QRectF>("graph");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // Two plot areas with different origins and sizes, so that a conversion using a fixed offset
    // or scale cannot pass both.
    const QRectF basic(1200, 600, 5295, 3255);
    const QRectF advanced(0, 240, 5775, 3445);
    QTest::newRow("left edge") << basic << "XCord" << 0.0 << 1200.0;
    QTest::newRow("right edge") << basic << "XCord" << 255.0 << 6495.0;
    // Temperatures are in offset units, 64 above Celsius: 40C is 104, and 1200 + 104 * 20.7647 =
    // 3359.53.
    QTest::newRow("Tmin 40C") << basic << "XCord" << 104.0 << 3359.5293;
    // One unit past the right edge must land one unit further right, not stick to the edge at
    // 6495.
    QTest::newRow("outside, unclamped") << basic << "XCord" << 256.0 << 6515.7647;
    QTest::newRow("bottom edge") << basic << "YCord" << 0.0 << 3855.0;
    QTest::newRow("top edge") << basic << "YCord" << 255.0 << 600.0;
    QTest::newRow("duty 128") << basic << "YCord" << 128.0 << 2221.1177;
    QTest::newRow("back from left") << basic << "FromXCord" << 1200.0 << 0.0;
    QTest::newRow("back from 40C") << basic << "FromXCord" << 3359.5293 << 104.0;
    QTest::newRow("back from top") << basic << "FromYCord" << 600.0 << 255.0;
    QTest::newRow("back from bottom") << basic << "FromYCord" << 3855.0 << 0.0;
    QTest::newRow("advanced right edge") << advanced << "XCord" << 255.0 << 5775.0;
    QTest::newRow("advanced top edge") << advanced << "YCord" << 255.0 << 240.0;
    QTest::newRow("advanced bottom") << advanced << "FromYCord" << 3685.0 << 0.0;
}

void TstAfcGraph::conversions() {
    QFETCH(QRectF, graph);
    QFETCH(QString, conversion);
    QFETCH(double, in);
    QFETCH(double, out);
    const GraphGeometry g(static_cast<float>(graph.left()), static_cast<float>(graph.top()),
                          static_cast<float>(graph.width()), static_cast<float>(graph.height()));
    const auto v = static_cast<float>(in);
    // Any name other than the first three falls through to FromYCord, so a misspelt row would test
    // the wrong conversion.
    const float got = conversion == "XCord"       ? g.XCord(v)
                      : conversion == "YCord"     ? g.YCord(v)
                      : conversion == "FromXCord" ? g.FromXCord(v)
                                                  : g.FromYCord(v);
    // Coordinates are floats and the expected values carry four decimals, so equality is asked
    // only to a thousandth of a twip.
    QVERIFY2(std::abs(got - out) < 0.001, qPrintable(QString::number(got, 'f', 4)));
}

void TstAfcGraph::conversionsBeforeGeometry() {
    // Nothing divides by a scale that is not there yet.
    const GraphGeometry g;
    QVERIFY(!g.isSet());
    // With no width or height the way back would divide by zero; the answer has to be a plain 0,
    // not infinity or NaN.
    QCOMPARE(g.FromXCord(1200), 0.0f);
    QCOMPARE(g.FromYCord(600), 0.0f);
}

void TstAfcGraph::slopeOfEveryCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("slope");
    // PWM steps per degree, which is 160 divided by the Trange of the code: 160 / 2 = 80 for code
    // 0, 160 / 3.3 = 48.485 for code 2, 160 / 80 = 2 for code 15.
    const double slopes[] = {80, 64, 48.485, 40, 32, 23.988, 20, 16, 12.003, 10, 8, 5.999, 5, 4, 3.000, 2};
    for (int code = 0; code < 16; ++code)
        QTest::addRow("code %d", code) << code << slopes[code];
}

void TstAfcGraph::slopeOfEveryCode() {
    QFETCH(int, code);
    QFETCH(double, slope);
    QVERIFY(std::abs(ramp::slopeOfCode(code) - slope) < 0.0005);
}

void TstAfcGraph::rampArithmetic_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("tmin");
    QTest::addColumn<int>("minPwm");
    QTest::addColumn<int>("pwm");
    QTest::addColumn<int>("temp");
    // The end is tmin + (pwm - minPwm) / slope: 100 + (255 - 64) / 16 = 111.9375. Halves go to the
    // even neighbour, hence the pair of rows after this one.
    QTest::newRow("111.9375 rounds to 112") << 7 << 100 << 64 << 255 << 112;
    QTest::newRow("100.5 to the even 100") << 0 << 100 << 100 << 140 << 100;
    QTest::newRow("101.5 to the even 102") << 0 << 101 << 100 << 140 << 102;
    QTest::newRow("equal limits end at Tmin") << 7 << 100 << 150 << 150 << 100;
    // A negative rise walks back down the ramp: 100 + (70 - 150) / 16 = 95. The result is not held
    // at Tmin.
    QTest::newRow("Max below Min ends before Tmin") << 7 << 100 << 150 << 70 << 95;
    // 200 + 255 / 2 = 327.5 rounds to the even 328, which is above 255: the arithmetic leaves
    // clamping to its callers.
    QTest::newRow("beyond the graph") << 15 << 200 << 0 << 255 << 328;
}

void TstAfcGraph::rampArithmetic() {
    QFETCH(int, code);
    QFETCH(int, tmin);
    QFETCH(int, minPwm);
    QFETCH(int, pwm);
    QFETCH(int, temp);
    const double slope = ramp::slopeOfCode(code);
    QCOMPARE(ramp::tempAtPwm(tmin, minPwm, pwm, slope), temp);
    // Back along the same ramp, to within the rounding of the temperature.
    QVERIFY(std::abs(ramp::pwmAtTemp(tmin, temp, minPwm, slope) - pwm) <= slope / 2 + 0.5);
}

void TstAfcGraph::pwmValueText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    // Percentages are cut, not rounded: 50 / 255 is 19.6% and shows 19, and 254 shows 99, so 100%
    // appears for 255 alone. The hex digits are upper case without a leading zero.
    const struct {
        int v;
        const char* percent;
        const char* hex;
    } rows[] = {{0, "0", "0"},     {1, "0", "1"},     {2, "0", "2"},     {3, "1", "3"},
                {50, "19", "32"},  {51, "20", "33"},  {100, "39", "64"}, {128, "50", "80"},
                {200, "78", "C8"}, {254, "99", "FE"}, {255, "100", "FF"}};
    for (const auto& r : rows)
        QTest::addRow("%d", r.v) << double(r.v) << QString("Max PWM:%1% 0x%2").arg(r.percent, r.hex)
                                 << QString("Min PWM:%1% 0x%2").arg(r.percent, r.hex);
}

void TstAfcGraph::pwmValueText() {
    QFETCH(double, value);
    QFETCH(QString, max);
    QFETCH(QString, min);
    // The namespace is spelled out because the test method of the same name hides the free
    // function inside this class.
    QCOMPARE(fancontrol::pwmValueText("Max PWM:", value), max);
    QCOMPARE(fancontrol::pwmValueText("Min PWM:", value), min);
}

void TstAfcGraph::trangeHystCaption_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("hyst");
    QTest::addColumn<QString>("caption");
    const char* ranges[] = {"2",     "2.5", "3.3", "4",     "5",  "6.67", "8",     "10",
                            "13.33", "16",  "20",  "26.67", "32", "40",   "53.33", "80"};
    for (int code = 0; code < 16; ++code)
        QTest::addRow("code %d", code)
            << code << double(code % 16) << QString("Trange: %1C, Thyst: %2C").arg(ranges[code]).arg(code);
}

void TstAfcGraph::trangeHystCaption() {
    QFETCH(int, code);
    QFETCH(double, hyst);
    QFETCH(QString, caption);
    // The table is looked up here and not in the data method, since Qt Test builds the rows before
    // init has filled it for them.
    QCOMPARE(fancontrol::trangeHystCaption(Startup().TrangeTable[static_cast<std::size_t>(code)], hyst),
             caption);
}

void TstAfcGraph::readingTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A reading that is not negative keeps an empty place for its sign, hence two spaces before 25
    // but one before -127. The slider captions further down have no such place.
    QTest::newRow("temperature") << currentTemperatureText("IntTemp: ", 25) << "IntTemp:  25C";
    QTest::newRow("zero") << currentTemperatureText("ExtTemp1: ", 0) << "ExtTemp1:  0C";
    QTest::newRow("below zero") << currentTemperatureText("ExtTemp2: ", -127) << "ExtTemp2: -127C";
    QTest::newRow("full duty") << dutyCycleText(1, 255) << "PWM 1 Duty Cycle: 100%";
    QTest::newRow("half duty") << dutyCycleText(3, 128) << "PWM 3 Duty Cycle: 50%";
    QTest::newRow("least duty") << dutyCycleText(2, 1) << "PWM 2 Duty Cycle: 0%";
    QTest::newRow("Tmin") << temperatureCaption("Tmin (", 40) << "Tmin (40C)";
    QTest::newRow("Tmin below zero") << temperatureCaption("Tmin (", -23) << "Tmin (-23C)";
    QTest::newRow("THERM at the top") << temperatureCaption("Ttherm (", 191) << "Ttherm (191C)";
}

void TstAfcGraph::readingTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TstAfcGraph::drivingChannels_data() {
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QList<int>>("channels");
    // Channel 0 is local, 1 is remote 1 and 2 is remote 2, so the behaviour index is not the
    // channel number. Behaviours without a driving temperature, and -1 for no choice, give an
    // empty list.
    QTest::newRow("remote 1") << 0 << QList<int>{1};
    QTest::newRow("local") << 1 << QList<int>{0};
    QTest::newRow("remote 2") << 2 << QList<int>{2};
    QTest::newRow("full speed") << 3 << QList<int>{};
    QTest::newRow("disabled") << 4 << QList<int>{};
    QTest::newRow("local and remote 2") << 5 << QList<int>{0, 2};
    QTest::newRow("all three") << 6 << QList<int>{0, 1, 2};
    QTest::newRow("manual") << 7 << QList<int>{};
    QTest::newRow("nothing chosen") << -1 << QList<int>{};
}

void TstAfcGraph::drivingChannels() {
    QFETCH(int, behavior);
    QFETCH(QList<int>, channels);
    const auto got = fancontrol::drivingChannels(behavior);
    QCOMPARE(QList<int>(got.begin(), got.end()), channels);
}

void TstAfcGraph::layoutWaitsForGeometry() {
    GraphControls c;
    AfcGraph graph(c.k, BasicAfcVariant);
    graph.DrawTransferCurve(1);
    // Nothing is laid out before the plot area is known.
    QCOMPARE(c.k.HeatingLine[13]->x2(), 0.0f);
    QCOMPARE(c.k.TempRangeLowLBL[0]->caption(), "design");
    graph.SetGraphGeometry();
    // Curve 1 writes to the labels of tab 0 here, so elements 0 and 1 both get their lines and no
    // expected value hangs on which of the two is read.
    c.placeFor(0, graph.geometry());
    c.placeFor(1, graph.geometry());
    graph.DrawTransferCurve(1);
    // Heating ends at 106, 1200 + 106 * 20.7647 = 3401.06. Cooling leaves the ramp 4 units of
    // hysteresis earlier, at 102, where PWM is 100 + 2 * 16 = 132; that is 2170.06, drawn 15 twips
    // higher at 2155.06.
    QVERIFY(std::abs(c.k.HeatingLine[13]->x2() - 3401.06) < 0.01);
    QVERIFY(std::abs(c.k.HeatingLine[19]->y2() - 2155.06) < 0.01);
    QCOMPARE(graph.RampEndTemp(), 106);
    // Curve 1 of the basic window belongs to tab 0's labels only.
    QVERIFY(c.k.TempRangeLowLBL[0]->caption() != "design");
    QCOMPARE(c.k.TempRangeLowLBL[1]->caption(), "design");
}

void TstAfcGraph::tabbedLayoutUsesItsOwnTab() {
    GraphControls c;
    AfcGraph graph(c.k, TabbedAfcVariant);
    graph.SetGraphGeometry();
    // The visible tab shows other limits; tab 2's curve takes those of tab 2 from its lines.
    c.k.MaxPWMSlider[0]->setValue(255);
    c.k.MinPWMSlider[0]->setValue(0);
    c.k.MinPWMLine[0]->setPoints(6480, 3855, 1200, 3855);
    c.placeFor(2, graph.geometry());
    graph.DrawTransferCurve(2);
    QVERIFY(std::abs(c.k.HeatingLine[24]->x2() - 3401.06) < 0.01);
    QVERIFY(std::abs(c.k.HeatingLine[24]->y2() - 1302.06) < 0.01);
    QVERIFY(std::abs(c.k.HeatingLine[30]->x2() - 3318.00) < 0.01);
    QVERIFY(std::abs(c.k.HeatingLine[30]->y2() - 2155.06) < 0.01);
    QVERIFY(c.k.TempRangeHighLBL[2]->caption() != "design");
    QCOMPARE(c.k.TempRangeHighLBL[0]->caption(), "design");
}

void TstAfcGraph::tabClickOnlyFromTheUser() {
    QWidget window;
    window.resize(400, 300);
    auto* tabs = new TabControl(&window, "FanTab", 360);
    tabs->setGeometry(0, 0, 400, 300);
    QWidget* pages[] = {tabs->addTab("PWM 1"), tabs->addTab("PWM 2"), tabs->addTab("PWM 3")};
    window.show();
    // isVisible is true only once the window itself is shown, so the page checks depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(tabs, &TabControl::Click);

    tabs->setTab(2);
    QCOMPARE(tabs->Tab(), 2);
    QVERIFY(pages[2]->isVisible() && !pages[0]->isVisible());
    QCOMPARE(clicks.count(), 0); // the program's choice

    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(tabs->Tab(), 0);
    QVERIFY(pages[0]->isVisible() && !pages[2]->isVisible());
    QCOMPARE(clicks.count(), 1);
    // Taking the signal out also empties the spy, which the next count of 0 relies on.
    QCOMPARE(clicks.takeFirst().at(0).toInt(), 2); // the tab shown before

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(clicks.count(), 0); // the tab already shown

    bar->setFocus();
    // The keyboard counts as the user too: moving from tab 0 to tab 1 must send the signal just as
    // a click does.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(tabs->Tab(), 1);
    QCOMPARE(clicks.count(), 1);
}

void TstAfcGraph::canvasKeepsTwips() {
    TwipsCanvas canvas(nullptr, "AFCFrame_0");
    auto* line = new TwipsLine(&canvas, "TminLine_1");
    QSignalSpy changes(&canvas, &TwipsCanvas::itemChanged);
    line->setPoints(3359.5293f, 600, 3359.5293f, 3840);
    // Four coordinates set in one call make one signal.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(canvas.findChild<TwipsLine*>("TminLine_1"), line);
    QVERIFY(std::abs(line->x1() - 3359.5293) < 0.0001);
    auto* label = new TwipsLabel(&canvas, "TMinLBL_1", "T Min");
    label->setPlace(2509.5293f, 3885, 1815, 255);
    QVERIFY(std::abs(label->left() - 2509.5293) < 0.0001);
    // Shown at the nearest pixel, 15 twips each.
    QCOMPARE(label->geometry(), QRect(167, 259, 121, 17));
    QCOMPARE(label->caption(), "T Min");
    QCOMPARE(canvas.items().size(), std::size_t{1}); // labels are widgets, not painted items
    QVERIFY(!canvas.grab().isNull());
}

// The window's timer sets every line and shape again on each tick: only a real change has the
// canvas painted again.
void TstAfcGraph::canvasRepaintsOnlyForChanges() {
    TwipsCanvas canvas(nullptr, "AFCFrame_0");
    auto* line = new TwipsLine(&canvas, "TminLine_1");
    auto* shape = new TwipsShape(&canvas, "TminShape_1");
    line->setPoints(3360, 600, 3360, 3840);
    shape->setGeometry(100, 200, 300, 400);
    shape->setColors(Qt::red, Qt::black);
    // The spy starts after the first placement, so it counts only what the repeated, identical
    // calls send.
    QSignalSpy changes(&canvas, &TwipsCanvas::itemChanged);
    line->setPoints(3360, 600, 3360, 3840);
    line->setX1(3360);
    line->setY2(3840);
    line->setVisible(line->isVisible());
    shape->setGeometry(100, 200, 300, 400);
    shape->setLeft(100);
    shape->setColors(Qt::red, Qt::black);
    QCOMPARE(changes.count(), 0);
    // One pixel, 15 twips, for each item: two real changes, two signals.
    line->setX1(3375);
    shape->setWidth(315);
    QCOMPARE(changes.count(), 2);

    // Shown: a line moved and put back before the event loop runs paints nothing; a move paints.
    canvas.resize(400, 300);
    int paints = 0;
    // Declared after the canvas and the counter, so it is destroyed before either of them.
    PaintWatch watch(&canvas, &paints);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QTRY_VERIFY(paints > 0);
    // The showing's paints are over: 50 ms go by without one.
    QVERIFY(QTest::qWaitFor(
        [&paints] {
            const int seen = paints;
            QTest::qWait(50);
            return paints == seen;
        },
        20000));
    paints = 0;
    // Both calls are real changes, yet the picture ends as it was last painted. The canvas
    // therefore has to compare when the event loop runs, not ask for a paint at each change.
    line->setY1(900);
    line->setY1(600);
    QTest::qWait(50);
    QCOMPARE(paints, 0);
    line->setY1(900);
    QTRY_COMPARE(paints, 1);
}

QTEST_MAIN(TstAfcGraph)
#include "tst_afcgraph.moc"
