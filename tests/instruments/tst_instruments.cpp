/*
 * Drives the slider, toggle, lamp, linear gauge, strip chart and percentage bar as a program and a
 * user would, and checks their values, signals and pixels. Table-driven tests take their rows from
 * the slot of the same name ending in _data; most build a fresh widget, set it up by program
 * calls, and attach a signal or paint recorder after that so the set-up leaves no trace in it.
 * Input is simulated with QTest events, which need an exposed window, while pictures come from
 * grab(), which works on a widget that was never shown. The chart tests compare a chart painted
 * bit by bit with a second one given the same points at once, so both must go through the same
 * set-up and point helpers. Paint tests first wait until the widget is quiet and then count what
 * one change causes.
 */
#include "platform/instruments/gslider.h"
#include "platform/instruments/lgauge.h"
#include "platform/instruments/percent.h"
#include "platform/instruments/strip.h"
#include "platform/instruments/toggle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

using namespace instruments;

namespace {

// Records the slider's notifications in the order they arrive, e.g. "display 101".
class SliderLog : public QObject {
public:
    // The log is the context object of the three connections, so they end when it is destroyed.
    // QString::arg writes a double with up to six significant digits, so 101.0 is logged as
    // "display 101" and 12.5 as "display 12.5".
    explicit SliderLog(GSlider& s) {
        connect(&s, &GSlider::display, this,
                [this](double v) { events << QStringLiteral("display %1").arg(v); });
        connect(&s, &GSlider::change, this,
                [this](double v) { events << QStringLiteral("change %1").arg(v); });
        connect(&s, &GSlider::commit, this,
                [this](double v) { events << QStringLiteral("commit %1").arg(v); });
    }
    // Matches on the kind followed by a space, so the kind must be given as the whole word:
    // "change" counts "change 101", while "chan" counts nothing.
    int count(const QString& kind) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const QString& e) { return e.startsWith(kind + ' '); }));
    }
    QStringList events;
};

// Sends the event synchronously, so the widget has handled it on return. The delta goes in as the
// angle, with no pixel delta; 120 is one notch of an ordinary mouse wheel, and a positive value
// turns it away from the user.
void wheel(QWidget& w, int delta) {
    const QPointF pos = QRectF(w.rect()).center();
    QWheelEvent event(pos, w.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
}

// Compares red, green and blue separately, limits included, and ignores alpha. With a tolerance of
// 8, 200 matches 208 but not 209.
bool near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Centre of the run of pixels of the given colour along one row; -1 when none.
double runCentre(const QImage& img, int y, const QColor& color) {
    // Keeps just the outermost matches and does not look for holes between them: pixels 10 to 13
    // give 11.5, but two separate runs at 10 and 30 would give 20. Callers must pick a row on
    // which the colour occurs in one place.
    int first = -1;
    int last = -1;
    for (int x = 0; x < img.width(); ++x)
        if (near(img.pixelColor(x, y), color, 8)) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? -1 : (first + last) / 2.0;
}

// The quotient is compared with its nearest whole number, since a division of doubles may miss it
// slightly: 190 / 5 = 38 passes, 191 / 5 = 38.2 does not. The step must not be 0, so callers that
// allow step 0 test for it first.
bool isMultiple(double v, double step) {
    const double k = v / step;
    return std::abs(k - std::round(k)) < 1e-6;
}

// The region of every paint a widget gets.
class PaintLog : public QObject {
public:
    // The log becomes a child of the widget it watches. One that lives on the stack must therefore
    // be declared after the widget, so that it is destroyed first; otherwise the widget would
    // delete its child, which is a local variable.
    explicit PaintLog(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    QList<QRegion> paints;

    // Waits for a first paint and then until five frames pass without one; forgets them.
    void settle() {
        // Without a first paint the quiet period below could be over before the window system has
        // asked for any picture at all.
        QTRY_VERIFY(!paints.isEmpty());
        // Forty rounds of five frames bound the wait. A widget that never comes to rest leaves the
        // loop too, and its later paints then show up in the caller's own counts.
        for (int tries = 0; tries < 40; ++tries) {
            const auto seen = paints.size();
            QTest::qWait(5 * Strip::FrameMs);
            if (paints.size() == seen)
                break;
        }
        // From here the list holds only what the caller's next change causes, which is why tests
        // can compare its size with 0 or 1.
        paints.clear();
    }

protected:
    // Notes the region before the widget sees the event. Returning false passes the event on; true
    // would swallow it and the widget would never paint.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// What the screen shows of a window, and what a widget paints from scratch.
QImage onScreen(QWidget& window) {
    // Reads the pixels from the screen itself, so the window must be exposed and its last paint
    // flushed; callers retry the comparison for that reason. The fixed format matters because
    // QImage's equality also compares formats.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// grab() renders the whole widget off screen, independent of which regions were repainted before,
// and works for a widget that was never shown.
QImage paintedWhole(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Chart set-ups by name, as the program's windows make them.
void setUpStrip(Strip& s, const QString& setup) {
    // All set-ups share one size, so that pictures of two charts with the same set-up can be
    // compared pixel by pixel.
    s.resize(300, 200);
    if (setup == "logic") { // the register display's view of 8 bits
        s.setTraceCount(8);
        for (int t = 0; t < 8; ++t) {
            // The history of 192 points decides which rows of the picture test show a trace still
            // filling (150 points) and which one that drops old points (300).
            s.setTracePoints(t, 192);
            s.setTraceStyle(t, Strip::Steps);
        }
        // Eight units of height give each bit a lane of its own: bit k is drawn between k and k +
        // 1.
        s.setRangeMax(8);
        s.setViewMax(8);
    } else if (setup == "steady, filling") { // a steady board watched, the charts not yet full
        // The unequal histories make the traces fill at different times. After 300 points the
        // third has been full since point 250 while the first two are still filling; after 430 all
        // three are past their history.
        s.setTraceCount(3);
        s.setTracePoints(0, 400);
        s.setTracePoints(1, 400);
        s.setTracePoints(2, 250);
    } else {
        // Takes "lines", "gaps", "auto scale" and "steady", and any other name as well, so a
        // misspelt set-up silently becomes "lines".
        s.setTraceCount(2);
        // For "steady" the short history of 40 is full long before the value settles at point 60,
        // so the later points meet a full trace of equal values.
        s.setTracePoints(0, setup == "steady" ? 40 : 192);
        s.setTracePoints(1, 150);
        if (setup == "auto scale")
            s.setAutoScale(1);
    }
}

// Point i of a set-up: waves, bit patterns, gaps or a steady value.
void addStripPoint(Strip& s, const QString& setup, int i) {
    // Depends on nothing but the set-up and i, so two charts fed with the same sequence of i hold
    // the same points. The picture comparisons rely on that.
    if (setup == "logic") {
        // 37 is odd, so the low byte takes all 256 patterns before it repeats. For example, i = 1
        // gives 0x25 and i = 7 gives 259 & 0xFF = 3.
        const int value = (i * 37) & 0xFF;
        // Bit k goes to trace k, at k + 0.9 when set and k + 0.1 when clear. For 0x25, bit 0 is
        // set and lands at 0.9, bit 1 is clear and lands at 1.1.
        for (int k = 7; k >= 0; --k)
            s.addPoint(k + ((value >> k) & 1 ? 0.9 : 0.1), k);
        return;
    }
    if (setup == "steady") {
        // Cycles through 40, 41 and 42 for the first 60 points and stays at 42 from then on. By
        // point 100 a history of 40 holds nothing but 42.
        s.addPoint(i < 60 ? 40 + i % 3 : 42, 0);
        return;
    }
    if (setup == "steady, filling") {
        // Whole-number division makes blocks of 45 points: 0 to 44 give 60.5, 45 to 89 give 61, 90
        // to 134 give 60.5 again.
        s.addPoint(i / 45 % 2 ? 61 : 60.5, 0); // a step now and then
        s.addPoint(25, 1);
        // NaN stands for a reading that is not there. It falls on points 5, 102, 199 and 296, so
        // it occurs both before and after this trace of 250 is full.
        s.addPoint(i % 97 == 5 ? qQNaN() : 80, 2); // a missed read now and then
        return;
    }
    // Pushes the first trace up and the second down by half a unit per point. At point 259 that is
    // 129.5, so automatic scaling has to widen at both ends, below zero too.
    const double grow = setup == "auto scale" ? i * 0.5 : 0;
    // The first three points of every 37 are missing, on both traces at once, starting with point
    // 0: the trace begins with a gap.
    const bool gap = setup == "gaps" && i % 37 < 3;
    s.addPoint(gap ? qQNaN() : 50 + 40 * std::sin(i * 0.05) + grow, 0);
    s.addPoint(gap ? qQNaN() : 30 + 20 * std::cos(i * 0.11) - grow, 1);
}

// A change made after the points.
void changeStrip(Strip& s, const QString& change) {
    // An empty name changes nothing, which the rows without a later change use. An unknown name
    // does the same.
    if (change == "clear")
        s.clear();
    else if (change == "title")
        s.setTitle("Remote 2");
    else if (change == "caption colour")
        s.setCaptionColor(1, 0x00ff00);
    else if (change == "trace colour")
        s.setTraceColor(0, 0xff00ff);
    else if (change == "zoom")
        s.setViewMax(60);
    else if (change == "size")
        s.resize(350, 180);
    else if (change == "font")
        s.setFont(QFont(s.font().family(), 14));
    else if (change == "back colour")
        s.setBackColor(QColor(0xff, 0xff, 0xe0));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, leaving out those ending in
// _data, which it calls to fill the table of the test they are named after. A new test must
// therefore be declared among the slots to run at all.
class TestInstruments : public QObject {
    Q_OBJECT

private slots:
    // Slider
    void sliderProgramSetRaisesDisplayOnly_data();
    void sliderProgramSetRaisesDisplayOnly();
    void sliderRangeChangeAtRunTime();
    void sliderUserActions_data();
    void sliderUserActions();
    void sliderDragCommitsOnRelease();
    void sliderPressWithoutMoveCommitsNothing();
    void sliderProgramSetWhileDraggingWaitsForRelease();
    void sliderVertical();
    void sliderRendersThumbAtValue_data();
    void sliderRendersThumbAtValue();

    // Toggle and lamp
    void toggleProgramSetRaisesNothing();
    void toggleUserFlips_data();
    void toggleUserFlips();
    void lampTakesNoInput();
    void lampColours_data();
    void lampColours();

    // Linear gauge
    void gaugeProgramSetsRaiseNothing();
    void gaugeDragMarker_data();
    void gaugeDragMarker();
    void gaugeDragZoneMovesBothValues_data();
    void gaugeDragZoneMovesBothValues();
    void gaugeHiddenPointerIsNotDraggable_data();
    void gaugeHiddenPointerIsNotDraggable();
    void gaugeRendersBarAndPointer();

    // Strip chart
    void stripHistoryIsBounded_data();
    void stripHistoryIsBounded();
    void stripTraceCount();
    void stripHiddenChartKeepsPointsAndTakesNone();
    void stripLogicSetupByDispatch();
    void stripRangeSetInAnyOrder();
    void stripZoomArrows();
    void stripCaptionSettingGivenToTrace();
    void stripRendersTraceAndTitle();
    void stripScreenEqualsFreshPicture_data();
    void stripScreenEqualsFreshPicture();
    void stripPaintsPointsOncePerFrame();
    void stripPartlyCovered();
    void stripPaintsOnlyTheChangedBand_data();
    void stripPaintsOnlyTheChangedBand();
    void stripPaintsEveryBandOfOnePass();

    // Percentage bar
    void percentValues_data();
    void percentValues();
    void percentRendersFill();

    // Every instrument
    void paintsOnlyWhenTheShownValueChanges_data();
    void paintsOnlyWhenTheShownValueChanges();

private:
    // Stands outside the slots, and takes an argument, so Qt Test does not run it as a test.
    void setupTwoLimitGauge(LGauge& g);
};

// ---------------------------------------------------------------- slider

void TestInstruments::sliderProgramSetRaisesDisplayOnly_data() {
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("displays");
    QTest::newRow("inside the range") << 0.0 << 100.0 << 100.0 << 1;
    // Setting the value already held must stay silent; a window that sets the same reading again
    // and again would otherwise cause a stream of signals.
    QTest::newRow("same value") << 40.0 << 40.0 << 40.0 << 0;
    // The default range is 0 to 255, so 300 is held at 255 and, in the next row, -5 at 0. The
    // signal count stays 1: the limited value is announced, once.
    QTest::newRow("above the range") << 10.0 << 300.0 << 255.0 << 1;
    QTest::newRow("below the range") << 10.0 << -5.0 << 0.0 << 1;
    // Program sets are not rounded. Dragging differs: it yields whole steps, as the drag test
    // checks.
    QTest::newRow("fraction kept") << 0.0 << 12.5 << 12.5 << 1;
}

void TestInstruments::sliderProgramSetRaisesDisplayOnly() {
    QFETCH(double, initial);
    QFETCH(double, set);
    QFETCH(double, expected);
    QFETCH(int, displays);
    GSlider s;
    // Done before the log is attached, so that the signal of this first set is not counted.
    s.setValue(initial);
    SliderLog log(s);
    s.setValue(set);
    QCOMPARE(s.value(), expected);
    QCOMPARE(log.count("display"), displays);
    QCOMPARE(log.count("change"), 0);
    QCOMPARE(log.count("commit"), 0);
    // The Qt property must show the same limited value as the getter.
    QCOMPARE(s.property("Value").toDouble(), expected);
}

void TestInstruments::sliderRangeChangeAtRunTime() {
    GSlider s;
    QCOMPARE(s.maximum(), 255.0);
    s.setValue(200);
    SliderLog log(s);
    // Lowering the maximum below the current 200 pulls the value down to 15. That is the program's
    // doing, so it is shown as "display" and neither as "change" nor "commit".
    s.setMaximum(15);
    QCOMPARE(s.property("Max").toDouble(), 15.0);
    QCOMPARE(s.value(), 15.0);
    QCOMPARE(log.events, QStringList{"display 15"});
    // A minimum of 20 lies above the maximum of 15. Raising the maximum to 20 leaves a range of a
    // single value, which the slider's value must follow.
    s.setMinimum(20); // Max follows so that the range stays whole
    QCOMPARE(s.maximum(), 20.0);
    QCOMPARE(s.value(), 20.0);
    QCOMPARE(log.count("change") + log.count("commit"), 0);
}

enum class Action {
    Right,
    Left,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    WheelUp,
    WheelDown,
    TrackAbove,
    TrackBelow
};
// Lets addColumn() and QFETCH carry an Action through Qt's meta type system.
Q_DECLARE_METATYPE(Action)

void TestInstruments::sliderUserActions_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("expected");
    // Default range 0..255: a page is a tenth of it, 26.
    QTest::newRow("right arrow") << Action::Right << 100.0 << 101.0;
    QTest::newRow("left arrow") << Action::Left << 100.0 << 99.0;
    QTest::newRow("up arrow") << Action::Up << 100.0 << 101.0;
    QTest::newRow("down arrow") << Action::Down << 100.0 << 99.0;
    // A tenth of 255 is 25.5, rounded up to the page of 26, hence 126 here and 74 for page down.
    QTest::newRow("page up") << Action::PageUp << 100.0 << 126.0;
    QTest::newRow("page down") << Action::PageDown << 100.0 << 74.0;
    QTest::newRow("home") << Action::Home << 100.0 << 0.0;
    QTest::newRow("end") << Action::End << 100.0 << 255.0;
    QTest::newRow("wheel up") << Action::WheelUp << 100.0 << 101.0;
    QTest::newRow("wheel down") << Action::WheelDown << 100.0 << 99.0;
    QTest::newRow("track click beyond the thumb") << Action::TrackAbove << 100.0 << 126.0;
    QTest::newRow("track click before the thumb") << Action::TrackBelow << 100.0 << 74.0;
    // 250 + 26 would be 276; the value stops at 255 and the shortened step still counts as a
    // user's change.
    QTest::newRow("page up stops at the top") << Action::PageUp << 250.0 << 255.0;
    // At the end of the range the key has no effect, and the test then expects no signal at all,
    // not even a commit.
    QTest::newRow("right arrow at the top changes nothing") << Action::Right << 255.0 << 255.0;
    QTest::newRow("track click at the bottom changes nothing") << Action::TrackBelow << 0.0 << 0.0;
}

void TestInstruments::sliderUserActions() {
    QFETCH(Action, action);
    QFETCH(double, start);
    QFETCH(double, expected);
    GSlider s;
    s.resize(169, 25);
    s.setCaption("Max PWM Duty Cycle ");
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // The start value is set before the log is attached, and before the rectangles are read,
    // because the thumb's place depends on it.
    s.setValue(start);
    SliderLog log(s);
    const QRect track = s.trackRect();
    const QRect thumb = s.thumbRect();
    // The keys the slider answers, each the action of its name.
    static const QHash<Action, Qt::Key> keys = {
        {Action::Right, Qt::Key_Right},   {Action::Left, Qt::Key_Left},
        {Action::Up, Qt::Key_Up},         {Action::Down, Qt::Key_Down},
        {Action::PageUp, Qt::Key_PageUp}, {Action::PageDown, Qt::Key_PageDown},
        {Action::Home, Qt::Key_Home},     {Action::End, Qt::Key_End}};
    // The default branch sends the key looked up in the table. A new action that is neither a key
    // nor given a case here would look up a missing entry, so it needs one or the other.
    switch (action) {
    default:
        QTest::keyClick(&s, keys.value(action));
        break;
    case Action::WheelUp:
        wheel(s, 120);
        break;
    case Action::WheelDown:
        wheel(s, -120);
        break;
    case Action::TrackAbove:
        // One pixel inside the track's end. At the start value of 100 the thumb is well away from
        // there, so the click hits bare track and pages.
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(track.right() - 1, track.center().y()));
        break;
    case Action::TrackBelow:
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(track.left() + 1, track.center().y()));
        break;
    }
    // At value 0 the thumb covers the left end of the track, so there is no track before it to
    // click. The check makes sure that this row really tests a press on the thumb.
    if (action == Action::TrackBelow && start == 0.0)
        QVERIFY(thumb.left() <= track.left() + 1); // the click landed on the thumb itself
    QCOMPARE(s.value(), expected);
    if (expected == start) {
        QVERIFY2(log.events.isEmpty(), qPrintable(log.events.join(", ")));
    } else {
        // QString::number and the log's arg() use the same default number format, so the texts
        // agree. The order is part of the contract: shown first, then changed by the user, then
        // committed, once each for a single action.
        const QString v = QString::number(expected);
        QCOMPARE(log.events, (QStringList{"display " + v, "change " + v, "commit " + v}));
    }
}

void TestInstruments::sliderDragCommitsOnRelease() {
    GSlider s;
    s.resize(169, 25);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValue(100);
    SliderLog log(s);
    const QRect thumb = s.thumbRect();
    // The later moves are offsets from this point. Pressing on the thumb, not on the track, is
    // what starts a drag instead of a page step.
    const QPoint grab = thumb.center();
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    QVERIFY(s.isDragging());
    QTest::mouseMove(&s, grab + QPoint(10, 0));
    const double afterFirst = s.value();
    QVERIFY(afterFirst > 100);
    QTest::mouseMove(&s, grab + QPoint(25, 0));
    QVERIFY(s.value() > afterFirst);
    // Two moves that each change the value raise display and change twice, while the commit waits
    // for the button to go up.
    QCOMPARE(log.count("commit"), 0);
    QCOMPARE(log.count("display"), 2);
    QCOMPARE(log.count("change"), 2);
    // Checked after an arbitrary pixel offset, where the position alone would hardly give a whole
    // number.
    QCOMPARE(s.value(), std::round(s.value())); // dragged values are whole steps
    // Beyond the end of the track the value stops at the top.
    QTest::mouseMove(&s, QPoint(s.width() + 50, grab.y()));
    // The pointer is 50 pixels outside the widget, yet the drag goes on and the value is held at
    // the maximum.
    QCOMPARE(s.value(), 255.0);
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(s.width() + 50, grab.y()));
    QVERIFY(!s.isDragging());
    // However many moves there were, the release commits once, with the final value.
    QCOMPARE(log.count("commit"), 1);
    QCOMPARE(log.events.last(), QStringLiteral("commit 255"));
}

void TestInstruments::sliderPressWithoutMoveCommitsNothing() {
    GSlider s;
    s.resize(169, 25);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValue(60);
    SliderLog log(s);
    // Press and release at the same spot in the middle of the thumb: the value must not be
    // recomputed from the pixel position, which could shift it by a step, and a commit without a
    // change must not be raised.
    QTest::mouseClick(&s, Qt::LeftButton, {}, s.thumbRect().center());
    QCOMPARE(s.value(), 60.0);
    QVERIFY(log.events.isEmpty());
}

void TestInstruments::sliderProgramSetWhileDraggingWaitsForRelease() {
    GSlider s;
    s.resize(169, 25);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValue(100);
    SliderLog log(s);
    const QPoint grab = s.thumbRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&s, grab + QPoint(20, 0));
    const double dragged = s.value();
    QVERIFY(dragged > 100);
    // Forgets the signals of the drag itself, so that the checks below see just the effect of the
    // program's set.
    log.events.clear();

    s.setValue(10); // e.g. a window's timer following the chip
    // During a drag the user's value wins: the set neither moves the thumb nor raises a signal. It
    // is kept for the release.
    QCOMPARE(s.value(), dragged);
    QVERIFY(log.events.isEmpty());

    QTest::mouseRelease(&s, Qt::LeftButton, {}, grab + QPoint(20, 0));
    // The release first commits what the user chose and then applies the waiting 10, shown as an
    // ordinary program set. In the other order the commit would report the program's value and the
    // user's choice would be lost.
    QCOMPARE(log.events, (QStringList{QStringLiteral("commit %1").arg(dragged), "display 10"}));
    QCOMPARE(s.value(), 10.0);
}

void TestInstruments::sliderVertical() {
    GSlider s;
    s.setOrientation(Qt::Vertical);
    s.resize(33, 169);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValue(100);
    SliderLog log(s);
    QTest::keyClick(&s, Qt::Key_Up);
    QCOMPARE(s.value(), 101.0);
    // Dragging upwards raises the value.
    const QPoint grab = s.thumbRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    // Screen rows grow downwards, so moving up means subtracting from y. A slider that took y as
    // it comes would lower the value here.
    QTest::mouseMove(&s, grab - QPoint(0, 30));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, grab - QPoint(0, 30));
    QVERIFY(s.value() > 101);
    const double dragged = s.value();
    // A click above the thumb pages up.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.trackRect().center().x(), s.trackRect().top() + 1));
    // The page is the same 26 as on a horizontal slider; the minimum covers a drag that ended
    // within a page of the top.
    QCOMPARE(s.value(), std::min(255.0, dragged + 26));
    // One commit each for the key, the drag and the click on the track.
    QCOMPARE(log.count("commit"), 3);
}

void TestInstruments::sliderRendersThumbAtValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lowFraction");
    QTest::addColumn<double>("highFraction");
    // The fractions are of the widget's width of 169 pixels: the centre of the thumb must lie
    // within 0 to 16.9 here, 67.6 to 101.4 for the middle row and 152.1 to 169 for the last.
    QTest::newRow("0 at the left") << 0.0 << 0.0 << 0.1;
    QTest::newRow("128 in the middle") << 128.0 << 0.4 << 0.6;
    QTest::newRow("255 at the right") << 255.0 << 0.9 << 1.0;
}

void TestInstruments::sliderRendersThumbAtValue() {
    QFETCH(double, value);
    QFETCH(double, lowFraction);
    QFETCH(double, highFraction);
    GSlider s;
    s.resize(169, 25);
    s.setCaption("Tmin (40C)");
    s.setBackColor(QColor(0xee, 0xee, 0xee));
    s.setValue(value);
    const QImage img = s.grab().toImage();
    const int row = s.trackRect().center().y();
    // Finds the thumb by the slider's foreground colour along the middle row of the track. No
    // match gives -1, which the next check turns into a failure of its own.
    const double centre = runCentre(img, row, s.foreColor());
    QVERIFY(centre >= 0);
    QVERIFY2(centre >= lowFraction * s.width() && centre <= highFraction * s.width(),
             qPrintable(QString::number(centre)));
    // The caption draws dark text into the band above the track.
    int dark = 0;
    // Each comparison adds 0 or 1. Lightness runs from 0 to 255, so below 100 counts dark text and
    // leaves out the light background set above.
    for (int y = 0; y < s.trackRect().top(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += img.pixelColor(x, y).lightness() < 100;
    QVERIFY(dark > 10);
}

// ---------------------------------------------------------------- toggle and lamp

void TestInstruments::toggleProgramSetRaisesNothing() {
    Toggle t;
    QSignalSpy change(&t, &Toggle::change);
    t.setValue(true);
    QVERIFY(t.value());
    // Goes through the Qt property, which must be as silent as the setter.
    t.setProperty("Value", false);
    QVERIFY(!t.value());
    QCOMPARE(change.count(), 0);
}

void TestInstruments::toggleUserFlips_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("mouse click") << false;
    QTest::newRow("space bar") << true;
}

void TestInstruments::toggleUserFlips() {
    QFETCH(bool, byKey);
    Toggle t;
    t.resize(17, 33);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QSignalSpy change(&t, &Toggle::change);
    // Both ways of flipping run through the same checks, so mouse and key must behave alike.
    auto flip = [&] {
        if (byKey)
            QTest::keyClick(&t, Qt::Key_Space);
        else
            QTest::mouseClick(&t, Qt::LeftButton);
    };
    flip();
    QVERIFY(t.value());
    flip();
    QVERIFY(!t.value());
    QCOMPARE(change.count(), 2);
    // The signal carries the new state, not the old one: true for the first flip, false for the
    // second.
    QCOMPARE(change.at(0).at(0).toBool(), true);
    QCOMPARE(change.at(1).at(0).toBool(), false);
}

void TestInstruments::lampTakesNoInput() {
    Toggle lamp(Toggle::Style::Lamp);
    lamp.resize(9, 17);
    lamp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lamp));
    QSignalSpy change(&lamp, &Toggle::change);
    // Uses the same click and key that flip a toggle in the test above; the lamp style must ignore
    // both.
    QTest::mouseClick(&lamp, Qt::LeftButton);
    QTest::keyClick(&lamp, Qt::Key_Space);
    QVERIFY(!lamp.value());
    QCOMPARE(change.count(), 0);
}

void TestInstruments::lampColours_data() {
    QTest::addColumn<bool>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("True shows red") << true << QColor(Qt::red);
    QTest::newRow("False shows green") << false << QColor(0, 192, 0);
}

void TestInstruments::lampColours() {
    QFETCH(bool, state);
    QFETCH(QColor, colour);
    Toggle lamp;
    // Switches the style after construction, whereas the input test passes it to the constructor,
    // so both ways of making a lamp are covered.
    lamp.setStyle(Toggle::Style::Lamp);
    lamp.resize(9, 17);
    lamp.setValue(state);
    const QImage img = lamp.grab().toImage();
    // Pixel (4, 8) is the exact centre of the 9 by 17 lamp, away from its edges. The default
    // tolerance of 40 per channel leaves room for some shading.
    QVERIFY(near(img.pixelColor(4, 8), colour));
}

// ---------------------------------------------------------------- linear gauge

// The two-limit layout of the visual display on a temperature scale, limits 20 and 80.
void TestInstruments::setupTwoLimitGauge(LGauge& g) {
    g.resize(73, 387);
    g.setMinimum(-64);
    g.setMaximum(191);
    // The pointer setters without an index act on the current pointer, so each setCurrentPointer()
    // must come before the settings meant for that pointer.
    g.setCurrentPointer(1);
    g.setPointerDecimals(3);
    g.setCurrentPointer(0);
    g.setPointerPlacementStart(0);
    g.setPointerPlacementEnd(1);
    g.setPointerSize(0.09);
    g.setPointerShowValue(true);
    g.setPointerDraggable(true);
    g.setPointerDecimals(3);
    // Pointers 2 and 3 are zones that span a lower and an upper value; 0 and 1 are the high and
    // low limit markers. The placements are fractions across the gauge: 0.88 to 1 puts zone 2 at
    // the right edge, 0.01 to 0.14 puts zone 3 at the left.
    g.setCurrentPointer(2);
    g.setPointerPlacementStart(0.88);
    g.setPointerPlacementEnd(1);
    g.setCurrentPointer(3);
    g.setPointerPlacementStart(0.01);
    g.setPointerPlacementEnd(0.14);
    // Uses the indexed setter, which needs no change of the current pointer. A step of 1 makes
    // dragged limits land on whole values.
    for (int i = 0; i < 4; ++i)
        g.setPointerStep(i, 1);
    g.setPointerValue(0, 80);
    g.setPointerValue(1, 20);
    for (int i : {2, 3}) {
        g.setPointerUpperValue(i, 80);
        g.setPointerLowerValue(i, 20);
    }
    // Tests rely on pointer 3 being current after the set-up, e.g. to see that a press on a hidden
    // pointer selects nothing.
    g.setCurrentPointer(3);
}

void TestInstruments::gaugeProgramSetsRaiseNothing() {
    LGauge g;
    QSignalSpy moved(&g, &LGauge::pointerMoved);
    QSignalSpy limit(&g, &LGauge::limitChange);
    // The signal recorders are already attached, so the whole set-up counts as program sets that
    // must stay silent.
    setupTwoLimitGauge(g);
    g.setRedraw(1);
    g.setValue(25.25);
    g.setCaption("25.25 C");
    QCOMPARE(g.property("PointerCount").toInt(), 4);
    QCOMPARE(g.property("CurrentPointer").toInt(), 3);
    // Changing the current pointer redirects the unindexed properties: PointerValue now reads
    // pointer 0, the high limit at 80.
    g.setProperty("CurrentPointer", 0);
    QCOMPARE(g.property("PointerValue").toDouble(), 80.0);
    QCOMPARE(moved.count() + limit.count(), 0);
}

void TestInstruments::gaugeDragMarker_data() {
    QTest::addColumn<int>("pointer");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("expected"); // NaN: the target within a pixel's worth
    QTest::newRow("high limit up") << 0 << 120.0 << 1.0 << qQNaN();
    QTest::newRow("low limit down") << 1 << -10.0 << 1.0 << qQNaN();
    // The scale runs from -64 to 191, so the pull towards 400 is held at 191.
    QTest::newRow("above the scale stops at the maximum") << 0 << 400.0 << 1.0 << 191.0;
    QTest::newRow("below the scale stops at the minimum") << 1 << -300.0 << 1.0 << -64.0;
    QTest::newRow("step 5 snaps to multiples from 0") << 0 << 143.0 << 5.0 << qQNaN();
    // 191 is not a multiple of 5, so the marker must stop at 190, the last multiple inside the
    // scale. Snapping first and limiting afterwards would leave it at 191.
    QTest::newRow("step 5 at the maximum stays on a multiple") << 0 << 400.0 << 5.0 << 190.0;
    QTest::newRow("step 0 does not snap") << 0 << 120.0 << 0.0 << qQNaN();
    QTest::newRow("step 0 above the scale stops at the maximum") << 0 << 400.0 << 0.0 << 191.0;
}

void TestInstruments::gaugeDragMarker() {
    QFETCH(int, pointer);
    QFETCH(double, target);
    QFETCH(double, step);
    QFETCH(double, expected);
    LGauge g;
    setupTwoLimitGauge(g);
    g.setPointerStep(pointer, step);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy moved(&g, &LGauge::pointerMoved);
    QSignalSpy limit(&g, &LGauge::limitChange);
    // The gauge's state is final when the event is raised.
    double valueAtSignal = qQNaN();
    // The unindexed pointerValue() reads the current pointer, so this also fails if the signal
    // came before the dragged pointer was made current.
    connect(&g, &LGauge::pointerMoved, this, [&] { valueAtSignal = g.pointerValue(); });

    const double start = g.pointerValue(pointer);
    const QPoint press = g.pointerHandle(pointer);
    // yForValue() gives smaller rows for higher values, so dragging towards a higher target gives
    // a negative distance.
    const int dy = static_cast<int>(std::lround(g.yForValue(target) - g.yForValue(start)));
    QTest::mousePress(&g, Qt::LeftButton, {}, press);
    QCOMPARE(g.currentPointer(), pointer); // the dragged pointer becomes current
    // Goes halfway first, so that the value must follow from the place of the press and not add up
    // wrongly over several moves.
    QTest::mouseMove(&g, press + QPoint(0, dy / 2));
    QTest::mouseMove(&g, press + QPoint(0, dy));
    QVERIFY(moved.count() >= 1);
    // Moves raise pointerMoved alone; limitChange comes once, at the release below.
    QCOMPARE(limit.count(), 0);
    QCOMPARE(valueAtSignal, g.pointerValue(pointer));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, press + QPoint(0, dy));
    QCOMPARE(limit.count(), 1);

    const double v = g.pointerValue(pointer);
    QVERIFY(v >= -64 && v <= 191);
    if (!std::isnan(expected)) {
        QCOMPARE(v, expected);
    } else {
        // A drag cannot hit a value more finely than a pixel allows: 255 units spread over the
        // scale's height, plus half a step for snapping. On a scale 255 pixels high and with a
        // step of 1 that is 1 + 0.5.
        const double perPixel = 255.0 / g.scaleRect().height();
        QVERIFY2(std::abs(v - target) <= perPixel + step / 2, qPrintable(QString::number(v)));
    }
    if (step > 0)
        QVERIFY2(isMultiple(v, step), qPrintable(QString::number(v)));
    // The other limit did not move.
    QCOMPARE(g.pointerValue(1 - pointer), pointer == 0 ? 20.0 : 80.0);
}

void TestInstruments::gaugeDragZoneMovesBothValues_data() {
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("by");
    QTest::addColumn<double>("lower"); // NaN: 20 + by within a pixel's worth
    QTest::newRow("right zone up 30") << 2 << 30.0 << qQNaN();
    QTest::newRow("left zone down 25") << 3 << -25.0 << qQNaN();
    // The zone keeps its span of 60, so when its upper end stops at 191 the lower end is at 131.
    // Downwards the lower end stops at -64.
    QTest::newRow("far up stops at the top") << 2 << 500.0 << 131.0;
    QTest::newRow("far down stops at the bottom") << 3 << -500.0 << -64.0;
}

void TestInstruments::gaugeDragZoneMovesBothValues() {
    QFETCH(int, zone);
    QFETCH(double, by);
    QFETCH(double, lower);
    LGauge g;
    setupTwoLimitGauge(g);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy moved(&g, &LGauge::pointerMoved);
    QSignalSpy limit(&g, &LGauge::limitChange);
    const QPoint press = g.pointerHandle(zone);
    // The distance in pixels for a change of "by" units, measured from 50, the middle of the zone.
    const int dy = static_cast<int>(std::lround(g.yForValue(50 + by) - g.yForValue(50)));
    QTest::mousePress(&g, Qt::LeftButton, {}, press);
    QTest::mouseMove(&g, press + QPoint(0, dy));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, press + QPoint(0, dy));
    QCOMPARE(g.currentPointer(), zone);
    QVERIFY(moved.count() >= 1);
    QCOMPARE(limit.count(), 1);
    const double lo = g.pointerLowerValue(zone);
    const double up = g.pointerUpperValue(zone);
    // Both ends must move by the same amount, also when one of them reaches the end of the scale.
    // Limiting each end separately would squeeze the zone.
    QCOMPARE(up - lo, 60.0);
    QVERIFY(isMultiple(lo, 1) && isMultiple(up, 1));
    // For the free rows the lower end may be off by one pixel's worth plus 0.5, half the step of
    // 1.
    if (std::isnan(lower))
        QVERIFY2(std::abs(lo - (20 + by)) <= 255.0 / g.scaleRect().height() + 0.5,
                 qPrintable(QString::number(lo)));
    else
        QCOMPARE(lo, lower);
    // The limit markers and the other zone are the window's business.
    QCOMPARE(g.pointerValue(0), 80.0);
    QCOMPARE(g.pointerLowerValue(zone == 2 ? 3 : 2), 20.0);
}

void TestInstruments::gaugeHiddenPointerIsNotDraggable_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("size");
    // A pointer can be hidden in two ways, by a placement without width or by a size of 0, and
    // both must take it out of drawing and dragging.
    QTest::newRow("placed 0..0") << 0.0 << 0.0 << 0.09;
    QTest::newRow("size 0") << 0.0 << 1.0 << 0.0;
}

void TestInstruments::gaugeHiddenPointerIsNotDraggable() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, size);
    LGauge g;
    setupTwoLimitGauge(g);
    // Single-limit layout: only pointer 1 remains; pointer 0 sits away from it.
    g.setPointerPlacementStart(0, start);
    g.setPointerPlacementEnd(0, end);
    g.setPointerSize(0, size);
    // Uses the indexed setters, so that pointer 3 stays current for the check below.
    for (int zone : {2, 3}) {
        g.setPointerPlacementStart(zone, 0);
        g.setPointerPlacementEnd(zone, 0);
    }
    g.setPointerValue(0, 150);
    // A colour of its own, so that the row can be searched for it afterwards without finding
    // another part of the gauge.
    g.setPointerColor(0, QColor(0xd0, 0, 0));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QVERIFY(!g.isPointerShown(0));
    QSignalSpy moved(&g, &LGauge::pointerMoved);
    QSignalSpy limit(&g, &LGauge::limitChange);

    // The spot where pointer 0 would be if it were shown: the middle of the gauge, on the row of
    // 150.
    const QPoint at(g.width() / 2, static_cast<int>(std::lround(g.yForValue(150))));
    QTest::mousePress(&g, Qt::LeftButton, {}, at);
    QTest::mouseMove(&g, at + QPoint(0, 40));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, at + QPoint(0, 40));
    QCOMPARE(g.pointerValue(0), 150.0);
    // Still the pointer left current by the set-up. A press that selected the hidden pointer would
    // have made it 0.
    QCOMPARE(g.currentPointer(), 3);
    QCOMPARE(moved.count() + limit.count(), 0);
    // Zones placed 0..0 cannot be dragged either.
    QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(2, static_cast<int>(g.yForValue(50))));
    QTest::mouseMove(&g, QPoint(2, static_cast<int>(g.yForValue(90))));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(2, static_cast<int>(g.yForValue(90))));
    QCOMPARE(g.pointerLowerValue(3), 20.0);
    QCOMPARE(moved.count(), 0);

    // Nothing red is drawn on its row; pointer 1 still is.
    const QImage img = g.grab().toImage();
    // -1 means that no pixel of the row has the colour. The check on pointer 1 below shows that
    // the gauge was drawn and that the search finds a visible marker.
    QCOMPARE(runCentre(img, at.y(), QColor(0xd0, 0, 0)), -1.0);
    QVERIFY(runCentre(img, static_cast<int>(std::lround(g.yForValue(20))), g.pointerColor(1)) >= 0);
}

void TestInstruments::gaugeRendersBarAndPointer() {
    LGauge g;
    setupTwoLimitGauge(g);
    g.setBackColor(QColor(0xee, 0xee, 0xee));
    g.setValue(0);
    g.setCaption("0 C");
    const QImage img = g.grab().toImage();
    // The high limit marker crosses the gauge at its value.
    const int yHigh = static_cast<int>(std::lround(g.yForValue(80)));
    // The marker is placed from 0 to 1, across the full width, so the centre of its run lies near
    // 36.5 on a gauge 73 pixels wide.
    const double centre = runCentre(img, yHigh, g.pointerColor(0));
    QVERIFY2(std::abs(centre - g.width() / 2.0) < 4, qPrintable(QString::number(centre)));
    // The bar is filled from the bottom up to the value and empty above it.
    const int x = g.width() / 2;
    // The value is 0, so the row of -40 lies in the filled part and the row of 40 in the empty,
    // white part.
    QVERIFY(near(img.pixelColor(x, static_cast<int>(g.yForValue(-40))), g.foreColor(), 8));
    QVERIFY(near(img.pixelColor(x, static_cast<int>(g.yForValue(40))), Qt::white, 8));
    // The zones show at the edges between the limits.
    QVERIFY(img.pixelColor(g.width() - 3, static_cast<int>(g.yForValue(50))) != g.backColor());
    // 150 lies above the zone's upper value of 80, so the same column must show plain background
    // there.
    QVERIFY(img.pixelColor(g.width() - 3, static_cast<int>(g.yForValue(150))) == g.backColor());
    // The caption writes dark text under the scale.
    int dark = 0;
    // Starts 20 rows below the scale, so that marks and numbers at its lower end are not taken for
    // the caption.
    for (int y = g.scaleRect().bottom() + 20; y < img.height(); ++y)
        for (int xx = 0; xx < img.width(); ++xx)
            dark += img.pixelColor(xx, y).lightness() < 100;
    QVERIFY(dark > 5);
}

// ---------------------------------------------------------------- strip chart

void TestInstruments::stripHistoryIsBounded_data() {
    QTest::addColumn<double>("capacity"); // 0: the default
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("kept");
    QTest::newRow("192 points") << 192.0 << 500 << 192;
    QTest::newRow("default") << 0.0 << 5000 << Strip::DefaultTracePoints;
    QTest::newRow("fewer than the history") << 192.0 << 50 << 50;
    // A capacity below the minimum is raised to it, and in the next row one above the maximum is
    // lowered. Ten points over the maximum show that the limit really holds.
    QTest::newRow("too small a history") << 1.0 << 10 << Strip::MinTracePoints;
    QTest::newRow("too large a history") << 1e9 << Strip::MaxTracePoints + 10 << Strip::MaxTracePoints;
}

void TestInstruments::stripHistoryIsBounded() {
    QFETCH(double, capacity);
    QFETCH(int, added);
    QFETCH(int, kept);
    Strip s;
    // Selects the trace for the unindexed setTracePoints(); addPoint() names its trace itself.
    s.setTraceIndex(3);
    if (capacity > 0)
        s.setTracePoints(capacity);
    for (int i = 0; i < added; ++i)
        s.addPoint(i, 3);
    // Point i has the value i, so the values tell which points were kept. With 500 added and 192
    // kept, the front must be 308 and the back 499: the oldest go first.
    QCOMPARE(s.pointCount(3), kept);
    const std::vector<double> p = s.points(3);
    QCOMPARE(p.front(), double(added - kept));
    QCOMPARE(p.back(), double(added - 1));
    QCOMPARE(s.pointCount(2), 0);
}

void TestInstruments::stripTraceCount() {
    Strip s;
    QVERIFY(s.traceCount() >= 16);
    QVERIFY(s.setDispatchProperty(Strip::DispTraceCount, 16));
    // Traces count from 0, so 15 is the last of 16. The points for 16 and -1 must be dropped
    // without adding a trace or touching another one.
    s.addPoint(1, 15);
    s.addPoint(1, 16); // no such trace
    s.addPoint(1, -1);
    QCOMPARE(s.pointCount(15), 1);
    QCOMPARE(s.pointCount(16), 0);
    // Too many traces are cut to the maximum, not refused.
    s.setTraceCount(100);
    QCOMPARE(s.traceCount(), Strip::MaxTraces);
    s.setTraceCount(1);
    QCOMPARE(s.traceCount(), 1);
    // With one trace left, 0 is the only index that still names a trace.
    QCOMPARE(s.traceIndex(), 0);
}

void TestInstruments::stripHiddenChartKeepsPointsAndTakesNone() {
    QWidget window;
    // The window is the parent and deletes the chart.
    Strip* s = new Strip(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (double v : {1.0, 2.0, 3.0})
        s->addPoint(v, 0);
    // Hiding keeps the three points but makes the chart drop new ones. Being off screen is not
    // enough for that: other tests add points to charts that were never shown, and those are kept.
    s->hide();
    s->addPoint(4, 0);
    s->addPoint(5, 1);
    QCOMPARE(s->points(0), (std::vector<double>{1, 2, 3}));
    QCOMPARE(s->pointCount(1), 0);
    s->show();
    s->addPoint(6, 0);
    // The point after showing again follows 3 directly; the 4 dropped while hidden leaves neither
    // a value nor a gap.
    QCOMPARE(s->points(0), (std::vector<double>{1, 2, 3, 6}));
}

// The register display control's set-up of a logic view of 8 bits, then one sample of 0xA5.
void TestInstruments::stripLogicSetupByDispatch() {
    Strip s;
    for (int t = 0; t < 3; ++t)
        s.addPoint(100, t);
    // Empties the traces that were just filled, so that the later check sees one sample per trace
    // and not the old 100.
    QVERIFY(s.invokeDispatch(Strip::DispClear));
    QVERIFY(s.setDispatchProperty(Strip::DispAutoScale, 0));
    QCOMPARE(s.pointCount(0), 0);
    QVERIFY(s.setDispatchProperty(Strip::DispTraceCount, 8));
    for (int t = 0; t < 8; ++t) {
        // The index comes as an unsigned char and the history as a float, so the setter has to
        // convert what it is given instead of expecting one type.
        QVERIFY(s.setDispatchProperty(Strip::DispTraceIndex, QVariant::fromValue<uchar>(uchar(t))));
        QVERIFY(s.setDispatchProperty(Strip::DispTracePoints, QVariant::fromValue(192.0f)));
        QVERIFY(s.setDispatchProperty(Strip::DispTraceStyle, 1));
    }
    QVERIFY(s.setDispatchProperty(Strip::DispRangeMax, 8));
    QVERIFY(s.setDispatchProperty(Strip::DispViewMax, 8));
    const int value = 0xA5;
    // Checked against 0xA5, binary 10100101: bits 0, 2, 5 and 7 are set and lie at k + 0.9, the
    // others at k + 0.1. This gives the list below.
    for (int k = 7; k >= 0; --k)
        QVERIFY(s.invokeDispatch(Strip::DispAddPoint, {k + ((value >> k) & 1 ? 0.9 : 0.1), k}));

    QCOMPARE(s.traceCount(), 8);
    const double expected[] = {0.9, 1.1, 2.9, 3.1, 4.1, 5.9, 6.1, 7.9};
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(s.points(k), std::vector<double>{expected[k]});
        QCOMPARE(s.tracePoints(k), 192);
        QCOMPARE(s.traceStyle(k), int(Strip::Steps));
    }
    QCOMPARE(s.shownRange(), std::make_pair(0.0, 8.0));
    QCOMPARE(s.dispatchProperty(Strip::DispRangeMax).toDouble(), 8.0);
    QCOMPARE(s.rangeMin(), 0.0);
    // An unknown property, and a method called with too few arguments, must be refused with false.
    QVERIFY(!s.setDispatchProperty(999, 1));
    QVERIFY(!s.invokeDispatch(Strip::DispAddPoint, {1.0}));
}

void TestInstruments::stripRangeSetInAnyOrder() {
    Strip s;
    QCOMPARE(s.shownRange().first, 0.0);
    s.setAutoScale(0);
    // The view is set below the range minimum of that moment, before the range itself is widened.
    // The order must not matter: a view cut to the old range would lose the -64.
    s.setViewMin(-64);
    s.setRangeMax(191);
    s.setViewMax(191);
    s.setRangeMin(-64);
    QCOMPARE(s.shownRange(), std::make_pair(-64.0, 191.0));
    // From there to the standard range, lower bound first.
    s.setViewMin(-128);
    // Neither range bound is changed here, and -128 lies below the range minimum of -64. The shown
    // range follows the view nevertheless.
    s.setViewMax(127);
    QCOMPARE(s.shownRange(), std::make_pair(-128.0, 127.0));
}

void TestInstruments::stripZoomArrows() {
    Strip s("Temperature", {"Local"});
    s.resize(401, 385);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // An eighth of the plot's height is the drag distance that changes the span by a factor of
    // two.
    const int unit = s.plotRect().height() / 8;

    // The top arrow dragged down by one unit halves the span.
    QPoint top = s.topArrowRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, top);
    QTest::mouseMove(&s, top + QPoint(0, unit));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, top + QPoint(0, unit));
    // The span of 100 becomes 50, to within 1 because the drag moves by whole pixels. The lower
    // end must stay exactly where it was.
    QVERIFY(std::abs(s.viewMax() - 50) < 1);
    QCOMPARE(s.viewMin(), 0.0);

    // The bottom arrow dragged down zooms out below.
    const QPoint bottom = s.bottomArrowRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, bottom);
    QTest::mouseMove(&s, bottom + QPoint(0, unit));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, bottom + QPoint(0, unit));
    // One unit outwards doubles the span of 50 to about 100. The upper end stays near 50, so the
    // lower end goes to about -50.
    QVERIFY(s.viewMin() < -40);

    // The top arrow dragged up far zooms out far, e.g. to see fan speeds on the temperature range.
    top = s.topArrowRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, top);
    QTest::mouseMove(&s, top - QPoint(0, 6 * unit));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, top - QPoint(0, 6 * unit));
    // At a factor of two per unit, six units are a factor of 64, so the span of about 100 grows to
    // some thousands. The bound of 3000 leaves ample room for rounding to pixels.
    QVERIFY(s.viewMax() > 3000);

    // A double click returns to the program's range.
    QTest::mouseDClick(&s, Qt::LeftButton, {}, s.plotRect().center());
    QCOMPARE(s.shownRange(), std::make_pair(0.0, 100.0));
}

// As the visual display does: caption entry k's setting is given to trace k - 1.
void TestInstruments::stripCaptionSettingGivenToTrace() {
    Strip s("Temperature", {"Local", "Remote 1", "Remote 2", "Fan1", "Fan2", "Fan3", "Fan4", "Fan RPM",
                            "Fan PWM Duty Cycle (%)"});
    // Captions count from 1 and traces from 0, so caption 4 belongs to trace 3.
    s.setCaptionIndex(4);
    s.setCaptionColor(0x123456);
    for (int k = 4; k <= 7; ++k) {
        // The two indexes must be set first, since the colour properties read the current caption
        // and write to the current trace.
        s.setDispatchProperty(Strip::DispCaptionIndex, k);
        s.setDispatchProperty(Strip::DispTraceIndex, k - 1);
        s.setDispatchProperty(Strip::DispTraceColor, s.dispatchProperty(Strip::DispCaptionColor).toInt());
    }
    QCOMPARE(s.traceColor(3), 0x123456);
    // Caption 5 was never given a colour, so this compares with the caption's default; it shows
    // that the loop moved on to the next pair.
    QCOMPARE(s.traceColor(4), s.captionColor(5));
    QCOMPARE(s.captionText(9), QStringLiteral("Fan PWM Duty Cycle (%)"));
    s.setCaptionIndex(3);
    s.setCaptionText("");
    // captions() is an ordinary list from 0, so caption 3 is entry 2. An index without a caption,
    // such as 40, reads as an empty text.
    QCOMPARE(s.captions().at(2), QString());
    QCOMPARE(s.captionText(40), QString());
}

void TestInstruments::stripRendersTraceAndTitle() {
    Strip s("Voltage", {"Vcc", "Vccp"});
    s.resize(401, 385);
    // Colours are numbers of the form 0xRRGGBB, so the pixels can be compared with Qt::red and
    // Qt::blue below.
    s.setTraceColor(0, 0xff0000);
    s.setTraceColor(1, 0x0000ff);
    s.setTracePoints(0, 100);
    for (int i = 0; i < 100; ++i) {
        s.addPoint(50, 0);
        s.addPoint(150, 1); // above the shown range
    }
    const QImage img = s.grab().toImage();
    const QRect plot = s.plotRect();
    // The row of 50 on the scale of 0 to 100. In a plot 201 pixels high it is 50 * 200 / 100 = 100
    // rows above the bottom.
    const int y = plot.bottom() - static_cast<int>(std::lround(50.0 * (plot.height() - 1) / 100.0));
    int red = 0;
    // Looks at one row on either side as well, since rounding may shift the line by a pixel.
    for (int dy = -1; dy <= 1; ++dy)
        for (int x = plot.left() + 2; x < plot.right() - 1; ++x)
            red += img.pixelColor(x, y + dy) == QColor(Qt::red);
    QVERIFY2(red > plot.width() * 9 / 10, qPrintable(QString::number(red)));
    int blue = 0;
    for (int yy = plot.top() + 1; yy < plot.bottom(); ++yy)
        for (int x = plot.left() + 1; x < plot.right(); ++x)
            blue += img.pixelColor(x, yy) == QColor(Qt::blue);
    // The second trace lies at 150, outside the scale. It must be cut off and not drawn along the
    // upper edge.
    QCOMPARE(blue, 0);
    int titleInk = 0;
    for (int yy = 0; yy < s.fontMetrics().height(); ++yy)
        for (int x = 0; x < img.width(); ++x)
            titleInk += img.pixelColor(x, yy).lightness() < 100;
    QVERIFY(titleInk > 10);
}

// Points painted a few at a time (with grab() between) leave on screen the picture that a chart
// given all of them at once paints.
void TestInstruments::stripScreenEqualsFreshPicture_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("change"); // made after the points
    QTest::newRow("lines, past the history") << "lines" << 400 << "";
    QTest::newRow("lines, the first points") << "lines" << 30 << "";
    QTest::newRow("logic view") << "logic" << 300 << "";
    QTest::newRow("gaps") << "gaps" << 250 << "";
    QTest::newRow("auto scale follows the points") << "auto scale" << 260 << "";
    // 200 points on a history of 40: for the last hundred nothing visible changes, and a chart
    // that skips such paints must still end with the right picture.
    QTest::newRow("steady value on a full trace") << "steady" << 200 << "";
    QTest::newRow("steady values, the traces filling") << "steady, filling" << 300 << "";
    QTest::newRow("steady values, past the history") << "steady, filling" << 430 << "";
    // 150 points against a history of 192, so the traces still grow towards the full width; the
    // earlier row of 300 has them dropping old points.
    QTest::newRow("logic view, filling") << "logic" << 150 << "";
    QTest::newRow("cleared") << "lines" << 120 << "clear";
    QTest::newRow("title after points") << "lines" << 120 << "title";
    QTest::newRow("caption colour after points") << "lines" << 120 << "caption colour";
    QTest::newRow("trace colour after points") << "lines" << 120 << "trace colour";
    QTest::newRow("zoom after points") << "lines" << 120 << "zoom";
    QTest::newRow("size after points") << "lines" << 120 << "size";
    QTest::newRow("font after points") << "logic" << 120 << "font";
    QTest::newRow("back colour after points") << "steady" << 120 << "back colour";
}

void TestInstruments::stripScreenEqualsFreshPicture() {
    QFETCH(QString, setup);
    QFETCH(int, points);
    QFETCH(QString, change);
    const QStringList captions{"Local", "Remote 1"};
    Strip shown("Temperature", captions);
    setUpStrip(shown, setup);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    for (int i = 0; i < points; ++i) {
        addStripPoint(shown, setup, i);
        // The steps of 7, 11 and 40 share no factor, so paints on screen, full pictures and waits
        // fall between points in ever different orders. Each is a chance for a stored picture or a
        // pending region to go out of date.
        if (i % 7 == 0)
            QCoreApplication::processEvents();
        if (i % 11 == 0)
            shown.grab();
        // Waits a little longer than a frame, so that the frame's paint really takes place between
        // two points.
        if (i % 40 == 0)
            QTest::qWait(Strip::FrameMs + 4);
    }
    changeStrip(shown, change);

    // Gets the same points and change but is never shown, so its picture is made in one go by the
    // grab below.
    Strip fresh("Temperature", captions);
    setUpStrip(fresh, setup);
    for (int i = 0; i < points; ++i)
        addStripPoint(fresh, setup, i);
    changeStrip(fresh, change);
    const QImage expected = paintedWhole(fresh);
    // Compared first off screen, which tests the chart's data and full painting. The screen is
    // compared next, with retries, because the last changes reach it with a later frame.
    QCOMPARE(paintedWhole(shown), expected);
    QTRY_COMPARE(onScreen(shown), expected);
}

// Points that come faster than the frames are painted once per frame.
void TestInstruments::stripPaintsPointsOncePerFrame() {
    Strip s("Temperature", {"Local"});
    setUpStrip(s, "lines");
    PaintLog log(&s);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    log.settle();

    // Many points at once: one paint.
    for (int i = 0; i < 200; ++i)
        for (int t = 0; t < 2; ++t)
            s.addPoint(i % 90, t);
    // Waits for the first paint; the three further frames below then show that no second one was
    // still to come.
    QTRY_COMPARE(log.paints.size(), 1);
    QTest::qWait(3 * Strip::FrameMs);
    QCOMPARE(log.paints.size(), 1);

    // A point with every pass of the event loop: at most one paint per frame.
    log.paints.clear();
    QElapsedTimer clock;
    clock.start();
    int passes = 0;
    // Each pass gives the event loop a chance to paint, so just the chart's own limit keeps the
    // number of paints below the number of passes.
    while (clock.elapsed() < 300) {
        s.addPoint(passes++ % 90, 0);
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    QTRY_VERIFY(!log.paints.isEmpty());
    const auto paints = log.paints.size();
    // The division drops the started frame, and the allowance of 2 covers that and a paint that
    // comes after the loop has ended.
    QVERIFY2(paints <= elapsed / Strip::FrameMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(elapsed)));
    // Makes sure that points came faster than paints; otherwise the bound above would prove
    // nothing.
    QVERIFY(passes > paints);
}

// A chart partly covered by another widget (as a window's tree may cover a chart's foot): its
// paints come to rest, and what shows of it is what a fresh chart paints.
void TestInstruments::stripPartlyCovered() {
    QWidget window;
    window.resize(300, 200);
    auto* s = new Strip("Temperature", {"Local"}, &window);
    setUpStrip(*s, "auto scale");
    // Created after the chart, so it lies on top of it among the window's children.
    auto* cover = new QWidget(&window);
    // Gives the cover a filled background, so that the chart does not show through.
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 150, 300, 50);
    PaintLog log(s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    log.settle();
    QTest::qWait(5 * Strip::FrameMs);
    // A chart that asks again for the region it cannot paint would go on painting without any new
    // point.
    QCOMPARE(log.paints.size(), 0);

    for (int i = 0; i < 150; ++i) {
        addStripPoint(*s, "auto scale", i);
        if (i % 30 == 0)
            QTest::qWait(Strip::FrameMs + 4);
    }
    Strip fresh("Temperature", {"Local"});
    setUpStrip(fresh, "auto scale");
    for (int i = 0; i < 150; ++i)
        addStripPoint(fresh, "auto scale", i);
    // The part above the cover, which starts at row 150. The fresh chart has no cover, so its
    // picture is cut to the same part.
    const QRect shows(0, 0, 300, 150);
    const QImage expected = paintedWhole(fresh).copy(shows);
    QTRY_COMPARE(onScreen(window).copy(shows), expected);
    log.settle();
    QTest::qWait(5 * Strip::FrameMs);
    QCOMPARE(log.paints.size(), 0);
}

// After the first picture a new point repaints the band the traces cover before and after it,
// the whole chart when the scale moves, and nothing when no pixel changes.
void TestInstruments::stripPaintsOnlyTheChangedBand_data() {
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<double>("added");
    QTest::addColumn<int>("autoScale");
    QTest::addColumn<QString>("painted"); // "band", "whole" or "nothing"
    QTest::addColumn<double>("bandLow");  // the band's span of values
    QTest::addColumn<double>("bandHigh");
    // Three of four places are used, so the same value still makes the line longer and the row
    // must be repainted, although the band is a single value high.
    QTest::newRow("steady value") << QList<double>{50, 50, 50} << 50.0 << 0 << "band" << 50.0 << 50.0;
    QTest::newRow("value moves") << QList<double>{20, 20} << 80.0 << 0 << "band" << 20.0 << 80.0;
    // 500 lies beyond the scale of 0 to 100, so the band ends at the top of the plot, given as
    // 100.
    QTest::newRow("value out of range") << QList<double>{30} << 500.0 << 0 << "band" << 30.0 << 100.0;
    // The gap has no value of its own and must not disturb the band, which stays that of the
    // points already there.
    QTest::newRow("gap") << QList<double>{60, 70} << qQNaN() << 0 << "band" << 60.0 << 70.0;
    QTest::newRow("auto scale widens") << QList<double>{10, 20} << 90.0 << 1 << "whole" << 0.0 << 0.0;
    // 50 lies between the present 10 and 90, so the automatic scale has no reason to move and the
    // band is enough.
    QTest::newRow("auto scale holds") << QList<double>{10, 90} << 50.0 << 1 << "band" << 10.0 << 90.0;
    // The oldest 40 drops out as the new one comes in, so the picture stays the same, pixel for
    // pixel, and no paint is due.
    QTest::newRow("full trace, same value")
        << QList<double>{40, 40, 40, 40} << 40.0 << 0 << "nothing" << 0.0 << 0.0;
}

void TestInstruments::stripPaintsOnlyTheChangedBand() {
    QFETCH(QList<double>, before);
    QFETCH(double, added);
    QFETCH(int, autoScale);
    QFETCH(QString, painted);
    QFETCH(double, bandLow);
    QFETCH(double, bandHigh);
    Strip s("Temperature", {"Local"});
    s.resize(300, 200);
    s.setTraceCount(1);
    s.setTracePoints(0, 4);
    s.setAutoScale(autoScale);
    // Added before the chart is shown, so that the first picture already holds them and the paint
    // under test belongs to the added point alone.
    for (double v : before)
        s.addPoint(v, 0);
    PaintLog log(&s);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    log.settle();
    const QRect plot = s.plotRect();

    s.addPoint(added, 0);
    if (painted == "nothing") {
        // Nothing can be waited for here, so the test lets five frames pass and then looks for
        // paints.
        QTest::qWait(5 * Strip::FrameMs);
        QCOMPARE(log.paints.size(), 0);
        return;
    }
    QTRY_VERIFY(!log.paints.isEmpty());
    const QRect region = log.paints.first().boundingRect();
    if (painted == "whole") {
        QCOMPARE(region, s.rect());
        return;
    }
    // The band must stay one pixel inside the plot's edge on all sides; the frame and the labels
    // are not repainted.
    QVERIFY2(plot.adjusted(1, 1, -1, -1).contains(region), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(region.x())
                                                                          .arg(region.y())
                                                                          .arg(region.width())
                                                                          .arg(region.height())));
    const auto [lo, hi] = s.shownRange();
    const auto yOf = [&](double v) {
        // Turns a value into its row and holds it inside the frame. On a scale of 0 to 100 the
        // value 500 gives the first row below the plot's upper edge.
        return std::clamp(plot.bottom() - (v - lo) * (plot.height() - 1) / (hi - lo), plot.top() + 1.0,
                          plot.bottom() - 1.0);
    };
    // The band holds the values' rows inside the plot, with a few pixels to spare.
    QVERIFY(region.top() <= yOf(bandHigh) && region.bottom() >= yOf(bandLow));
    QVERIFY(region.top() >= yOf(bandHigh) - 4 && region.bottom() <= yOf(bandLow) + 4);
}

// Points added to several traces in one pass each ask for their band; the paint covers every
// band asked for, not only the parts where two of them meet. Here the third trace's new line runs
// left of what the first asked for and above what the second asked for.
void TestInstruments::stripPaintsEveryBandOfOnePass() {
    // Both charts get the same starting points. The histories of 4, 4 and 3 and the different
    // numbers of points make the three new line pieces start at different distances from the edge.
    const auto setUp = [](Strip& s) {
        s.resize(300, 200);
        s.setTraceCount(3);
        s.setTracePoints(0, 4);
        s.setTracePoints(1, 4);
        s.setTracePoints(2, 3);
        s.addPoint(20, 0);
        s.addPoint(10, 1);
        s.addPoint(10, 1);
        s.addPoint(50, 2);
    };
    const auto addPass = [](Strip& s) {
        s.addPoint(99, 0); // up, on the right
        s.addPoint(10, 1); // further left, low
        s.addPoint(95, 2); // a line from the left rising to the top
    };
    Strip shown("Temperature", {"Local"});
    setUp(shown);
    PaintLog log(&shown);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    log.settle();
    // No event is processed between the three points, so their bands are gathered before any
    // paint. Were a band lost, the old pixels would stay on screen and differ from the fresh
    // picture.
    addPass(shown);

    Strip fresh("Temperature", {"Local"});
    setUp(fresh);
    addPass(fresh);
    QTRY_COMPARE(onScreen(shown), paintedWhole(fresh));
    // The bands must be joined in a single paint, not painted one after another.
    QCOMPARE(log.paints.size(), 1);
}

// ---------------------------------------------------------------- percentage bar

void TestInstruments::percentValues_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected"); // NaN: below 100 and above 0
    QTest::newRow("settings file start") << 0.0 << 130.0 << 0.0 << 0.0;
    QTest::newRow("settings file end") << 0.0 << 130.0 << 130.0 << 100.0;
    // 129 of 130 is about 99.2 percent. The full 100 is kept for a maximum that has really been
    // reached.
    QTest::newRow("one short of 130") << 0.0 << 130.0 << 129.0 << qQNaN();
    QTest::newRow("one short of 7") << 0.0 << 7.0 << 6.0 << qQNaN();
    QTest::newRow("7 of 7") << 0.0 << 7.0 << 7.0 << 100.0;
    QTest::newRow("splash 33") << 0.0 << 100.0 << 33.0 << 33.0;
    QTest::newRow("past the maximum") << 0.0 << 100.0 << 131.0 << 100.0;
    QTest::newRow("below the minimum") << 10.0 << 20.0 << 5.0 << 0.0;
    QTest::newRow("empty range reached") << 5.0 << 5.0 << 5.0 << 100.0;
    // With no span there is nothing to divide by. An empty or reversed range reads as 100,
    // whatever the value is.
    QTest::newRow("empty range below") << 5.0 << 5.0 << 0.0 << 100.0;
    QTest::newRow("max below min") << 10.0 << 0.0 << 3.0 << 100.0;
    // One short of this maximum is about 99.99999995 percent, which rounding or a float would turn
    // into 100.
    QTest::newRow("large range one short") << 0.0 << 2147483647.0 << 2147483646.0 << qQNaN();
}

void TestInstruments::percentValues() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, expected);
    Percent p;
    // The maximum is set before the minimum, so for a moment the range may be reversed, and in one
    // row it stays so. The setters must take the numbers as they come.
    p.setProperty("Max", max);
    p.setProperty("Min", min);
    p.setProperty("Value", value);
    const double percent = p.property("Percent").toDouble();
    // The failure text uses 17 digits, because a value just under 100 would be printed as 100 with
    // the default six.
    if (std::isnan(expected))
        QVERIFY2(percent > 0 && percent < 100, qPrintable(QString::number(percent, 'g', 17)));
    else
        QCOMPARE(percent, expected);
    // Only the percentage is limited: a value of 131 on a scale up to 100 still reads back as 131.
    QCOMPARE(p.value(), value);
}

void TestInstruments::percentRendersFill() {
    Percent p;
    p.resize(200, 17);
    p.setValue(50);
    const QImage img = p.grab().toImage();
    // Half of the 200 pixels is filled, so columns 20 and 180 lie well inside the filled and the
    // empty part. Row 8 is the middle of the 17.
    QVERIFY(near(img.pixelColor(20, 8), p.foreColor(), 8));
    QVERIFY(near(img.pixelColor(180, 8), p.backColor(), 8));
}

// A poll sets the same readings again and again: an instrument paints only when what it shows
// changed, and never from inside the set (the paint comes at the event loop's next turn).
void TestInstruments::paintsOnlyWhenTheShownValueChanges_data() {
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("paints");
    QTest::newRow("gauge, the same reading and limits") << "gauge"
                                                        << "same" << false;
    QTest::newRow("gauge, a new reading") << "gauge"
                                          << "reading" << true;
    QTest::newRow("gauge, a new limit") << "gauge"
                                        << "limit" << true;
    // Turning Redraw on must bring up a paint, while setting it again when it is already on must
    // not.
    QTest::newRow("gauge, Redraw turned on") << "gauge"
                                             << "redraw on" << true;
    QTest::newRow("gauge, Redraw set while on") << "gauge"
                                                << "redraw" << false;
    QTest::newRow("slider, the same value and range") << "slider"
                                                      << "same" << false;
    QTest::newRow("slider, a new value") << "slider"
                                         << "reading" << true;
    QTest::newRow("percent, the same value") << "percent"
                                             << "same" << false;
    QTest::newRow("percent, a new value") << "percent"
                                          << "reading" << true;
    QTest::newRow("lamp, the same state") << "lamp"
                                          << "same" << false;
    QTest::newRow("lamp, the other state") << "lamp"
                                           << "reading" << true;
}

void TestInstruments::paintsOnlyWhenTheShownValueChanges() {
    QFETCH(QString, instrument);
    QFETCH(QString, set);
    QFETCH(bool, paints);
    std::unique_ptr<QWidget> widget;
    // Captures a plain pointer to the widget that the unique_ptr above owns, so it must not be
    // called after that one is gone.
    std::function<void(bool)> show; // shows the first reading, or another one
    if (instrument == "gauge") {
        auto* g = new LGauge;
        widget.reset(g);
        setupTwoLimitGauge(*g);
        show = [g](bool other) {
            // Reading and caption are set together, as a poll would; the two changes must still
            // end in one paint.
            g->setValue(other ? 26 : 25);
            g->setCaption(other ? "26 C" : "25 C");
        };
    } else if (instrument == "slider") {
        auto* s = new GSlider;
        widget.reset(s);
        show = [s](bool other) {
            // The range is set again each time, even for the same value, because repeating it must
            // not cause a paint either.
            s->setRange(0, 100);
            s->setValue(other ? 41 : 40);
        };
    } else if (instrument == "percent") {
        auto* p = new Percent;
        widget.reset(p);
        show = [p](bool other) { p->setValue(other ? 50 : 40); };
    } else {
        auto* t = new Toggle(Toggle::Style::Lamp);
        widget.reset(t);
        show = [t](bool other) { t->setValue(other); };
    }
    show(false);
    // Redraw has to be off before the window is shown, so that turning it on later is a real
    // change.
    if (set == "redraw on")
        static_cast<LGauge*>(widget.get())->setRedraw(0);
    PaintLog log(widget.get());
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    log.settle();

    // The rows with "limit" and "redraw" exist for the gauge alone, which the casts depend on.
    if (set == "limit")
        static_cast<LGauge*>(widget.get())->setPointerValue(0, 81);
    else if (set.startsWith("redraw"))
        static_cast<LGauge*>(widget.get())->setRedraw(1);
    else
        show(set == "reading");
    // No event has been processed since the set, so a paint found here would have been made from
    // inside the setter.
    QVERIFY(log.paints.isEmpty());
    if (paints) {
        // Exactly one paint is expected, however many setters were called.
        QTRY_COMPARE(log.paints.size(), 1);
    } else {
        // Gives an unwanted paint three frames to show up before the count is taken.
        QTest::qWait(3 * Strip::FrameMs);
        QCOMPARE(log.paints.size(), 0);
    }
}

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT is declared in
// a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
