/*
 * Tests the visual display window by running the real window against a simulated chip and
 * comparing the chip's register transfers with what the window shows. For the window tests,
 * start() builds a bench and loads its registers, open() loads the window through the main window,
 * and tick() stands for one polling timer event. The trace kept by the board is shared by these
 * steps, so a test clears it just before the action it measures. Tests on SMBus rely on transfers
 * that run the event loop, which lets clicks, drags, closing and reopening arrive in the middle of
 * a poll or load.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "display/channellabel.h"
#include "display/frmvisual.h"
#include "display/numbertext.h"
#include "display/pendinglimits.h"
#include "platform/instruments/lgauge.h"
#include "platform/instruments/strip.h"
#include "platform/instruments/toggle.h"
#include "shell/hostports.h"
#include "shell/startupstate.h"
#include "tests/support/oncewhen.h"
#include "tests/support/windowbench.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <optional>

using display::ChannelLabel;
using display::FRMVisual;
using display::LimitWrite;
using display::PendingLimits;
using instruments::LGauge;
using instruments::Strip;
using instruments::Toggle;

// QTest::addColumn and QFETCH pass values through QVariant, so both the plain model and the
// optional one need a metatype. The optional is a type of its own and is not covered by the first
// declaration.
Q_DECLARE_METATYPE(ChipModel)
Q_DECLARE_METATYPE(std::optional<ChipModel>)

namespace {

using Regs = QList<QPair<int, int>>;

// Chip reads ("26") and writes ("51=28") in the trace, in order.
QStringList chipTransfers(const QStringList& trace, const QString& kind) {
    // A trace line is split into fields: transfer kind, device address, register, value and at
    // least one more. The kind is matched by its ending, so "read" finds both "smbus-read" and
    // "usb-read", and lines for addresses other than 2E are dropped.
    QStringList out;
    for (const QString& line : trace) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() < 5 || f[1] != QLatin1String("2E") || !f[0].endsWith(kind))
            continue;
        // A read yields just the register, because the tests check which registers are asked and
        // in what order. A write also yields the value, so 0x28 written to 0x51 becomes "51=28".
        out << (kind.endsWith(QLatin1String("read")) ? f[2] : f[2] + QLatin1Char('=') + f[3]);
    }
    return out;
}

QStringList split(const char* list) {
    // Skipping empty parts makes an empty list give no entries rather than one empty string, and
    // lets extra spaces pass unnoticed.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One poll of an XFC5232 with a temperature or fan channel shown: the chart's 15 reads, then the
// status (0x41 with bit 7 clear; 0x78 and 0x7D tell whether bit 3 is the THERM time-out).
const QStringList TempPoll = split("77 26 25 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 41 78 7D");

} // namespace

// Qt Test runs the private slots in the order declared here and calls init() before and cleanup()
// after each data row. A slot with the suffix _data fills the rows for the slot of the same name,
// so the two must be renamed together.
class TstVisual : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numberTexts_data();
    void numberTexts();
    void pendingLimits_data();
    void pendingLimits();

    void opensWithLocalSelected_data();
    void opensWithLocalSelected();
    void pollPlotsTheShownGroup();
    void rowsAndVoltagesByModel_data();
    void rowsAndVoltagesByModel();
    void selectingAChannelSetsTheGauge_data();
    void selectingAChannelSetsTheGauge();
    void lampsShowStatus_data();
    void lampsShowStatus();
    void openingAgainResetsSelection();
    void fanTracesTakeTheirCaptionColours();
    void hoverColouring();
    void dragWritesAtTheNextTick_data();
    void dragWritesAtTheNextTick();
    void changesGoToTheirOwnChannel_data();
    void changesGoToTheirOwnChannel();
    void busErrorEndsOnlyThatTick_data();
    void busErrorEndsOnlyThatTick();
    void slowBusTicksNeverNest();
    void dragDuringLimitWriteIsWrittenNextTick();
    void clickDuringPollRunsAfterIt();
    void closedWindowIsNotPolled_data();
    void closedWindowIsNotPolled();

    void makingTheWindowTransfersNothing();
    void openedAgainDuringItsLoad_data();
    void openedAgainDuringItsLoad();
    void failedPollReadIsNotShown_data();
    void failedPollReadIsNotShown();
    void oneBoxPerRunOfFailures();

private:
    // Empty until start() is called and destroyed by cleanup(). The helpers below dereference it
    // without a check, so a test must call start() before any of them; numberTexts and
    // pendingLimits need no bench and leave it empty.
    std::unique_ptr<WindowBench> m_bench;

    // A bench with the chip identified as `model`, its registers as given, the feature objects
    // set up as the device search's Finish does, and sign-and-magnitude coding unless the
    // registers say otherwise.
    void start(std::optional<ChipModel> model, const Regs& regs = {}) {
        // Without a model the board still has to be some chip, so it is built as an XFC5232.
        // setModel() then receives the empty optional unchanged, which gives the case of a chip on
        // the bus that the program has not identified.
        m_bench = std::make_unique<WindowBench>(model.value_or(ChipModel::XFC5232));
        m_bench->setModel(model);
        // Written before the caller's registers, so a test that passes its own 0x7C overrides this
        // value. Moving it below the loop would force sign-and-magnitude coding on the extended
        // range rows.
        m_bench->board().setReg(0x7C, 0x01);
        for (const auto& [reg, value] : regs)
            m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
        if (model)
            InitialiseDeviceObjects();
    }
    // Opens the window by its menu item or its toolbar key; the trace keeps the load's reads.
    FRMVisual* openKeepingTrace(const QString& how = QStringLiteral("menu")) {
        // The toolbar route returns a general widget and is cast, so it gives null if the window
        // opened is of another class. Callers check the result or use it to confirm that the same
        // window came back.
        return how == QLatin1String("key")
                   ? qobject_cast<FRMVisual*>(m_bench->openByKey("ControlPanel", FRMVisual::Name))
                   : m_bench->openByMenu<FRMVisual>("mnuVisualDisplay");
    }
    // Opens it; the trace starts empty afterwards.
    FRMVisual* open(const QString& how = QStringLiteral("menu")) {
        FRMVisual* w = openKeepingTrace(how);
        m_bench->board().clearTrace();
        return w;
    }
    FRMVisual* window() const { return m_bench->loaded<FRMVisual>(); }
    // One tick of the main window's polling timer.
    void tick() {
        // The poll is skipped unless the window has marked itself active, so calling tick() with
        // no window open does nothing. On SMBus this call returns only after the event loop has
        // run several times, and the window may have changed or gone by then.
        if (Startup().VisualDisplayActive)
            m_bench->main().ServiceVisualDisplay();
    }
    QStringList reads() const { return chipTransfers(m_bench->trace(), QStringLiteral("read")); }
    QStringList writes() const { return chipTransfers(m_bench->trace(), QStringLiteral("write")); }
    void clearTrace() { m_bench->board().clearTrace(); }

    template <class T> T* child(const QString& name) const {
        // The window is looked up afresh at each call instead of being cached, since tests close
        // and reopen it. A missing window or a misspelt child name ends the whole run through
        // qFatal, because the callers use the pointer at once.
        T* w = window() ? window()->findChild<T*>(name) : nullptr;
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    ChannelLabel* label(int k) const {
        return child<ChannelLabel>(QStringLiteral("visualdisplaytext_%1").arg(k));
    }
    Toggle* lamp(int k) const { return child<Toggle>(QStringLiteral("IntLED_%1").arg(k)); }
    LGauge* gauge() const { return child<LGauge>(QStringLiteral("limits_gauge")); }
    Strip* tempFan() const { return child<Strip>(QStringLiteral("TempFanStrip")); }
    Strip* voltage() const { return child<Strip>(QStringLiteral("VoltageStrip")); }

    void click(int k) { QTest::mouseClick(label(k), Qt::LeftButton); }
    // The mouse moving over a widget, no button held.
    static void hover(QWidget* w) {
        // The event is sent straight to the widget, so the position of the real cursor on the test
        // machine does not matter. Both button arguments are empty, which is what separates a
        // hover from a drag.
        const QPointF at = w->rect().center();
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Joins the colour numbers of the labels in channel order, so one string comparison covers
    // them all. In the expected strings 13 marks the selected channel, 12 an ordinary one and 1
    // the one under the mouse.
    QString colours() const {
        QStringList c;
        for (int k = 0; k < display::ChannelCount; ++k)
            c << QString::number(label(k)->foreColorNumber());
        return c.join(QLatin1Char(' '));
    }

    // Drags a pointer as the user does: pressed at its handle, moved so that the pointer (or the
    // zone's lower value) would reach `target`, released.
    void drag(int pointer, double target) {
        // Pointers 0 and 1 are the high and low limit; 2 and 3 are zones holding both, for which
        // the lower value is taken as the reference. With zone 3 at 10 to 50 and a target of 0,
        // the zone moves down by 10 and ends at 0 to 40.
        LGauge* g = gauge();
        const double current = pointer >= 2 ? g->pointerLowerValue(pointer) : g->pointerValue(pointer);
        const QPointF press = g->pointerHandle(pointer);
        // The movement is the difference between two scale positions added to the press point, not
        // the target's own position. The handle need not be drawn exactly at the pointer's value
        // for the drag to come out right.
        const QPointF to = press + QPointF(0, g->yForValue(target) - g->yForValue(current));
        mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // For a move Qt expects no single button to have caused the event while the held ones are
        // listed, hence NoButton followed by LeftButton. On release it is the other way round.
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, gauge()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(gauge(), &e);
    }
    // The gauge reports a pointer moved to a value off its step, as a finer gauge would.
    void report(int pointer, double value) {
        // Sets the value and raises the gauge's two signals by hand, moved first and then limit
        // change. drag() cannot be used for values such as 40.5, since the temperature gauge steps
        // by whole degrees.
        LGauge* g = gauge();
        g->setCurrentPointer(pointer);
        g->setPointerValue(value);
        emit g->pointerMoved();
        emit g->limitChange();
    }
};

void TstVisual::init() {
    // Captions such as "45.25 C" are compared as text, so the decimal separator must not depend on
    // the machine's settings. The number tests name their locale themselves and are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TstVisual::cleanup() {
    // Destroys the bench even when a row failed half way, so that the next row does not meet a
    // window left open or registers left set.
    m_bench.reset();
}

// ---------------------------------------------------------------- plain parts

void TstVisual::numberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("quarter degrees") << 45.25 << "en_US"
                                     << "45.25";
    QTest::newRow("whole") << 2400.0 << "en_US"
                           << "2400";
    QTest::newRow("no grouping") << 5400000.0 << "en_US"
                                 << "5400000";
    QTest::newRow("negative") << -4.75 << "en_US"
                              << "-4.75";
    QTest::newRow("below one") << 0.062 << "en_US"
                               << "0.062";
    // 128 / 2.55 is 50.19607843137255 in double precision; cut to 15 significant digits it ends in
    // 726. The value is the duty cycle in percent for a register holding 128, as in the polling
    // test.
    QTest::newRow("15 significant digits") << 128 / 2.55 << "en_US"
                                           << "50.1960784313726";
    QTest::newRow("zero") << 0.0 << "en_US"
                          << "0";
    // A double keeps the sign of zero, and plain formatting could print "-0". The text must show
    // no sign.
    QTest::newRow("negative zero") << -0.0 << "en_US"
                                   << "0";
    QTest::newRow("decimal comma") << 45.25 << "de_DE"
                                   << "45,25";
    QTest::newRow("decimal comma, no grouping") << 12345.5 << "de_DE"
                                                << "12345,5";
}

void TstVisual::numberTexts() {
    QFETCH(double, value);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(display::generalNumber(value, QLocale(locale)), text);
}

void TstVisual::pendingLimits_data() {
    // Steps: "channel pointer high low" recorded, "!channel high? low? highValue lowValue" a failed
    // write restored. Result: the waiting changes "channel:H=high,L=low".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("waiting");
    QTest::newRow("high limit") << QStringList{"0 0 60 10"} << QStringList{"0:H=60"};
    QTest::newRow("low limit") << QStringList{"0 1 60 10"} << QStringList{"0:L=10"};
    QTest::newRow("zone: both") << QStringList{"1 2 60 20"} << QStringList{"1:H=60,L=20"};
    QTest::newRow("high then low: both") << QStringList{"0 0 61 10", "0 1 61 9"} << QStringList{"0:H=61,L=9"};
    QTest::newRow("the later drag wins") << QStringList{"0 0 61 10", "0 0 62 10"} << QStringList{"0:H=62"};
    // The step moves pointer 0, yet the low value is what gets recorded: for a fan the pointer
    // number is ignored and the high value, here 0, is never put in the result.
    QTest::newRow("fan: the low limit whatever moved")
        << QStringList{"4 0 0 2500"} << QStringList{"4:L=2500"};
    QTest::newRow("two channels") << QStringList{"0 0 61 10", "9 1 3 1.2"}
                                  << QStringList{"0:H=61", "9:L=1.2"};
    // Pointer 5 is neither a limit (0, 1) nor a zone (2, 3), so the step records nothing and
    // take() returns an empty list.
    QTest::newRow("no pointer") << QStringList{"0 5 61 10"} << QStringList{};
    // The failed write carried high 61 and low 12, but a high of 62 was recorded since. restore()
    // fills in only what has no newer value: 62 stays and 12 comes back.
    QTest::newRow("restored under a newer drag")
        << QStringList{"0 0 62 10", "!0 1 1 61 12"} << QStringList{"0:H=62,L=12"};
}

void TstVisual::pendingLimits() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, waiting);
    PendingLimits p;
    for (const QString& s : steps) {
        // The leading "!" is cut off before splitting, so field 0 is the channel number in both
        // kinds of step.
        const QStringList f = s.mid(s.startsWith('!') ? 1 : 0).split(' ');
        if (s.startsWith('!')) {
            p.restore(LimitWrite{f[0].toInt(), f[1] == "1", f[2] == "1", f[3].toDouble(), f[4].toDouble()});
        } else {
            const int channel = f[0].toInt();
            // The third argument tells record() that the channel is a fan, which holds for
            // channels 3 to 6. For channel 0 it is false and for channel 4 it is true.
            p.record(channel, f[1].toInt(), channel >= 3 && channel <= 6, f[2].toDouble(), f[3].toDouble());
        }
    }
    QStringList got;
    for (const LimitWrite& w : p.take()) {
        QStringList parts;
        if (w.high)
            parts << "H=" + QString::number(w.highValue);
        if (w.low)
            parts << "L=" + QString::number(w.lowValue);
        got << QString::number(w.channel) + ":" + parts.join(',');
    }
    QCOMPARE(got, waiting);
    // take() must hand over the changes and leave nothing behind; otherwise the same limit would
    // be written again at each later tick.
    QVERIFY(p.empty());
}

// ---------------------------------------------------------------- opening and polling

void TstVisual::opensWithLocalSelected_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("config"); // register 0x7C
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("high"); // register 0x51 holds 60, 0x50 holds 10
    QTest::addColumn<double>("low");
    QTest::newRow("menu, sign and magnitude") << "menu" << 0x01 << -127.0 << 127.0 << 60.0 << 10.0;
    QTest::newRow("key, sign and magnitude") << "key" << 0x01 << -127.0 << 127.0 << 60.0 << 10.0;
    // With 0x7C at 0 the registers hold the temperature plus 64. The same bytes therefore read
    // differently: 60 becomes -4 and 10 becomes -54, and the scale runs from -64 (byte 0) to 191
    // (byte 255).
    QTest::newRow("menu, extended range") << "menu" << 0x00 << -64.0 << 191.0 << -4.0 << -54.0;
}

void TstVisual::opensWithLocalSelected() {
    QFETCH(QString, how);
    QFETCH(int, config);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, high);
    QFETCH(double, low);
    start(ChipModel::XFC5232, {{0x7C, config}, {0x50, 10}, {0x51, 60}});
    clearTrace();
    FRMVisual* w = openKeepingTrace(how);
    QVERIFY(w);
    // Both loads ran: coding, status, coding again for the chart, then the local limits.
    QCOMPARE(reads().join(' '), (split("7C 41 78 7D 7C 50 51 7C 41 78 7D 7C 50 51")).join(' '));
    QCOMPARE(w->windowTitle(), "Visual Display");
    QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QVERIFY(!(w->parentWidget()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->size(), QSize(595, 392));
    QVERIFY(Startup().VisualDisplayRequested);
    QVERIFY(Startup().VisualDisplayActive);
    QCOMPARE(Ports().visualDisplay, static_cast<VisualDisplayPort*>(w));
    QCOMPARE(w->SelectedChannel(), 0);
    QCOMPARE(colours(), "13 12 12 12 12 12 12 12 12 12 12 12");
    QCOMPARE(label(0)->palette().color(QPalette::WindowText), w->palette().color(QPalette::Highlight));
    QVERIFY(tempFan()->isVisible());
    QVERIFY(!voltage()->isVisible());
    // In sign-and-magnitude coding the chart starts at -128 while the gauge starts at -127. In
    // extended range both start at -64.
    QCOMPARE(tempFan()->rangeMin(), config ? -128.0 : -64.0);
    QCOMPARE(tempFan()->rangeMax(), maximum);
    QCOMPARE(gauge()->minimum(), minimum);
    QCOMPARE(gauge()->maximum(), maximum);
    QCOMPARE(gauge()->pointerValue(0), high);
    QCOMPARE(gauge()->pointerValue(1), low);
    QCOMPARE(gauge()->caption(), "0 C");
    for (int k = 0; k < display::ChannelCount; ++k) {
        QVERIFY(!lamp(k)->value());
        // Arial bold, and every caption fits its row.
        QCOMPARE(label(k)->font().family(), "Arial");
        QVERIFY(label(k)->font().bold());
        QVERIFY(label(k)->fontMetrics().horizontalAdvance(label(k)->text()) <= label(k)->width());
        QVERIFY(w->findChild<QFrame*>("TextPanel")
                    ->geometry()
                    .contains(label(k)->geometry().translated(w->findChild<QFrame*>("TextPanel")->pos())));
    }
    QCOMPARE(writes().join(' '), (QStringList()).join(' '));
}

void TstVisual::pollPlotsTheShownGroup() {
    // Register 0x77 holds the quarter degrees: 0x10 adds 0.25 to Local's 0x2D, giving 45.25. 0xC5
    // in 0x27 is sign and magnitude, bit 7 for minus and 0x45 for 69. Each fan count is two bytes,
    // low register first: 0x28 and 0x29 give 0x0A8C.
    start(ChipModel::XFC5232, {{0x77, 0x10},
                               {0x26, 0x2D},
                               {0x25, 0x1E},
                               {0x27, 0xC5},
                               {0x28, 0x8C},
                               {0x29, 0x0A},
                               {0x2A, 0xFF},
                               {0x2B, 0xFF},
                               {0x2C, 0},
                               {0x2D, 0},
                               {0x2E, 0x00},
                               {0x2F, 0x08},
                               {0x30, 0x80},
                               {0x31, 0xFF},
                               {0x32, 0x00},
                               {0x41, 0x20}});
    QVERIFY(open());
    tick();
    QCOMPARE(reads().join(' '), (TempPoll).join(' '));
    QCOMPARE(writes().join(' '), (QStringList()).join(' '));
    // Fan speed is 5400000 divided by the count, with the fraction dropped: 0x0A8C is 2700 and
    // gives 2000, 0xFFFF gives 82, and 0x0800 is 2048 and gives 2636. A count of 0 plots as
    // 5400000, so no division by zero shows up. The last three are duty cycles, the byte divided
    // by 2.55.
    const double expected[] = {45.25, 30, -69, 2000, 82, 5400000, 2636, 128 / 2.55, 100, 0};
    for (int t = 0; t < 10; ++t) {
        QCOMPARE(tempFan()->pointCount(t), 1);
        QCOMPARE(tempFan()->points(t).front(), expected[t]);
    }
    QCOMPARE(voltage()->pointCount(0), 0);
    QCOMPARE(gauge()->value(), 45.25);
    QCOMPARE(gauge()->caption(), "45.25 C");
    QVERIFY(lamp(0)->value());
    for (int k = 1; k < display::ChannelCount; ++k)
        QVERIFY2(!lamp(k)->value(), qPrintable(QString::number(k)));
}

void TstVisual::rowsAndVoltagesByModel_data() {
    QTest::addColumn<std::optional<ChipModel>>("model");
    QTest::addColumn<bool>("shortPanel"); // rows 7, 8 and 11 hidden
    QTest::addColumn<QStringList>("clickReads");
    QTest::addColumn<QStringList>("pollReads");
    QTest::addColumn<int>("traces");
    // The first five reads feed the chart's traces. 0x22 then comes a second time because the
    // gauge reads the selected voltage, here Vcc, for itself, and the status follows last.
    const QStringList all = split("22 21 20 23 24 22 41 78 7D");
    const QStringList two = split("22 21 22 41");
    const QStringList click = split("48 49 22");
    QTest::newRow("XFC5231") << std::optional(ChipModel::XFC5231) << true << click << two << 2;
    QTest::newRow("XFC5232") << std::optional(ChipModel::XFC5232) << false << click << all << 5;
    // This model has the short panel and two traces like the XFC5231, but its poll also reads 0x78
    // and 0x7D after the status, so it cannot share the list of the other two-voltage chips.
    QTest::newRow("XFC5243") << std::optional(ChipModel::XFC5243) << true << click
                             << split("22 21 22 41 78 7D") << 2;
    QTest::newRow("XFC5245") << std::optional(ChipModel::XFC5245) << true << click << two << 2;
    QTest::newRow("XFC5246") << std::optional(ChipModel::XFC5246) << false << click << all << 5;
    // Without the device search the feature objects have no registers: only the status is read.
    QTest::newRow("no model") << std::optional<ChipModel>() << false << QStringList() << split("41 78 7D")
                              << 5;
}

void TstVisual::rowsAndVoltagesByModel() {
    QFETCH(std::optional<ChipModel>, model);
    QFETCH(bool, shortPanel);
    QFETCH(QStringList, clickReads);
    QFETCH(QStringList, pollReads);
    QFETCH(int, traces);
    start(model, {{0x22, 0x40}, {0x21, 0x40}});
    FRMVisual* w = open();
    QVERIFY(w);
    auto* panel = child<QFrame>("TextPanel");
    QCOMPARE(panel->height(), shortPanel ? 169 : 217); // 2535 or 3255 twips
    for (int k = 0; k < display::ChannelCount; ++k) {
        const bool hidden = shortPanel && (k == 7 || k == 8 || k == 11);
        QCOMPARE(label(k)->isVisible(), !hidden);
        QCOMPARE(lamp(k)->isVisible(), !hidden);
    }
    // The row order from the top: channels 0 to 6, 9, 10, 7, 8, 11.
    QCOMPARE(label(9)->y(), 128);
    QCOMPARE(label(7)->y(), 160);
    QVERIFY(label(11)->y() > label(8)->y());

    // Selecting Vcc reads its low and high limit (0x48, 0x49) and then its value (0x22) at once,
    // and swaps the temperature chart for the voltage chart. Without a model no register is read,
    // yet the selection and the swap still happen.
    click(10); // "Vcc"
    QCOMPARE(w->SelectedChannel(), 10);
    QCOMPARE(reads().join(' '), (clickReads).join(' '));
    QVERIFY(voltage()->isVisible());
    QVERIFY(!tempFan()->isVisible());
    for (int entry : {3, 4, 5})
        QCOMPARE(voltage()->captionText(entry).isEmpty(), shortPanel);
    clearTrace();
    tick();
    QCOMPARE(reads().join(' '), (pollReads).join(' '));
    // Traces for voltages the model lacks must stay empty rather than collect zeros. Without a
    // model all five still receive a point, although no voltage register was read.
    for (int t = 0; t < 5; ++t)
        QCOMPARE(voltage()->pointCount(t), t < traces ? 1 : 0);
    for (int t = 0; t < 10; ++t)
        QCOMPARE(tempFan()->pointCount(t), 0);
}

void TstVisual::selectingAChannelSetsTheGauge_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("config");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("twoLimits");
    QTest::addColumn<double>("high"); // pointer 0 (two-limit layout only)
    QTest::addColumn<double>("low");  // pointer 1
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("decimals");
    // Worked through: 0x59 is 89, less 64 is 25, and 0x40 in 0x77 adds a quarter, giving 25.25.
    // The limits 0x3C and 0xA4 are 60 and 164, so -4 and 100.
    QTest::newRow("Remote 2, extended range")
        << 2 << 0x00 << -64.0 << 191.0 << 1.0 << true << 100.0 << -4.0 << "25.25 C" << 0;
    QTest::newRow("Remote 1, sign and magnitude")
        << 1 << 0x01 << -127.0 << 127.0 << 1.0 << true << 50.0 << -20.0 << "-12 C" << 0;
    // A count of 0x08CA is 2250 and 5400000 / 2250 is 2400. The limit 0x0A8C is 2700, which gives
    // 2000. A fan has this one limit, shown on pointer 1 with the others hidden.
    QTest::newRow("Fan 2") << 4 << 0x01 << 0.0 << 14000.0 << 1.0 << false << 0.0 << 2000.0 << "2400 RPM" << 0;
    QTest::newRow("Vccp") << 9 << 0x01 << 0.0146 << 0.0146 * 255 << 0.0117 << true << 192 * 0.0117
                          << 80 * 0.0117 << "1.205 V" << 3;
    QTest::newRow("Vcc") << 10 << 0x01 << 0.0214 << 0.0214 * 255 << 0.0171 << true << 200 * 0.0171
                         << 100 * 0.0171 << "3.283 V" << 3;
    // One count is 0.0625 V. That lies exactly half way between 0.062 and 0.063, and the caption
    // rounds to the even digit.
    QTest::newRow("12V") << 8 << 0x01 << 0.0625 << 15.9843 << 0.0625 << true << 200 * 0.0625 << 10 * 0.0625
                         << "0.062 V" << 3;
}

void TstVisual::selectingAChannelSetsTheGauge() {
    QFETCH(int, channel);
    QFETCH(int, config);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(bool, twoLimits);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(QString, caption);
    QFETCH(int, decimals);
    // Remote 1 at -12 (sign and magnitude 0x8C), remote 2 at 25.25 (0x59 offset 64, and a
    // quarter), fan 2 at 2400 RPM with its limit at 2000, Vccp 103 counts, Vcc 192, 12V 1 count.
    start(ChipModel::XFC5232,
          {{0x7C, config}, {0x77, 0x40}, {0x25, 0x8C}, {0x27, 0x59}, {0x4E, 0x94}, {0x4F, 50},  {0x52, 0x3C},
           {0x53, 0xA4},   {0x2A, 0xCA}, {0x2B, 0x08}, {0x56, 0x8C}, {0x57, 0x0A}, {0x21, 103}, {0x46, 80},
           {0x47, 192},    {0x22, 192},  {0x48, 100},  {0x49, 200},  {0x24, 1},    {0x4C, 10},  {0x4D, 200}});
    FRMVisual* w = open();
    QVERIFY(w);
    if (channel <= 2)
        tick(); // the temperatures come from the poll
    click(channel);
    QCOMPARE(w->SelectedChannel(), channel);
    QString expectColours;
    for (int k = 0; k < display::ChannelCount; ++k)
        expectColours += (k ? " " : "") + QString(k == channel ? "13" : "12");
    QCOMPARE(colours(), expectColours);
    LGauge* g = gauge();
    QCOMPARE(g->minimum(), minimum);
    QCOMPARE(g->maximum(), maximum);
    for (int p = 0; p < 4; ++p)
        QCOMPARE(g->pointerStep(p), step);
    QCOMPARE(g->pointerValue(1), low);
    QVERIFY(g->isPointerShown(1));
    QCOMPARE(g->isPointerShown(0), twoLimits);
    QCOMPARE(g->isPointerShown(2), twoLimits);
    QCOMPARE(g->isPointerShown(3), twoLimits);
    if (twoLimits) {
        QCOMPARE(g->pointerValue(0), high);
        for (int zone : {2, 3}) {
            QCOMPARE(g->pointerUpperValue(zone), high);
            QCOMPARE(g->pointerLowerValue(zone), low);
        }
        QCOMPARE(g->pointerDecimals(0), decimals);
        QCOMPARE(g->pointerDecimals(1), decimals);
    }
    // The caption is checked after a poll, not straight after the click, so the value shown has
    // come through the regular polling path.
    tick();
    QCOMPARE(g->caption(), caption);
    // The poll never moves the pointers.
    QCOMPARE(g->pointerValue(1), low);
    if (twoLimits)
        QCOMPARE(g->pointerValue(0), high);
    QCOMPARE(writes().join(' '), (QStringList()).join(' '));
}

void TstVisual::lampsShowStatus_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("status1");
    QTest::addColumn<int>("status2");
    QTest::addColumn<QList<int>>("red");
    QTest::newRow("Vccp") << ChipModel::XFC5232 << 0x02 << 0 << QList<int>{9};
    // 0x44 sets bits 2 and 6, and each lights its own lamp: Vcc is channel 10 and Remote 2 is
    // channel 2.
    QTest::newRow("Vcc and remote 2") << ChipModel::XFC5232 << 0x44 << 0 << QList<int>{2, 10};
    QTest::newRow("2.5V on the XFC5232") << ChipModel::XFC5232 << 0x01 << 0 << QList<int>{11};
    QTest::newRow("bit 0 is no 2.5V on the XFC5231") << ChipModel::XFC5231 << 0x01 << 0 << QList<int>{};
    // Bit 7 of 0x41 announces that 0x42 has something to report. There 0x14 sets bits 2 and 4, for
    // fans 1 and 3, which are channels 3 and 5. Bit 3, used in the next row, is fan 2.
    QTest::newRow("fans 1 and 3") << ChipModel::XFC5231 << 0x80 << 0x14 << QList<int>{3, 5};
    QTest::newRow("remote 1 and fan 2") << ChipModel::XFC5245 << 0x90 << 0x08 << QList<int>{1, 4};
}

void TstVisual::lampsShowStatus() {
    QFETCH(ChipModel, model);
    QFETCH(int, status1);
    QFETCH(int, status2);
    QFETCH(QList<int>, red);
    start(model);
    QVERIFY(open());
    m_bench->board().setReg(0x41, static_cast<uint8_t>(status1));
    m_bench->board().setReg(0x42, static_cast<uint8_t>(status2));
    tick();
    for (int k = 0; k < display::ChannelCount; ++k) {
        QCOMPARE(lamp(k)->value(), red.contains(k));
        QCOMPARE(lamp(k)->style(), Toggle::Style::Lamp);
    }
    // Cleared status: the lamps turn green again.
    m_bench->board().setReg(0x41, 0);
    // 0x42 still holds its old value here. The fan lamps must go green all the same, since bit 7
    // of 0x41 is now clear.
    tick();
    for (int k = 0; k < display::ChannelCount; ++k)
        QVERIFY(!lamp(k)->value());
}

void TstVisual::openingAgainResetsSelection() {
    start(ChipModel::XFC5232, {{0x48, 100}, {0x49, 200}});
    FRMVisual* w = open();
    tick();
    click(10);
    tick();
    QCOMPARE(voltage()->pointCount(0), 1);
    // The menu item or the toolbar key while the window is open: one more load, the same window.
    for (const char* how : {"menu", "key"}) {
        // Selected anew in each round, because the reopening of the round before has set the
        // selection back to Local. Without this click the second round would have nothing to
        // reset.
        click(10);
        clearTrace();
        QCOMPARE(openKeepingTrace(how), w);
        QCOMPARE(reads().join(' '), (split("7C 41 78 7D 7C 50 51")).join(' '));
        QCOMPARE(w->SelectedChannel(), 0);
    }
    QCOMPARE(m_bench->main().mdiArea()->subWindowList().size(), 1);
    QCOMPARE(colours(), "13 12 12 12 12 12 12 12 12 12 12 12");
    QVERIFY(tempFan()->isVisible());
    // The charts keep their points.
    QCOMPARE(tempFan()->pointCount(0), 1);
    QCOMPARE(voltage()->pointCount(0), 1);
}

void TstVisual::fanTracesTakeTheirCaptionColours() {
    start(ChipModel::XFC5232);
    FRMVisual* w = open();
    QVERIFY(w);
    Strip* s = tempFan();
    // Every caption entry and every trace in a colour of its own, none of them a default one.
    const auto captionColour = [](int entry) { return 0x101000 * entry + 0x000011; };
    // The two formulas cannot give the same colour: captions run from 0x101011 to 0x909011 in
    // steps of 0x101000, traces from 0x220101 to 0x220A0A. A trace that took a wrong colour is
    // therefore recognised by its value.
    const auto traceColour = [](int trace) { return 0x000101 * (trace + 1) + 0x220000; };
    for (int entry = 1; entry <= 9; ++entry)
        s->setCaptionColor(entry, captionColour(entry));
    for (int trace = 0; trace < 10; ++trace)
        s->setTraceColor(trace, traceColour(trace));
    // Opened again, the window loads again: the fan speeds (traces 3 to 6) take the colours of
    // "Fan1" to "Fan4" (entries 4 to 7); the temperatures and the duty cycles keep theirs, and
    // "Fan RPM" (entry 8) gives its colour to no trace.
    QCOMPARE(openKeepingTrace(), w);
    for (int trace = 0; trace < 10; ++trace) {
        const bool fan = trace >= 3 && trace <= 6;
        // Caption entries count from 1 and traces from 0, so trace 3 takes entry 4, which is
        // 0x404011.
        QCOMPARE(s->traceColor(trace), fan ? captionColour(trace + 1) : traceColour(trace));
    }
    QCOMPARE(s->captionText(4), "Fan1");
    QCOMPARE(s->captionText(7), "Fan4");
    QCOMPARE(s->captionColor(8), captionColour(8));
}

void TstVisual::hoverColouring() {
    start(ChipModel::XFC5232);
    FRMVisual* w = open();
    hover(label(10));
    QCOMPARE(colours(), "13 12 12 12 12 12 12 12 12 12 1 12");
    QCOMPARE(label(10)->palette().color(QPalette::WindowText), w->palette().color(QPalette::Shadow));
    // Off the labels the colours stay.
    hover(gauge());
    hover(child<QFrame>("TextPanel"));
    QCOMPARE(colours(), "13 12 12 12 12 12 12 12 12 12 1 12");
    // Hovering over another label gives the first one its ordinary colour back, so a single label
    // carries colour 1 at a time. The selected label keeps 13 throughout.
    hover(label(1));
    QCOMPARE(colours(), "13 1 12 12 12 12 12 12 12 12 12 12");
    click(1);
    QCOMPARE(colours(), "12 13 12 12 12 12 12 12 12 12 12 12");
}

// ---------------------------------------------------------------- limits

void TstVisual::dragWritesAtTheNextTick_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<double>("target");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<double>("high"); // pointer 0 afterwards (NaN: not shown)
    QTest::addColumn<double>("low");  // pointer 1 afterwards
    const double none = qQNaN();
    // 40.5 goes to 40 (0x28) and 41.5 in the next row to 42 (0x2A). Rounding halves upwards would
    // give 41 in the first case, so the pair tells the two rules apart.
    QTest::newRow("Local high to 40.5: halves to even")
        << 0 << 0 << 40.5 << false << QStringList{"51=28"} << 40.0 << 10.0;
    QTest::newRow("Local high to 41.5") << 0 << 0 << 41.5 << false << QStringList{"51=2A"} << 42.0 << 10.0;
    QTest::newRow("Local high dragged to 75")
        << 0 << 0 << 75.0 << true << QStringList{"51=4B"} << 75.0 << 10.0;
    // A target far off the scale stops at the gauge's minimum of -127, which in sign and magnitude
    // is 0xFF.
    QTest::newRow("Local low to the bottom")
        << 0 << 1 << -300.0 << true << QStringList{"50=FF"} << 60.0 << -127.0;
    // The zone starts at 10 to 50 and is moved up by 10 as a whole. Both limits change, and the
    // high one (0x3C is 60) is written before the low one (0x14 is 20).
    QTest::newRow("Remote 1 zone 2 to 20..60")
        << 1 << 2 << 20.0 << true << QStringList{"4F=3C", "4E=14"} << 60.0 << 20.0;
    QTest::newRow("Remote 1 zone 3 down to 0..40")
        << 1 << 3 << 0.0 << true << QStringList{"4F=28", "4E=00"} << 40.0 << 0.0;
    // 5400000 / 2500 is 2160, or 0x0870. The high byte goes to 0x57 first and the low byte to 0x56
    // after it.
    QTest::newRow("Fan 2 to 2500") << 4 << 1 << 2500.0 << true << QStringList{"57=08", "56=70"} << none
                                   << 2500.0;
    // 3.5 V divided by 0.0117 is about 299 counts, more than a byte holds, so 255 is written. The
    // pointer then drops to 255 * 0.0117, about 2.98 V, since the gauge is set from the chip.
    QTest::newRow("Vccp high to 3.5 V")
        << 9 << 0 << 3.5 << true << QStringList{"47=FF"} << 255 * 0.0117 << 80 * 0.0117;
}

void TstVisual::dragWritesAtTheNextTick() {
    QFETCH(int, channel);
    QFETCH(int, pointer);
    QFETCH(double, target);
    QFETCH(bool, byMouse);
    QFETCH(QStringList, written);
    QFETCH(double, high);
    QFETCH(double, low);
    start(ChipModel::XFC5232, {{0x50, 10},
                               {0x51, 60},
                               {0x4E, 10},
                               {0x4F, 50},
                               {0x56, 0x8C},
                               {0x57, 0x0A},
                               {0x46, 80},
                               {0x47, 192}});
    FRMVisual* w = open();
    // Local is already selected after loading, so just the other channels need a click to bring up
    // their limits.
    if (channel != 0)
        click(channel);
    clearTrace();
    if (byMouse)
        drag(pointer, target);
    else
        report(pointer, target);
    QCOMPARE(w->SelectedPointer(), pointer);
    QVERIFY(w->BargraphChange());
    QCOMPARE(writes().join(' '), (QStringList()).join(' ')); // nothing before the tick
    tick();
    QCOMPARE(writes().join(' '), (written).join(' '));
    QVERIFY(!w->BargraphChange());
    // The gauge shows what the chip holds.
    if (!std::isnan(high))
        QCOMPARE(gauge()->pointerValue(0), high);
    QCOMPARE(gauge()->pointerValue(1), low);
    if (!std::isnan(high))
        for (int zone : {2, 3}) {
            QCOMPARE(gauge()->pointerUpperValue(zone), high);
            QCOMPARE(gauge()->pointerLowerValue(zone), low);
        }
    // Written once.
    clearTrace();
    // A second tick without a new drag must write nothing. This fails if the change is not removed
    // from the waiting ones once it has reached the chip.
    tick();
    QCOMPARE(writes().join(' '), (QStringList()).join(' '));
}

void TstVisual::changesGoToTheirOwnChannel_data() {
    // Steps: "click k" or "drag pointer value" on the channel shown.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("drag Local, then select Fan 1")
        << QStringList{"drag 0 70", "click 3"} << QStringList{"51=46"};
    QTest::newRow("high, then low before the tick")
        << QStringList{"drag 0 70", "drag 1 5"} << QStringList{"51=46", "50=05"};
    // The drag on Local is still waiting when Remote 1 is selected, so the change must remember
    // its channel: 70 goes to 0x51 as 0x46, and -5 to 0x4E as 0x85. Using the channel shown at the
    // tick would send Local's limit to Remote 1.
    QTest::newRow("Local, then Remote 1")
        << QStringList{"drag 0 70", "click 1", "drag 1 -5"} << QStringList{"51=46", "4E=85"};
    QTest::newRow("Fan 1, then Local")
        << QStringList{"click 3", "drag 1 2500", "click 0"} << QStringList{"55=08", "54=70"};
}

void TstVisual::changesGoToTheirOwnChannel() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, written);
    start(ChipModel::XFC5232, {{0x50, 10}, {0x51, 60}, {0x4E, 10}, {0x4F, 50}, {0x54, 0x8C}, {0x55, 0x0A}});
    QVERIFY(open());
    for (const QString& s : steps) {
        const QStringList f = s.split(' ');
        if (f[0] == "click")
            click(f[1].toInt());
        else
            drag(f[1].toInt(), f[2].toDouble());
    }
    clearTrace();
    tick();
    QCOMPARE(writes().join(' '), (written).join(' '));
}

void TstVisual::busErrorEndsOnlyThatTick_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("drag");
    // A fault names the transfer kind, the device, the register and, after "#", how many transfers
    // fail. With "#1" the following tick succeeds, which is what the test needs to see the
    // recovery.
    QTest::newRow("poll read") << "smbus-read@2E:26#1" << false;
    QTest::newRow("limit write") << "smbus-write@2E:51#1" << true;
}

void TstVisual::busErrorEndsOnlyThatTick() {
    QFETCH(QString, fault);
    QFETCH(bool, drag);
    start(ChipModel::XFC5232, {{0x50, 10}, {0x51, 60}});
    m_bench->useSMBus();
    FRMVisual* w = open();
    QVERIFY(w);
    // The fetched flag hides the method of the same name inside this function, so the call needs
    // this->.
    if (drag)
        this->drag(0, 70);
    QVERIFY(m_bench->board().faults().parse(fault));
    clearTrace();
    tick();
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QVERIFY(m_bench->messages().boxes().first().text.startsWith("Error:"));
    QVERIFY(w->isVisible());
    // The next tick polls again, and writes the limit that did not reach the chip.
    clearTrace();
    tick();
    // Just the first part of the reads is compared, because in the row with a drag the limit is
    // read back after the poll and adds more reads to the trace.
    QCOMPARE(reads().mid(0, TempPoll.size()).join(' '), (TempPoll).join(' '));
    QCOMPARE(writes().join(' '), (drag ? QStringList{"51=46"} : QStringList()).join(' '));
    QCOMPARE(gauge()->pointerValue(0), drag ? 70.0 : 60.0);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->board().reg(0x51), drag ? 70 : 60);
}

void TstVisual::slowBusTicksNeverNest() {
    start(ChipModel::XFC5232);
    m_bench->useSMBus(); // every transfer waits 20 ms with the event loop running
    QVERIFY(open());
    QTimer* polling = m_bench->main().commsManager();
    // One poll makes 18 reads of 20 ms, about 360 ms, so a 50 ms timer fires several times while a
    // poll is under way. Each of those events must be dropped and not start a second poll inside
    // the first.
    polling->setInterval(50);
    polling->start();
    // Two whole polls at least, however slow the machine.
    QTRY_VERIFY_WITH_TIMEOUT(reads().size() >= 2 * TempPoll.size(), 20000);
    polling->stop();
    QTRY_VERIFY(!window()->busy()); // the poll under way ends
    const QStringList r = reads();
    QVERIFY2(r.size() >= 2 * TempPoll.size(), qPrintable(QString::number(r.size())));
    // Nested polls would mix their registers, and an abandoned poll would leave a remainder. The
    // total must divide by 18 and each slice of 18 must equal the full sequence in order.
    QCOMPARE(r.size() % TempPoll.size(), 0);
    for (qsizetype i = 0; i < r.size(); i += TempPoll.size())
        QCOMPARE(r.mid(i, TempPoll.size()).join(' '), TempPoll.join(' '));
}

void TstVisual::dragDuringLimitWriteIsWrittenNextTick() {
    start(ChipModel::XFC5232, {{0x50, 10}, {0x51, 60}});
    m_bench->useSMBus();
    FRMVisual* w = open();
    drag(0, 70);
    // Once the high limit is in the chip, while the window reads it back, the user drags the low
    // limit.
    bool dragged = false;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        // The timer fires inside tick() below, whenever a transfer runs the event loop. The flag
        // is set before the drag so that a later timeout does not drag again.
        if (!dragged && writes().contains("51=46")) {
            dragged = true;
            drag(1, 5);
        }
    });
    watch.start();
    clearTrace();
    tick();
    watch.stop();
    QVERIFY(dragged);
    QCOMPARE(writes().join(' '), (QStringList{"51=46"}).join(' '));
    // The read-back does not undo the drag made meanwhile.
    QCOMPARE(gauge()->pointerValue(1), 5.0);
    QCOMPARE(gauge()->pointerValue(0), 70.0);
    // The high limit has been written but the low one arrived too late for this tick. It must
    // still count as waiting, or the next tick would not write it.
    QVERIFY(w->BargraphChange());
    clearTrace();
    tick();
    QCOMPARE(writes().join(' '), (QStringList{"50=05"}).join(' '));
    QCOMPARE(gauge()->pointerValue(1), 5.0);
}

void TstVisual::clickDuringPollRunsAfterIt() {
    start(ChipModel::XFC5232, {{0x4E, 10}, {0x4F, 50}});
    m_bench->useSMBus();
    FRMVisual* w = open();
    clearTrace();
    // The click comes while the poll waits on the bus, after its first read.
    OnceWhen clicking([&] { return w->busy() && !reads().isEmpty(); }, [this] { click(1); });
    tick();
    // Guards against a test that passes without testing anything: if the poll had ended before the
    // condition held, no click would have been made.
    QVERIFY(clicking.done());
    // The poll feeds the temperature chart to its end; the click follows it.
    QCOMPARE(reads().join(' '), (TempPoll).join(' '));
    // When tick() returned, the trace held the poll alone, so the click is still queued and needs
    // the event loop to run. It then reads the coding and Remote 1's two limits.
    QTRY_COMPARE(w->SelectedChannel(), 1);
    QCOMPARE(reads().mid(TempPoll.size()).join(' '), (split("7C 4E 4F")).join(' '));
    QCOMPARE(gauge()->pointerValue(0), 50.0);
    QCOMPARE(colours(), "12 13 12 12 12 12 12 12 12 12 12 12");
}

void TstVisual::closedWindowIsNotPolled_data() {
    QTest::addColumn<bool>("duringPoll");
    QTest::addColumn<bool>("byMainWindow"); // CloseChildWindows, as before a settings file
    QTest::newRow("closed idle") << false << false;
    QTest::newRow("closed during a poll") << true << false;
    QTest::newRow("unloaded by the main window") << false << true;
    QTest::newRow("unloaded by the main window during a poll") << true << true;
}

void TstVisual::closedWindowIsNotPolled() {
    QFETCH(bool, duringPoll);
    QFETCH(bool, byMainWindow);
    start(ChipModel::XFC5232);
    m_bench->useSMBus();
    // Closing deletes the window, so guarded pointers are used, which turn null by themselves. The
    // test's wait for a null pointer below also gives a deferred deletion the chance to run.
    QPointer<FRMVisual> w = open();
    QPointer<QWidget> frame = w->parentWidget();
    const auto close = [&] {
        if (byMainWindow)
            m_bench->main().CloseChildWindows();
        else
            frame->close();
    };
    if (duringPoll) {
        // Closed while the poll waits on the bus, after its first read.
        OnceWhen closing([&] { return w && w->busy() && !reads().isEmpty(); }, close);
        // The window is closed from within this call, while its own poll is still on the stack.
        // The poll must notice this at its next return from the bus, show no error box and touch
        // the window no further.
        tick();
        // The read under way ended the poll; nothing after it.
        QVERIFY(reads().size() < TempPoll.size());
    } else {
        close();
    }
    QTRY_VERIFY(!w);
    QVERIFY(!Startup().VisualDisplayActive);
    QVERIFY(!Startup().VisualDisplayRequested);
    QVERIFY(!Ports().visualDisplay);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    clearTrace();
    QTimer* polling = m_bench->main().commsManager();
    polling->setInterval(50);
    polling->start();
    // Long enough for several timer events at 50 ms. The whole trace is compared afterwards, not
    // just the chip's transfers, so traffic to another address would be found too.
    QTest::qWait(200);
    polling->stop();
    QCOMPARE(m_bench->trace(), QStringList());
    // Opened again, it polls again.
    QVERIFY(open());
    tick();
    QCOMPARE(reads().join(' '), (TempPoll).join(' '));
}

// ---------------------------------------------------------------- slow or failing bus

void TstVisual::makingTheWindowTransfersNothing() {
    start(ChipModel::XFC5232);
    m_bench->main();
    clearTrace();
    {
        // The routing has the window on record before its first transfer.
        FRMVisual made;
        // Registered already by the constructor, with no transfer made. A transfer may run the
        // event loop, and a second request to open the window that arrives then must find this one
        // and not make another.
        QCOMPARE(m_bench->trace(), QStringList());
        QCOMPARE(Ports().visualDisplay, static_cast<VisualDisplayPort*>(&made));
    }
    QVERIFY(!Ports().visualDisplay);
    QCOMPARE(m_bench->trace(), QStringList());
}

void TstVisual::openedAgainDuringItsLoad_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("again");
    QTest::newRow("menu, menu") << "menu"
                                << "menu";
    QTest::newRow("menu, key") << "menu"
                               << "key";
    QTest::newRow("key, key") << "key"
                              << "key";
    QTest::newRow("key, menu") << "key"
                               << "menu";
}

void TstVisual::openedAgainDuringItsLoad() {
    QFETCH(QString, first);
    QFETCH(QString, again);
    start(ChipModel::XFC5232);
    m_bench->useSMBus(); // every transfer waits 20 ms with the event loop running
    m_bench->main();
    // Chosen again while the load waits on the bus.
    bool chosen = false;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (chosen || !window() || !window()->busy())
            return;
        // Set before the window is opened again, because that call may itself run the event loop
        // and let this timer fire once more. With the order reversed the lambda could enter itself
        // repeatedly.
        chosen = true;
        openKeepingTrace(again);
    });
    watch.start();
    QPointer<FRMVisual> w = openKeepingTrace(first);
    watch.stop();
    QVERIFY(chosen);
    QVERIFY(w);
    // The second request may be served after the first call has returned, so the test waits until
    // the window is neither busy nor holding work before it counts windows.
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QCOMPARE(m_bench->main().mdiArea()->subWindowList().size(), 1);
    QCOMPARE(m_bench->main().findChildren<FRMVisual*>().size(), 1);
    QVERIFY(w->isVisible());
    QCOMPARE(Ports().visualDisplay, static_cast<VisualDisplayPort*>(w.data()));
    QVERIFY(Startup().VisualDisplayActive);
    QCOMPARE(w->SelectedChannel(), 0);
    // The one window is polled.
    clearTrace();
    tick();
    QCOMPARE(reads().join(' '), TempPoll.join(' '));
    QCOMPARE(tempFan()->pointCount(0), 1);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstVisual::failedPollReadIsNotShown_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("cancelled");   // reads of the register cancelled in the poll
    QTest::addColumn<QString>("kept");    // what the poll leaves as it was: chart, gauge, lamps
    QTest::addColumn<QString>("caption"); // the gauge's caption after the poll that follows
    QTest::addColumn<bool>("localLamp");  // lamp 0 after the poll that follows
    QTest::newRow("Local temperature") << 0 << 0x26 << 0x2D << 0x32 << 1 << "chart gauge"
                                       << "50 C" << true;
    // Two cancelled reads are needed to hold back both displays, because the chart and the gauge
    // each read the selected fan. Afterwards 0x2A is 0 and 0x2B is 8, a count of 2048, hence 2636
    // RPM.
    QTest::newRow("Fan 2 speed, chart and gauge") << 4 << 0x2A << 0xCA << 0x00 << 2 << "chart gauge"
                                                  << "2636 RPM" << true;
    // Here the single fault is used up by the chart's read. The gauge's own read succeeds, so its
    // caption moves on to the new speed while the chart stays as it was.
    QTest::newRow("Fan 2 speed, chart only") << 4 << 0x2A << 0xCA << 0x00 << 1 << "chart"
                                             << "2636 RPM" << true;
    // 0x60 is 96 counts, and 96 * 0.0171 is 1.6416, shown as 1.642 V.
    QTest::newRow("Vcc") << 10 << 0x22 << 0xC0 << 0x60 << 2 << "chart gauge"
                         << "1.642 V" << true;
    QTest::newRow("status") << 0 << 0x41 << 0x20 << 0x00 << 1 << "lamps"
                            << "45 C" << false;
}

void TstVisual::failedPollReadIsNotShown() {
    QFETCH(int, channel);
    QFETCH(int, reg);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, cancelled);
    QFETCH(QString, kept);
    QFETCH(QString, caption);
    QFETCH(bool, localLamp);
    // Local at 45 and tripped, fan 2 at 2400 RPM, Vcc 192 counts.
    start(ChipModel::XFC5232, {{0x26, 0x2D}, {0x41, 0x20}, {0x2A, 0xCA}, {0x2B, 0x08}, {0x22, 0xC0}});
    m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(before));
    QVERIFY(open());
    if (channel)
        click(channel);
    tick();
    // Counts the points of all fifteen traces, because one failed read must hold back the whole
    // chart and not just its own trace. Otherwise the traces would end up with different lengths.
    const auto chart = [this] {
        QStringList s;
        for (int t = 0; t < 10; ++t)
            s << QString::number(tempFan()->pointCount(t));
        for (int t = 0; t < 5; ++t)
            s << QString::number(voltage()->pointCount(t));
        return s;
    };
    const auto lamps = [this] {
        QStringList s;
        for (int k = 0; k < display::ChannelCount; ++k)
            s << (lamp(k)->value() ? "red" : "green");
        return s;
    };
    const QStringList chartBefore = chart();
    const QStringList lampsBefore = lamps();
    const QString captionBefore = gauge()->caption();
    QVERIFY(lamp(0)->value());
    // The reads are cancelled in the adapter's box: what they feed shows nothing new.
    m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(after));
    QVERIFY(m_bench->board().faults().parse(
        QStringLiteral("usb-read@2E:%1#%2").arg(reg, 2, 16, QChar('0')).arg(cancelled)));
    // One answer is prepared, although up to two reads fail in this poll. The second failure of
    // the same request must not ask again.
    m_bench->messages().answer(winui::MsgResult::Cancel);
    tick();
    // One box for the run of failures of that request, however often it failed in the poll.
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    // Checked in both directions: a failed chart read must add no point, while a failed status
    // read must not stop the chart from advancing.
    QCOMPARE(chart() == chartBefore, kept.contains("chart"));
    if (kept.contains("lamps"))
        QCOMPARE(lamps(), lampsBefore);
    if (kept.contains("gauge"))
        QCOMPARE(gauge()->caption(), captionBefore);
    else
        QCOMPARE(gauge()->caption(), caption);
    // The next poll shows the chip again.
    tick();
    QCOMPARE(gauge()->caption(), caption);
    QCOMPARE(lamp(0)->value(), localLamp);
    QVERIFY(chart() != chartBefore);
    QCOMPARE(writes(), QStringList());
}

void TstVisual::oneBoxPerRunOfFailures() {
    start(ChipModel::XFC5232, {{0x26, 0x2D}});
    QVERIFY(open());
    tick();
    // Every read of the local temperature fails; Cancel in the box.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:26"));
    m_bench->messages().setDefaultAnswer(winui::MsgResult::Cancel);
    // The read fails in twenty polls in a row, and a box for each would leave the program
    // unusable. After the first Cancel the further failures of that request stay silent.
    for (int poll = 0; poll < 20; ++poll)
        tick();
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().text, "USB Vendor Request Error, close software?");
    QCOMPARE(m_bench->messages().ends(), 0);
    // Another request failing asks again; so does the same one after a poll without failure.
    m_bench->board().faults().clear();
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:25"));
    // Two failing ticks add one box: the change of register from 0x26 to 0x25 starts a new run,
    // and the second tick belongs to it.
    tick();
    tick();
    QCOMPARE(m_bench->messages().boxes().size(), 2);
    m_bench->board().faults().clear();
    // A poll without failure ends the run. After it the same register, failing once more, counts
    // as new and brings the third box.
    tick();
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:25#1"));
    tick();
    QCOMPARE(m_bench->messages().boxes().size(), 3);
    // OK in the box ends the program.
    m_bench->messages().setDefaultAnswer(winui::MsgResult::OK);
    // Another register is used than in the failure just before, so a box is certain to appear and
    // the answer OK has something to act on.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:26#1"));
    tick();
    QCOMPARE(m_bench->messages().ends(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstVisual)
#include "tst_visual.moc"
