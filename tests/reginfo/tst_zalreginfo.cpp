/*
 * Drives the ZALRegInfo control by its automation properties and by simulated clicks and key
 * presses, then compares its digits, colours, captions, events and layout with expected values. A
 * test calls fresh() for a new control, a new FakeMaster and an empty event list, and often
 * loadRegister() to give the control a known register value. Requests travel through the control's
 * own properties: ExecuteRead gives the direction, RWValue carries the value, and Flag is true
 * while a request is pending. FakeMaster answers them from its maps, either when a test calls
 * serve() or from its timer while the control itself is waiting. The window and the control host
 * are shared by the whole run.
 */
#include "controls/reginfo/zalreginfoids.h"
#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertypage.h"
#include "platform/controlmodel/registry.h"
#include "platform/instruments/strip.h"
#include "platform/winui/twips.h"
#include "tests/support/oncewhen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

using winui::twipsToPixels;

namespace {

// The trailing notes give the colours with blue in the high byte and red in the low byte, so
// &H00C00000 is QColor(0, 0, 0xC0). colourOf() compares for exact equality, so a slightly
// different shade counts as an unknown colour.
const QColor Normal(0, 0, 0xC0);     // &H00C00000
const QColor Marked(0xC0, 0, 0);     // &H000000C0
const QColor Grey(0x80, 0x80, 0x80); // &H00808080
// Green and Red are the indicator colours of the entry boxes: green after a completed entry, red
// after one that timed out.
const QColor Green(0, 0xC0, 0);
const QColor Red(0xFF, 0, 0);

// A master as the main window is one: it serves the control's flag on every tick of its timer
// and answers FlagSetBySlave at once. It holds the registers it reads and writes; bits in
// `refused` keep their value whatever is written.
class FakeMaster : public QObject {
public:
    // The timer is set up but not started. Tests that need an exact sequence call serve() by hand;
    // tests in which the control waits for an answer call start(), so that ticks arrive from the
    // event loop during the wait.
    explicit FakeMaster(cm::Control* control) : m_control(control) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { serve(); });
    }

    // Reading an absent key through operator[] inserts 0, so a register or switch bank that no
    // test has filled reads as 0.
    QMap<int, int> regs;     // by register pointer (types 0 and 1)
    QMap<int, int> switches; // by device address (type 2)
    // A bit mask: 8 makes bit 3 unchangeable, 16 makes bit 4 unchangeable.
    int refused = 0;
    // One line for each transfer: "read 7", "write 7 60" or "event write 7 60". The first number
    // is the device address for type 2 and the register pointer otherwise; the second is the value
    // asked for, even where refused bits kept it from being stored in full.
    QStringList log;
    // The hook is skipped when no request is pending or the type is 3. While it runs, Flag is
    // still true and RWValue still holds what the control put there.
    std::function<void()> onServe; // runs at each served request, before the transfer

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

    // One tick of the polling timer.
    void serve() {
        // The object is a late-bound view of the control, so the master uses the same property
        // names that a container would use.
        cm::Dispatch d(m_control);
        if (!d.get("Flag").toBool())
            return;
        const bool read = d.get("ExecuteRead").toBool();
        const int type = d.get("CommunicationsType").toInt();
        // Flag stays true here, so a later tick meets the same request and leaves it again.
        if (type == 3)
            return; // no transfer of that shape: the request stays pending
        if (onServe)
            onServe();
        const int device = cm::toByte(d.get("DeviceAddress"));
        const int pointer = cm::toByte(d.get("AddressPointer"));
        // A reference, so the write branch below stores straight into the map. Type 2 picks the
        // store by device address, the other types by pointer.
        int& reg = type == 2 ? switches[device] : regs[pointer];
        if (read) {
            // The value has to be in RWValue before Flag is cleared, because the control shows it
            // on completion.
            d.set("RWValue", reg);
            log << QString("read %1").arg(type == 2 ? device : pointer);
        } else {
            const int v = cm::toLong(d.get("RWValue"));
            // Refused bits come from the old content, the others from the new value. With 5 in the
            // register, a write of 13 and refused = 8, this gives (13 & ~8) | (5 & 8) = 5.
            reg = (v & ~refused) | (reg & refused);
            log << QString("write %1 %2").arg(type == 2 ? device : pointer).arg(v);
        }
        // Clearing the flag is the completion signal and must come last. The control reacts inside
        // this call: during auto read it posts its next request at once, so Flag may already be
        // true again when the call returns.
        d.set("Flag", false);
    }

    // Answers FlagSetBySlave. The system's host (the register access window) writes on the
    // write event and then posts a write through the flag after either event; a plain host
    // writes on the write event and stores the register's value on the read event.
    enum Answer { SystemHost, ReadBackHost };
    // Each call connects one more handler, so a test calls this once per master. Tests install it
    // after loadRegister() and before the click whose events it should answer.
    void answerEvents(Answer answer) {
        cm::connectEvent(m_control, "FlagSetBySlave", this, [this, answer](cm::EventArgs& a) {
            cm::Dispatch d(m_control);
            // The event's arguments come in this order: device address, register pointer, value,
            // read flag, communications type. In the event log a write looks like "FlagSetBySlave
            // 46 7 13 False 0".
            const int device = a.value(0).toInt(), pointer = a.value(1).toInt(), value = a.value(2).toInt();
            const bool read = a.value(3).toBool();
            const int type = a.value(4).toInt();
            int& reg = type == 2 ? switches[device] : regs[pointer];
            // The write is carried out inside the event, without waiting for a tick. This is why
            // the tests find an "event write" in the log directly after a click.
            if (!read && type != 3) {
                reg = (value & ~refused) | (reg & refused);
                log << QString("event write %1 %2").arg(type == 2 ? device : pointer).arg(value);
            }
            // This host gives the control the register's real content, refused bits included,
            // which is what the control compares with the value it asked for. It leaves Flag
            // alone, so serve() finds nothing to do afterwards.
            if (answer == ReadBackHost) {
                if (read)
                    d.set("RWValue", reg);
                return;
            }
            // The direction is set before the flag, so the request is complete once it becomes
            // visible. RWValue is not touched: the posted write carries the value the control left
            // there.
            d.set("ExecuteRead", false);
            d.set("Flag", true);
        });
    }

private:
    // Not owned. The master must be deleted before the control, since a timer tick would use this
    // pointer.
    cm::Control* m_control;
    QTimer m_timer;
};

} // namespace

// Holds the window, the host and the current control with its master, plus helpers that turn the
// control's visible state into short strings. A slot whose name ends in _data supplies the rows
// for the test of the same name, and that test runs once per row. The tests do not depend on the
// control another one left behind, because each begins with fresh().
class TestZALRegInfo : public QObject {
    Q_OBJECT

private:
    QWidget* m_window = nullptr;
    cm::ControlHost* m_host = nullptr;
    cm::Control* m_ctl = nullptr;
    FakeMaster* m_master = nullptr;
    // One string per event in the order raised: the event's name followed by its arguments,
    // separated by spaces.
    QStringList m_events;

    cm::Control* create(const cm::PropertyBag* saved = nullptr) {
        // A null bag creates a new instance with its design values; a bag, even an empty one,
        // loads the control from stored properties. The two give different bit descriptions, as
        // newInstanceShowsDesign() and loadFromEmptyBag() show.
        cm::Control* c = m_host->createControl(zalreginfo::ids::ProgId, "ZALRegInfo1", saved);
        // Placement is in twips. At 15 twips to the pixel, 7380 x 3780 is 492 x 252 pixels, the
        // size of the compact arrangement with its chart.
        c->setPlacement(0, 0, 7380, 3780);
        return c;
    }
    // A fresh control with a master and an event log.
    void fresh(const cm::PropertyBag* saved = nullptr) {
        // The master goes first because its timer works on the control. Both pointers are null on
        // the first call, and deleting null does nothing.
        delete m_master;
        delete m_ctl;
        m_ctl = create(saved);
        m_master = new FakeMaster(m_ctl);
        m_events.clear();
        // The handlers are connected after the control has been created, so events raised during
        // loading do not reach the list. The lambda keeps a copy of the pointer, which stays valid
        // after the loop because string literals live for the whole run.
        for (const char* event : {"DataChange", "FlagSetBySlave", "TimerStateChange"}) {
            cm::connectEvent(m_ctl, event, m_ctl, [this, event](cm::EventArgs& a) {
                QStringList line{event};
                for (int i = 0; i < a.count(); ++i)
                    line << cm::toString(a.value(i));
                // cm::toString() writes booleans as words, so starting auto read is logged as
                // "TimerStateChange True".
                m_events << line.join(' ');
            });
        }
    }
    QVariant get(const char* name) const { return cm::Dispatch(m_ctl).get(name); }
    void set(const char* name, const QVariant& v) const { cm::Dispatch(m_ctl).set(name, v); }

    template <class T = QWidget> T* child(const QString& name) const {
        // Searches the whole tree below the control by object name. A wrong name ends the run in
        // qFatal(), with the name in the message, rather than handing the caller a null pointer.
        T* w = m_ctl->findChild<T*>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    QLabel* digit(bool wide, int k) const {
        // The two views name their digits differently: bit 3 is "Bit3LBL" in the 16-bit view and
        // "bit3" in the 8-bit view.
        return child<QLabel>(wide ? QString("Bit%1LBL").arg(k) : QString("bit%1").arg(k));
    }
    // The digits of a view, high bit first.
    QString digits(bool wide) const {
        QString s;
        // Counting down makes the string read like a binary number: 0xA5 gives "10100101". In an
        // 8-bit string, bit k is therefore at index 7 - k.
        for (int k = wide ? 15 : 7; k >= 0; --k)
            s += digit(wide, k)->text();
        return s;
    }
    static char colourOf(const QLabel* l) {
        const QColor c = l->palette().color(QPalette::WindowText);
        // Any other colour becomes '?', which none of the expected strings contain, so it shows up
        // as a failed comparison.
        return c == Normal ? 'n' : c == Marked ? 'm' : c == Grey ? 'g' : '?';
    }
    // Colours of a view's digits, high bit first: n normal, m marked, g read-only.
    QString colours(bool wide) const {
        QString s;
        // Same order as digits(), so a mark on bit 3 alone gives "nnnnmnnn".
        for (int k = wide ? 15 : 7; k >= 0; --k)
            s += colourOf(digit(wide, k));
        return s;
    }
    // A '1' stands for a disabled digit, high bit first. Asking relative to the direct parent
    // looks at the digit's own state, so a frame or control that is disabled as a whole does not
    // count.
    QString disabled(bool wide) const {
        QString s;
        for (int k = wide ? 15 : 7; k >= 0; --k)
            s += digit(wide, k)->isEnabledTo(digit(wide, k)->parentWidget()) ? '0' : '1';
        return s;
    }
    QString caption() const { return child<QLabel>("HexDECLBL")->text(); }
    // Each entry box is a widget of its own with the line edit inside it, so the inner "TextBox"
    // has to be looked up within the right box.
    QLineEdit* boxText(const char* box) const { return child(box)->findChild<QLineEdit*>("TextBox"); }
    QColor indicator(const char* box) const {
        return child(box)->findChild<QPushButton*>("Indicator")->palette().color(QPalette::Button);
    }
    instruments::Strip* chart() const {
        // The chart lives in the plugin's own copy of the instruments library; same class, same layout.
        QWidget* w = child("SideStrip");
        // A second copy of the library has its own meta object, so a cast that compares meta
        // objects would fail here. The class name is compared instead, before the static cast
        // below relies on it.
        if (QByteArray(w->metaObject()->className()) != "instruments::Strip")
            qFatal("SideStrip is no strip chart");
        return static_cast<instruments::Strip*>(w);
    }
    QRect twipsRect(const QWidget* w) const {
        // Counts 15 twips to the pixel. Widget geometry is whole pixels, so the result is a
        // multiple of 15 and can match expected values only if they are multiples of 15 too.
        const QRect g = w->geometry();
        return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
    }

    // Loads a register as the register access window does, and has the master read it.
    void loadRegister(int type, int pointer, int value, const QVariant& mask = 0) {
        set("DeviceAddress", 46);
        set("CommunicationsType", type);
        set("AddressPointer", pointer);
        set("ReadOnlyBitMask", mask);
        (type == 2 ? m_master->switches[46] : m_master->regs[pointer]) = value;
        set("ExecuteRead", true);
        set("Flag", true);
        // One tick answers the read, after which the control shows the value. Among the steps
        // above, the mask has to follow the pointer, because setting AddressPointer resets
        // ReadOnlyBitMask to 0.
        m_master->serve();
        // Both logs are emptied, so a test sees what its own actions cause and not the loading.
        m_master->log.clear();
        m_events.clear();
    }
    // Replaces the whole text and confirms it with Return. The key press does not return until the
    // control has finished or given up the entry, so the master must already be running, or
    // whatever is to happen meanwhile must already be scheduled.
    void confirm(const char* box, const QString& typed) {
        QLineEdit* t = boxText(box);
        t->selectAll();
        QTest::keyClicks(t, typed);
        QTest::keyClick(t, Qt::Key_Return);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newInstanceShowsDesign();
    void readAndWriteThroughFlag_data();
    void readAndWriteThroughFlag();
    void flagTrueRecoloursDigits();
    void autoReadPlaysAndStops();
    void switchingAutoReadOnReads();
    void bitClickWhileAutoReadRuns();
    void entryWhileAutoReadRuns();
    void chartDuringAutoRead_data();
    void chartDuringAutoRead();
    void bitClick_data();
    void bitClick();
    void bitClickThroughSystemHost();
    void valueEntry_data();
    void valueEntry();
    void entryLocksControlsWhileWaiting();
    void entryTimesOut();
    void entryCancelledByHost_data();
    void entryCancelledByHost();
    void readOnlyMask_data();
    void readOnlyMask();
    void maskThatIsNoNumber();
    void addressPointerSet();
    void communicationsType_data();
    void communicationsType();
    void loadFromEmptyBag();
    void savedProperties();
    void storedFormEntries();
    void arrangements_data();
    void arrangements();
    void detailsTitleLeavesRoomForTheValueCaption();
    void listZALMControlsEmpty();
    void listZALMControlsBeyond255();
    void propertyPages();
    void communicationsPageRejectsBadNumbers();
    void newValueRepaintsOnlyWhatChanged_data();
    void newValueRepaintsOnlyWhatChanged();
};

void TestZALRegInfo::initTestCase() {
    m_window = new QWidget;
    m_window->resize(800, 400);
    m_host = new cm::ControlHost(m_window);
    m_window->show();
    // The window must really be on screen before the tests go on: they send it mouse and key
    // events, and one counts paint events.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestZALRegInfo::cleanupTestCase() {
    // As in fresh(), the master goes before anything that could take the control with it.
    delete m_master;
    delete m_window;
}

// Covers a control created without a bag. Its sixteen description properties all answer "Bit 4",
// while the labels of the 8-bit view read "Bit 0" to "Bit 7".
void TestZALRegInfo::newInstanceShowsDesign() {
    fresh();
    QCOMPARE(m_ctl->typeName(), QString("ZALRegInfo"));
    QVERIFY(cm::Registry::instance().isLoaded("ZALTextBox05"));
    for (int k = 0; k < 16; ++k)
        QCOMPARE(cm::Dispatch(m_ctl).get(zalreginfo::ids::disp::bitText(k)).toString(), QString("Bit 4"));
    for (int k = 0; k < 8; ++k)
        QCOMPARE(child<QLabel>(QString("bitname_%1").arg(k))->text(), QString("Bit %1").arg(k));
    // The label keeps "XX" until AddressPointer is set.
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("XX"));
    QCOMPARE(caption(), QString());
    QCOMPARE(get("ExecuteRead").toBool(), true);
    QCOMPARE(get("Flag").toBool(), false);
    QCOMPARE(get("BinDigitstoolTipText").toString(), QString("Click to Change"));
    QCOMPARE(get("AutoReadTimerInterval").toInt(), 1);
    // The two boxes: decimal and hexadecimal, "0", indicator shown, 795 x 255 in the entry frame.
    for (const char* box : {"DecValueTXT", "HexValueTXT"}) {
        QWidget* b = child(box);
        QCOMPARE(b->parentWidget()->objectName(), QString("Frame4"));
        QCOMPARE(b->size(), QSize(twipsToPixels(795), twipsToPixels(255)));
        QCOMPARE(boxText(box)->text(), QString("0"));
        QCOMPARE(boxText(box)->font().family(), QString("Arial"));
        QVERIFY(b->findChild<QPushButton*>("Indicator")->width() > 0);
    }
    QCOMPARE(child("DecValueTXT")->pos(), QPoint(twipsToPixels(540), twipsToPixels(120)));
    QCOMPARE(child("HexValueTXT")->pos(), QPoint(twipsToPixels(540), twipsToPixels(420)));
    boxText("HexValueTXT")->selectAll();
    // No Return follows, so no entry starts; this checks the input filter alone. The "g" is
    // dropped and the "f" becomes a capital.
    QTest::keyClicks(boxText("HexValueTXT"), "g1f");
    QCOMPARE(boxText("HexValueTXT")->text(), QString("1F")); // a hexadecimal box
    boxText("DecValueTXT")->selectAll();
    QTest::keyClicks(boxText("DecValueTXT"), "a5");
    QCOMPARE(boxText("DecValueTXT")->text(), QString("5")); // a decimal box
    QCOMPARE(child<QToolButton>("StopOption")->isEnabled(), false);
    QCOMPARE(child<QToolButton>("PlayOption")->isEnabled(), true);
}

// The register and the switch bank both start with 165 (A5h), and RWValue is set to 60 (3Ch)
// beforehand. A read must therefore show 165 and a write 60, and the log tells which store was
// used.
void TestZALRegInfo::readAndWriteThroughFlag_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("flagAfter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("captionAfter");
    QTest::newRow("read register") << 0 << true << QStringList{"read 7"} << false << "10100101"
                                   << "Value:165d,A5h";
    QTest::newRow("write register") << 0 << false << QStringList{"write 7 60"} << false << "00111100"
                                    << "Value:60d,3Ch";
    QTest::newRow("read switch bank") << 2 << true << QStringList{"read 46"} << false << "10100101"
                                      << "Value:165d,A5h";
    QTest::newRow("write switch bank") << 2 << false << QStringList{"write 46 60"} << false << "00111100"
                                       << "Value:60d,3Ch";
    // The master does not serve type 3, so Flag stays true, the log stays empty, and the digits
    // and caption keep their initial state.
    QTest::newRow("16-bit pointer stays pending") << 3 << true << QStringList{} << true << "00000000"
                                                  << "";
}

void TestZALRegInfo::readAndWriteThroughFlag() {
    QFETCH(int, type);
    QFETCH(bool, read);
    QFETCH(QStringList, log);
    QFETCH(bool, flagAfter);
    QFETCH(QString, shown);
    QFETCH(QString, captionAfter);
    fresh();
    set("DeviceAddress", 46);
    set("CommunicationsType", type);
    set("AddressPointer", 7);
    // Both stores get the same value, so the display cannot tell them apart; the logged address
    // does.
    m_master->regs[7] = 165;
    m_master->switches[46] = 165;
    set("RWValue", 60);
    set("ExecuteRead", read);
    set("Flag", true);
    // Setting the flag posts the request and transfers nothing by itself.
    QCOMPARE(get("Flag").toBool(), true);
    m_master->serve();
    m_master->serve(); // a second tick finds nothing to do
    QCOMPARE(m_master->log, log);
    QCOMPARE(get("Flag").toBool(), flagAfter);
    QCOMPARE(digits(false), shown);
    QCOMPARE(caption(), captionAfter);
    QCOMPARE(m_events, QStringList()); // the flag path raises no event
}

void TestZALRegInfo::flagTrueRecoloursDigits() {
    fresh();
    loadRegister(0, 7, 5);
    m_master->answerEvents(FakeMaster::ReadBackHost);
    m_master->regs[7] = 5;
    // Bit 3 keeps its value: the click asks for 5 + 8 = 13, the register stays at 5, and the value
    // read back differs in bit 3, which is then marked.
    m_master->refused = 8;
    QTest::mouseClick(digit(false, 3), Qt::LeftButton);
    QCOMPARE(colours(false), QString("nnnnmnnn"));
    set("Flag", true); // the next request turns every digit normal again
    QCOMPARE(colours(false), QString("nnnnnnnn"));
    // The 16-bit view is reset as well, although the 8-bit view is the one shown.
    QCOMPARE(colours(true), QString("nnnnnnnnnnnnnnnn"));
}

void TestZALRegInfo::autoReadPlaysAndStops() {
    fresh();
    loadRegister(0, 7, 1);
    QTest::mouseClick(child("PlayOption"), Qt::LeftButton);
    QCOMPARE(m_events, QStringList{"TimerStateChange True"});
    QCOMPARE(child<QToolButton>("PlayOption")->isEnabled(), false);
    QCOMPARE(child<QToolButton>("StopOption")->isEnabled(), true);
    for (int v : {2, 3, 4}) {
        m_master->regs[7] = v;
        // A single call covers a whole round: the master delivers the value, and clearing the flag
        // makes the control show it, plot it and post its next read.
        m_master->serve();
        QCOMPARE(get("Flag").toBool(), true); // auto read asks again at once
        // The one argument replaces both %1 markers. That works because 2, 3 and 4 look the same
        // in decimal and hexadecimal.
        QCOMPARE(caption(), QString("Value:%1d,%1h").arg(v));
    }
    // The 1 from loadRegister() is not among the points, because it arrived before auto read was
    // on.
    QCOMPARE(chart()->points(0), (std::vector<double>{2, 3, 4}));
    QTest::mouseClick(child("StopOption"), Qt::LeftButton);
    QCOMPARE(m_events.last(), QString("TimerStateChange False"));
    // The read posted by the last completion is served once more: shown, not plotted.
    m_master->regs[7] = 9;
    m_master->serve();
    QCOMPARE(caption(), QString("Value:9d,9h"));
    QCOMPARE(get("Flag").toBool(), false);
    // Finds no request, so the log ends at four reads: three during auto read and the one that was
    // still pending when Stop was clicked.
    m_master->serve();
    QCOMPARE(m_master->log, (QStringList{"read 7", "read 7", "read 7", "read 7"}));
    QCOMPARE(chart()->points(0), (std::vector<double>{2, 3, 4}));
    QCOMPARE(child<QToolButton>("PlayOption")->isEnabled(), true);
}

void TestZALRegInfo::switchingAutoReadOnReads() {
    fresh();
    loadRegister(0, 7, 5);
    m_master->answerEvents(FakeMaster::SystemHost); // leaves a write posted after a click
    // Turns 5 into 7. The host stores it during the event and then leaves a write pending, with
    // ExecuteRead false and Flag true.
    QTest::mouseClick(digit(false, 1), Qt::LeftButton);
    QCOMPARE(m_master->log, QStringList{"event write 7 7"});
    set("AutoRead", true);
    // A different content tells the two outcomes apart: a repeated write would put 7 back, while a
    // read shows 0x41.
    m_master->regs[7] = 0x41;
    m_master->serve();
    // The write left in the fields is not repeated: switching on reads.
    QCOMPARE(m_master->log, (QStringList{"event write 7 7", "read 7"}));
    QCOMPARE(digits(false), QString("01000001"));
    set("AutoRead", false);
}

void TestZALRegInfo::bitClickWhileAutoReadRuns() {
    // One write at once; auto read turns the host's posted write into a read at the next tick.
    fresh();
    loadRegister(0, 7, 5);
    m_master->answerEvents(FakeMaster::SystemHost);
    set("AutoRead", true);
    QTest::mouseClick(digit(false, 1), Qt::LeftButton);
    // The host set ExecuteRead to false during the click, yet it is true again here because auto
    // read is on.
    QCOMPARE(get("ExecuteRead").toBool(), true);
    m_master->regs[7] = 0x21;
    m_master->serve();
    QCOMPARE(m_master->log, (QStringList{"event write 7 7", "read 7"}));
    QCOMPARE(digits(false), QString("00100001"));
    set("AutoRead", false);
}

void TestZALRegInfo::entryWhileAutoReadRuns() {
    // The value is written at the next service, but its verify ends only once auto read stops;
    // the completions meanwhile neither redraw the digits nor plot.
    fresh();
    loadRegister(0, 7, 5);
    set("AutoRead", true);
    // Auto read is stopped once the write and two reads after it have been served.
    QString during;
    // confirm() does not return while the entry waits, so the Stop click has to be made from the
    // event loop running inside that wait. Three log lines mean the write and two reads.
    OnceWhen stopping([&] { return m_master->log.size() >= 3; },
                      [&] {
                          // Taken before the click: the digits still show the old 5 although 60 is
                          // already in the register, and the next request is already pending.
                          during = digits(false) + ' ' + cm::toString(get("Flag"));
                          QTest::mouseClick(child("StopOption"), Qt::LeftButton);
                      });
    m_master->start();
    confirm("DecValueTXT", "60");
    m_master->stop();
    QCOMPARE(during, QString("00000101 True"));
    QCOMPARE(m_master->log.first(), QString("write 7 60"));
    QVERIFY2(m_master->log.size() >= 4, qPrintable(m_master->log.join(", "))); // reads on, then two more
    // Apart from the first line the log holds reads alone, so the value was written a single time.
    QCOMPARE(m_master->log.mid(1), QStringList(m_master->log.size() - 1, "read 7"));
    QCOMPARE(digits(false), QString("00111100"));
    QCOMPARE(colours(false), QString("nnnnnnnn"));
    QCOMPARE(boxText("DecValueTXT")->text(), QString("60"));
    QCOMPARE(boxText("HexValueTXT")->text(), QString("3C"));
    // No point at all, although auto read was on for most of the wait.
    QCOMPARE(chart()->pointCount(0), 0);
    QCOMPARE(get("Flag").toBool(), false);
}

// In whole-value mode one trace gets the value itself. In logic mode each bit has its own trace,
// and trace k gets k + 0.9 for a 1 and k + 0.1 for a 0. For 0xA5, bit 0 is 1 and gives 0.9, bit 1
// is 0 and gives 1.1, and bit 7 is 1 and gives 7.9. The top of the scale is then the number of
// traces.
void TestZALRegInfo::chartDuringAutoRead_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("logic");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<double>>("perTrace"); // the point each trace received, trace 0 first
    QTest::newRow("8-bit whole value") << 0 << false << 165 << 255.0 << QList<double>{165};
    QTest::newRow("16-bit whole value") << 1 << false << 4660 << 65540.0 << QList<double>{4660};
    QTest::newRow("8-bit logic") << 0 << true << 0xA5 << 8.0
                                 << QList<double>{0.9, 1.1, 2.9, 3.1, 4.1, 5.9, 6.1, 7.9};
    QTest::newRow("16-bit logic") << 1 << true << 0x8001 << 16.0
                                  << QList<double>{0.9, 1.1, 2.1,  3.1,  4.1,  5.1,  6.1,  7.1,
                                                   8.1, 9.1, 10.1, 11.1, 12.1, 13.1, 14.1, 15.9};
}

void TestZALRegInfo::chartDuringAutoRead() {
    QFETCH(int, type);
    QFETCH(bool, logic);
    QFETCH(int, value);
    QFETCH(double, top);
    QFETCH(QList<double>, perTrace);
    fresh();
    set("DisplayGraph", true);
    set("ArrangeClump", true);
    set("GraphLogic", logic);
    // Loaded after GraphLogic is set, because the communications type decides whether logic mode
    // has 8 or 16 traces.
    loadRegister(type, 7, value);
    QCOMPARE(chart()->traceCount(), int(perTrace.size()));
    QCOMPARE(chart()->rangeMax(), top);
    QCOMPARE(chart()->viewMax(), top);
    QCOMPARE(chart()->pointCount(0), 0); // nothing plotted without auto read
    set("AutoRead", true);
    // Switching auto read on has posted a read, so one tick completes one request and adds one
    // point to each trace.
    m_master->serve();
    for (int t = 0; t < perTrace.size(); ++t) {
        QCOMPARE(chart()->pointCount(t), 1);
        QCOMPARE(chart()->points(t)[0], perTrace[t]);
    }
    set("AutoRead", false);
    // The logic check box sets the chart up again, empty.
    QTest::mouseClick(child("LogicCHK"), Qt::LeftButton);
    // A click reverses the property, so the check works for rows that start with either setting.
    QCOMPARE(get("GraphLogic").toBool(), !logic);
    QCOMPARE(chart()->pointCount(0), 0);
}

// Events are logged with two extra letters: the colours of the clicked bit in the 8-bit and the
// 16-bit view at that moment. The expected order is DataChange in the 8-bit rows, then the write
// event, then the read event, both with the new value.
void TestZALRegInfo::bitClick_data() {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("coloursAfter");
    QTest::addColumn<QString>("digitsAfter");
    QTest::addColumn<QString>("captionAfter");
    // Clicking bit 3 of 5 (0101b) asks for 13 (1101b). The digit is marked during both events and
    // turns normal once the value read back agrees.
    QTest::newRow("8-bit, bit 3 taken") << false << 5 << 3 << 0
                                        << QStringList{"DataChange", "FlagSetBySlave 46 7 13 False 0 m m",
                                                       "FlagSetBySlave 46 7 13 True 0 m m"}
                                        << "nnnnnnnn"
                                        << "00001101"
                                        << "Value:13d,Dh";
    // The events are the same as in the row above, since the control learns of the refusal from
    // the value read back. That is 5, so bit 3 returns to 0 and keeps its mark.
    QTest::newRow("8-bit, bit 3 refused") << false << 5 << 3 << 8
                                          << QStringList{"DataChange", "FlagSetBySlave 46 7 13 False 0 m m",
                                                         "FlagSetBySlave 46 7 13 True 0 m m"}
                                          << "nnnnmnnn"
                                          << "00000101"
                                          << "Value:5d,5h";
    // Bit 8 gives 256. No DataChange is expected from the 16-bit view, and the first colour letter
    // is a fixed 'n' because the 8-bit view has no bit 8.
    QTest::newRow("16-bit, bit 8 taken")
        << true << 0 << 8 << 0
        << QStringList{"FlagSetBySlave 46 7 256 False 1 n m", "FlagSetBySlave 46 7 256 True 1 n m"}
        << "nnnnnnnnnnnnnnnn"
        << "0000000100000000"
        << "Value:256d,100h";
}

void TestZALRegInfo::bitClick() {
    QFETCH(bool, wide);
    QFETCH(int, start);
    QFETCH(int, bit);
    QFETCH(int, refused);
    QFETCH(QStringList, events);
    QFETCH(QString, coloursAfter);
    QFETCH(QString, digitsAfter);
    QFETCH(QString, captionAfter);
    fresh();
    loadRegister(wide ? 1 : 0, 7, start);
    m_master->refused = refused;
    // The colours of the clicked bit's 8-bit and 16-bit digits as each event sees them.
    cm::connectEvent(m_ctl, "FlagSetBySlave", m_ctl, [this, bit](cm::EventArgs&) {
        // Relies on connection order: fresh() connected its logging handler earlier, so the last
        // line of the list already belongs to this same event.
        m_events.last() += QString(" %1 %2")
                               .arg(bit < 8 ? colourOf(digit(false, bit)) : 'n')
                               .arg(colourOf(digit(true, bit)));
    });
    // Connected last, so the colours above are noted before the host writes the register or hands
    // back its value.
    m_master->answerEvents(FakeMaster::ReadBackHost);
    QTest::mouseClick(digit(wide, bit), Qt::LeftButton);
    QCOMPARE(m_events, events);
    QCOMPARE(colours(wide), coloursAfter);
    QCOMPARE(digits(wide), digitsAfter);
    QCOMPARE(caption(), captionAfter);
    QCOMPARE(m_master->log.size(), 1); // one write at once, nothing through the flag
}

void TestZALRegInfo::bitClickThroughSystemHost() {
    // The system's host answers both events by posting a write: the value is written once at
    // the click and once more at the next tick, and the display shows it.
    fresh();
    // Type 2 goes by device address, so the value lies in switch bank 46 and the pointer plays no
    // part. Clicking bit 0 turns 16 into 17.
    loadRegister(2, 0, 0x10);
    m_master->answerEvents(FakeMaster::SystemHost);
    QTest::mouseClick(digit(false, 0), Qt::LeftButton);
    // These two values were left by the host's handler: a write is pending and waits for the next
    // tick.
    QCOMPARE(get("Flag").toBool(), true);
    QCOMPARE(get("ExecuteRead").toBool(), false);
    m_master->serve();
    QCOMPARE(m_master->log, (QStringList{"event write 46 17", "write 46 17"}));
    QCOMPARE(digits(false), QString("00010001"));
    QCOMPARE(get("Flag").toBool(), false);
}

// An entry normally gives two log lines: a write through the flag and a read that verifies it. The
// boxes show the value that was asked for, while the digits and caption show what the read
// returned, so the two differ when the register refuses a bit.
void TestZALRegInfo::valueEntry_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("coloursAfter");
    QTest::addColumn<QString>("captionAfter");
    QTest::newRow("decimal, verified") << 0 << QVariant(0) << 165 << 0 << "DecValueTXT"
                                       << "60" << QStringList{"write 7 60", "read 7"} << "60"
                                       << "3C"
                                       << "00111100"
                                       << "nnnnnnnn"
                                       << "Value:60d,3Ch";
    // The bits under the mask stay as they are: 165 & 240 = 160, and 60 contributes its low
    // nibble, 12, which makes 172 (ACh). The next row starts from 421 (1A5h); 421 & 240 is 160
    // again, so bit 8 has no effect.
    QTest::newRow("decimal, read-only high nibble kept")
        << 0 << QVariant(240) << 165 << 0 << "DecValueTXT"
        << "60" << QStringList{"write 7 172", "read 7"} << "172"
        << "AC"
        << "10101100"
        << "nnnnnnnn"
        << "Value:172d,ACh";
    // The read-only bits come from the bits of the current value, even one beyond the view.
    QTest::newRow("read-only bits from a current value above a byte")
        << 0 << QVariant(240) << 421 << 0 << "DecValueTXT"
        << "60" << QStringList{"write 7 172", "read 7"} << "172"
        << "AC"
        << "10101100"
        << "nnnnnnnn"
        << "Value:172d,ACh";
    // The low byte is read-only: 4660 is 1234h, so 34h stays and ABh comes from the typed ABCD.
    // The result is AB34h, or 43828.
    QTest::newRow("hexadecimal, 16-bit, read-only low byte")
        << 1 << QVariant(255) << 4660 << 0 << "HexValueTXT"
        << "ABCD" << QStringList{"write 7 43828", "read 7"} << "43828"
        << "AB34"
        << "1010101100110100"
        << "nnnnnnnnnnnnnnnn"
        << "Value:43828d,AB34h";
    // 60 is written, but bit 4 stays 0, so the register holds 44 (2Ch). The boxes keep 60 and 3C,
    // the digits show 44 and bit 4 is marked.
    QTest::newRow("mismatch: bit 4 refused") << 0 << QVariant(0) << 0 << 16 << "DecValueTXT"
                                             << "60" << QStringList{"write 7 60", "read 7"} << "60"
                                             << "3C"
                                             << "00101100"
                                             << "nnnmnnnn"
                                             << "Value:44d,2Ch";
    // Here the refused bit stays at 1 rather than 0: writing 4660 leaves 4661, and bit 0 is
    // marked.
    QTest::newRow("mismatch, 16-bit: bit 0 stuck")
        << 1 << QVariant(0) << 1 << 1 << "DecValueTXT"
        << "4660" << QStringList{"write 7 4660", "read 7"} << "4660"
        << "1234"
        << "0001001000110101"
        << "nnnnnnnnnnnnnnnm"
        << "Value:4661d,1235h";
    // 2.5 lies exactly between two integers and goes to the even one, 2. The hexadecimal box pads
    // it to two digits, while the caption writes "2h".
    QTest::newRow("decimal fraction rounds half to even")
        << 0 << QVariant(0) << 0 << 0 << "DecValueTXT"
        << "2.5" << QStringList{"write 7 2", "read 7"} << "2"
        << "02"
        << "00000010"
        << "nnnnnnnn"
        << "Value:2d,2h";
    QTest::newRow("decimal fraction rounds up") << 0 << QVariant(0) << 0 << 0 << "DecValueTXT"
                                                << "254.6" << QStringList{"write 7 255", "read 7"} << "255"
                                                << "FF"
                                                << "11111111"
                                                << "nnnnnnnn"
                                                << "Value:255d,FFh";
    QTest::newRow("switch bank") << 2 << QVariant(0) << 0 << 0 << "HexValueTXT"
                                 << "81" << QStringList{"write 46 129", "read 46"} << "129"
                                 << "81"
                                 << "10000001"
                                 << "nnnnnnnn"
                                 << "Value:129d,81h";
    // The mask covers all eight bits, so nothing is left to write. The control merely reads, and
    // both boxes return to the register's 165.
    QTest::newRow("all shown bits read-only: read only") << 0 << QVariant(255) << 165 << 0 << "DecValueTXT"
                                                         << "60" << QStringList{"read 7"} << "165"
                                                         << "A5"
                                                         << "10100101"
                                                         << "nnnnnnnn"
                                                         << "Value:165d,A5h";
}

void TestZALRegInfo::valueEntry() {
    QFETCH(int, type);
    QFETCH(QVariant, mask);
    QFETCH(int, start);
    QFETCH(int, refused);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, log);
    QFETCH(QString, dec);
    QFETCH(QString, hex);
    QFETCH(QString, shown);
    QFETCH(QString, coloursAfter);
    QFETCH(QString, captionAfter);
    fresh();
    loadRegister(type, 7, start, mask);
    m_master->refused = refused;
    // Must run before confirm(), which waits for the write and for the verifying read.
    m_master->start();
    confirm(qPrintable(box), typed);
    m_master->stop();
    const bool wide = type == 1;
    // An entry raises DataChange but no FlagSetBySlave: unlike a bit click, it goes through the
    // flag.
    QCOMPARE(m_events, QStringList{"DataChange"});
    QCOMPARE(m_master->log, log);
    QCOMPARE(boxText("DecValueTXT")->text(), dec);
    QCOMPARE(boxText("HexValueTXT")->text(), hex);
    QCOMPARE(digits(wide), shown);
    QCOMPARE(colours(wide), coloursAfter);
    QCOMPARE(caption(), captionAfter);
    QCOMPARE(indicator("DecValueTXT"), Green);
    QCOMPARE(indicator("HexValueTXT"), Green);
    // The cycle ends with the direction back at read and no request pending, so the next request
    // starts from a known state.
    QCOMPARE(get("ExecuteRead").toBool(), true);
    QCOMPARE(get("Flag").toBool(), false);
}

void TestZALRegInfo::entryLocksControlsWhileWaiting() {
    fresh();
    loadRegister(0, 7, 0);
    QStringList seen;
    // Runs once for the write and once for the verifying read, which gives two entries in `seen`.
    // At both moments the box, the digit and Play must be disabled. The lambda refers to a local
    // list while the master lives on until the next fresh(), so the timer has to be stopped before
    // this test returns.
    m_master->onServe = [&] {
        seen << QString("%1 %2 %3")
                    .arg(boxText("DecValueTXT")->isEnabled())
                    .arg(digit(false, 0)->isEnabled())
                    .arg(child<QToolButton>("PlayOption")->isEnabled());
        // A digit click and Play are ignored while the value waits for its verify.
        QTest::mouseClick(digit(false, 0), Qt::LeftButton);
        QTest::mouseClick(child("PlayOption"), Qt::LeftButton);
        QTest::mouseClick(child("HexValueTXT")->findChild<QPushButton*>("Indicator"), Qt::LeftButton);
        // Inside the lambda a failed comparison returns from the lambda alone; the test goes on,
        // but the failure is recorded.
        QCOMPARE(child<QToolButton>("PlayOption")->isChecked(), false);
        QCOMPARE(child<QToolButton>("StopOption")->isChecked(), true);
    };
    m_master->start();
    confirm("DecValueTXT", "3");
    m_master->stop();
    QCOMPARE(seen, (QStringList{"0 0 0", "0 0 0"}));
    QCOMPARE(m_events, QStringList{"DataChange"});
    // The clicks made during the wait have left no trace: one write of 3, one read and no further
    // events.
    QCOMPARE(m_master->log, (QStringList{"write 7 3", "read 7"}));
    QCOMPARE(digits(false), QString("00000011"));
    QCOMPARE(boxText("DecValueTXT")->isEnabled(), true);
    QCOMPARE(digit(false, 0)->isEnabled(), true);
    QCOMPARE(child<QToolButton>("PlayOption")->isEnabled(), true);
}

void TestZALRegInfo::entryTimesOut() {
    fresh();
    loadRegister(0, 7, 5);
    QElapsedTimer clock;
    clock.start();
    confirm("DecValueTXT", "60"); // no master serves it
    const qint64 waited = clock.elapsed();
    // With no answer the control gives up after about two seconds. The lower bound shows that it
    // really waited; the upper one leaves room for a slow machine.
    QVERIFY2(waited >= 1900 && waited < 4000, qPrintable(QString::number(waited)));
    QCOMPARE(get("Flag").toBool(), false); // the request is withdrawn
    QCOMPARE(get("ExecuteRead").toBool(), true);
    // Because the request was withdrawn, a master that comes back later does not write the
    // abandoned 60.
    m_master->serve();
    QCOMPARE(m_master->log, QStringList());
    QCOMPARE(digits(false), QString("00000101"));
    QCOMPARE(colours(false), QString("nnnnnnnn"));
    QCOMPARE(caption(), QString("Value:5d,5h"));
    // The indicator may turn red a little after confirm() returns, so this comparison is repeated
    // until it holds or times out.
    QTRY_COMPARE(indicator("DecValueTXT"), Red);
    QCOMPARE(boxText("DecValueTXT")->text(), QString("60"));
    QCOMPARE(boxText("HexValueTXT")->text(), QString("0")); // not confirmed, not updated
    QCOMPARE(boxText("DecValueTXT")->isEnabled(), true);
    // The control takes the next entry.
    m_master->start();
    confirm("DecValueTXT", "61");
    m_master->stop();
    // The log begins with 61, so nothing of the failed entry was carried over.
    QCOMPARE(m_master->log, (QStringList{"write 7 61", "read 7"}));
    QCOMPARE(indicator("DecValueTXT"), Green);
}

void TestZALRegInfo::entryCancelledByHost_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("servedAtOnce"); // the master serves the host's new read in the same turn
    QTest::addColumn<QString>("readLog");
    // The expected line names the new target: pointer 9 for the first pair of rows, and device
    // address 46 once the type is 2.
    QTest::newRow("address pointer") << "AddressPointer" << QVariant(9) << false << "read 9";
    QTest::newRow("address pointer, served at once") << "AddressPointer" << QVariant(9) << true << "read 9";
    QTest::newRow("communications type") << "CommunicationsType" << QVariant(2) << false << "read 46";
    QTest::newRow("communications type, served at once")
        << "CommunicationsType" << QVariant(2) << true << "read 46";
}

void TestZALRegInfo::entryCancelledByHost() {
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, servedAtOnce);
    QFETCH(QString, readLog);
    fresh();
    loadRegister(0, 7, 5);
    // Register 9 and the switch bank hold the same 0x33, so a single set of expected digits serves
    // all rows.
    m_master->regs[9] = 0x33;
    m_master->switches[46] = 0x33;
    // The host loads another register while the write waits: it sets the property, then posts
    // its read of the new register.
    QTimer::singleShot(50, m_ctl, [&] {
        set(qPrintable(property), value);
        // Setting the property is enough to withdraw the pending write, before the host posts
        // anything. Otherwise the old 60 could go to the newly chosen register.
        QCOMPARE(get("Flag").toBool(), false); // the cycle's request is withdrawn
        QCOMPARE(get("ExecuteRead").toBool(), true);
        set("Flag", true);
        if (servedAtOnce)
            m_master->serve();
    });
    QElapsedTimer clock;
    clock.start();
    confirm("DecValueTXT", "60");
    // The wait for an unanswered entry lasts about two seconds, so a return below 1500 ms shows
    // that the change itself ended it.
    QVERIFY(clock.elapsed() < 1500);
    // The host's read stands; the cycle posted nothing more, compared nothing and wrote no box.
    QCOMPARE(get("Flag").toBool(), !servedAtOnce);
    QCOMPARE(get("ExecuteRead").toBool(), true);
    QCOMPARE(colours(false), QString("nnnnnnnn"));
    // A new pointer leaves the typed text in place; a new communications type resets the box to
    // "0".
    QCOMPARE(boxText("DecValueTXT")->text(), property == "AddressPointer" ? QString("60") : QString("0"));
    QCOMPARE(boxText("HexValueTXT")->text(), QString("0"));
    QCOMPARE(boxText("DecValueTXT")->isEnabled(), true);
    // Serves the host's read in the rows where it is still pending; in the others it finds nothing
    // to do. Either way the log holds that one read and no write of 60.
    m_master->serve();
    QCOMPARE(m_master->log, QStringList{readLog});
    QCOMPARE(digits(false), QString("00110011"));
    QCOMPARE(get("Flag").toBool(), false);
}

// The two strings mark the locked digits with '1', high bit first. Bits 8 to 15 of a mask lock
// digits in the 16-bit view alone, and bits from 16 up lock none.
void TestZALRegInfo::readOnlyMask_data() {
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QString>("locked8");
    QTest::addColumn<QString>("locked16");
    QTest::newRow("bit 7") << QVariant(128) << "10000000"
                           << "0000000010000000";
    QTest::newRow("bit 15") << QVariant(32768) << "00000000"
                            << "1000000000000000";
    QTest::newRow("low byte") << QVariant(255) << "11111111"
                              << "0000000011111111";
    // As a signed 16-bit number, -32768 has just bit 15 set. It must lock the same digit as 32768
    // in the row for bit 15, whatever the sign.
    QTest::newRow("bit 15 as a 16-bit integer") << QVariant(short(-32768)) << "00000000"
                                                << "1000000000000000";
    QTest::newRow("bit 16 alone leaves bit 15") << QVariant(65536) << "00000000"
                                                << "0000000000000000";
    // Needs a 64-bit value here, since 0x80008000 is beyond the range of a signed 32-bit integer.
    // Bit 31 has no digit, so bit 15 alone is locked.
    QTest::newRow("bits 31 and 15") << QVariant(qint64(0x80008000)) << "00000000"
                                    << "1000000000000000";
    QTest::newRow("empty") << QVariant() << "00000000"
                           << "0000000000000000";
}

void TestZALRegInfo::readOnlyMask() {
    QFETCH(QVariant, mask);
    QFETCH(QString, locked8);
    QFETCH(QString, locked16);
    fresh();
    set("ReadOnlyBitMask", mask);
    QCOMPARE(disabled(false), locked8);
    QCOMPARE(disabled(true), locked16);
    // The expected colours follow from the locks: locked digits are grey, the others normal.
    QString grey8 = locked8, grey16 = locked16;
    grey8.replace('1', 'g').replace('0', 'n');
    grey16.replace('1', 'g').replace('0', 'n');
    QCOMPARE(colours(false), grey8);
    QCOMPARE(colours(true), grey16);
    // A read-only digit takes no clicks.
    if (locked8[0] == '1') {
        QTest::mouseClick(digit(false, 7), Qt::LeftButton);
        QCOMPARE(digit(false, 7)->text(), QString("0"));
        QCOMPARE(m_events, QStringList());
    }
    // The property gives back the value as it was set, even where some of its bits have no digit.
    QCOMPARE(get("ReadOnlyBitMask"), mask);
}

void TestZALRegInfo::maskThatIsNoNumber() {
    fresh();
    set("ReadOnlyBitMask", 1);
    try {
        set("ReadOnlyBitMask", "bits");
        // Reached only if the setter did not throw. The expected failure is error 13, the type
        // mismatch number.
        QFAIL("a mask that is no number must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 13);
    }
    QCOMPARE(get("ReadOnlyBitMask").toString(), QString("bits")); // stored all the same
    // Bit 0 is still locked by the earlier mask of 1.
    QCOMPARE(disabled(false), QString("00000001"));               // the digits are untouched
}

void TestZALRegInfo::addressPointerSet() {
    fresh();
    set("ReadOnlyBitMask", 255);
    set("AutoRead", true);
    set("RWValue", 5);
    m_master->serve();
    QCOMPARE(chart()->pointCount(0), 1);
    set("AutoRead", false);
    set("AddressPointer", 126.5);
    // 126.5 rounds to the even neighbour 126, shown as two hexadecimal digits: 7E.
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("7E"));
    // A new pointer means another register, so the mask, the locks and the chart points of the old
    // one are dropped. Callers must therefore set the mask after the pointer.
    QCOMPARE(get("ReadOnlyBitMask").toInt(), 0);
    QCOMPARE(disabled(false), QString("00000000"));
    QCOMPARE(chart()->pointCount(0), 0);
    set("AddressPointer", 255);
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("FF"));
}

void TestZALRegInfo::communicationsType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<bool>("wide");
    QTest::newRow("register") << 0 << 0 << false;
    QTest::newRow("16 bits") << 1 << 1 << true;
    QTest::newRow("switch bank") << 2 << 2 << false;
    QTest::newRow("16-bit pointer") << 3 << 3 << false;
    // An unknown type that still fits a byte is taken as 0; one beyond a byte raises an error
    // instead, as the end of the test shows.
    QTest::newRow("unknown") << 7 << 0 << false;
}

void TestZALRegInfo::communicationsType() {
    QFETCH(int, type);
    QFETCH(int, readBack);
    QFETCH(bool, wide);
    fresh();
    set("ReadOnlyBitMask", 1);
    // Written directly into the label to show, further down, that changing the type does not reset
    // the digits.
    digit(false, 5)->setText("1");
    set("CommunicationsType", type);
    QCOMPARE(get("CommunicationsType").toInt(), readBack);
    QCOMPARE(child("F16BitFrame")->isVisibleTo(m_ctl), wide);
    QCOMPARE(child("BitTxtframe")->isVisibleTo(m_ctl), !wide);
    QCOMPARE(colours(wide), wide ? QString(16, 'n') : QString(8, 'n')); // grey is lost, the lock is not
    QCOMPARE(disabled(wide).right(1), QString("1"));
    QCOMPARE(digit(false, 5)->text(), QString("1"));
    QCOMPARE(boxText("DecValueTXT")->text(), QString("0"));
    boxText("HexValueTXT")->selectAll();
    QTest::keyClicks(boxText("HexValueTXT"), "ABCD");
    // The length limit follows the type: four hexadecimal digits for 16 bits, two for the others.
    // The rest of the typed text is dropped.
    QCOMPARE(boxText("HexValueTXT")->text(), wide ? QString("ABCD") : QString("AB"));
    try {
        set("CommunicationsType", 300);
        QFAIL("a type beyond a byte must fail");
    } catch (const XfcError& e) {
        // 300 does not fit a byte, and error 6 is the overflow number. The checks below make sure
        // that a failed set leaves both the type and the visible view as they were.
        QCOMPARE(e.number(), 6);
    }
    QCOMPARE(get("CommunicationsType").toInt(), readBack);
    QCOMPARE(child("F16BitFrame")->isVisibleTo(m_ctl), wide);
}

void TestZALRegInfo::loadFromEmptyBag() {
    const cm::PropertyBag empty;
    fresh(&empty);
    QCOMPARE(digits(false), QString("00000000"));
    QCOMPARE(digits(true), QString(16, '0'));
    for (int k = 0; k < 16; ++k) {
        // With a bag, an absent key falls back to a default of its own, "Bit 0" to "Bit 15", and
        // not to the design text "Bit 4".
        QCOMPARE(cm::Dispatch(m_ctl).get(zalreginfo::ids::disp::bitText(k)).toString(),
                 QString("Bit %1").arg(k));
        if (k < 8)
            QCOMPARE(child<QLabel>(QString("bitname_%1").arg(k))->text(), QString("Bit %1").arg(k));
    }
    QCOMPARE(get("RegisterDetails").toString(), QString());
    // A leading CR is kept in the property and shown as a line break.
    set("RegisterDetails", QString("\rDo not write to this register."));
    QCOMPARE(get("RegisterDetails").toString(), QString("\rDo not write to this register."));
    QCOMPARE(child<QLabel>("RegisterDetailsLbl")->text(), QString("\nDo not write to this register."));
    set("RegisterDetails", QString());
    QCOMPARE(get("ExecuteRead").toBool(), true);
    QCOMPARE(get("Flag").toBool(), false);
    QCOMPARE(get("DisplayGraph").toBool(), true);
    QVERIFY(child("LogicCHK")->isVisibleTo(m_ctl));
    QCOMPARE(child<QToolButton>("LogicCHK")->isChecked(), false);
    QVERIFY(child("BitTxtframe")->isVisibleTo(m_ctl));
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("XX"));
}

void TestZALRegInfo::detailsTitleLeavesRoomForTheValueCaption() {
    fresh();
    auto* title = child<QLabel>("RegisterDetailsTitleLbl");
    auto* caption = child<QLabel>("HexDECLBL");
    QCOMPARE(title->text(), QString("Register Details:"));
    // The title is measured in its own font, and its text must end before the value caption
    // begins.
    QVERIFY(title->x() + title->fontMetrics().horizontalAdvance(title->text()) <= caption->x());
}

void TestZALRegInfo::savedProperties() {
    // A new instance stores its design captions of the descriptions, once per key.
    fresh();
    cm::PropertyBag bag = m_host->saveProperties(m_ctl);
    // A description equal to its default is not stored. The default for key k is "Bit k", so the
    // design text "Bit 4" is left out for k = 4 and stored for the other fifteen. The total of 15
    // also shows that no other property was written.
    for (int k = 0; k < 16; ++k)
        QCOMPARE(bag.read(QString("Bit%1Text").arg(k)), k == 4 ? QVariant() : QVariant("Bit 4"));
    QCOMPARE(bag.count(), 15);

    // Every saved property comes back; DeviceAddress and AutoReadTimerInterval are not saved.
    fresh();
    set("RegisterDetails", "Fan 1 tach");
    set("HexTxtBoxToolTipText", "h");
    set("DecTxtBoxToolTipText", "d");
    set("AutoReadToolTipText", "a");
    set("UpdateDecHexToolTipText", "u");
    set("BinDigitstoolTipText", "b");
    set("ValueHEX", "1F");
    set("ValueDEC", 31);
    set("ValueBIN", "11111");
    set("Master", "None");
    set("CommunicationsType", 1);
    set("AddressPointer", 64);
    set("RWValue", 4660);
    set("ExecuteRead", false);
    set("DeviceAddress", 46);
    set("AutoReadTimerInterval", 500);
    set("ReadOnlyBitMask", 255);
    set("ArrangeClump", true);
    set("DisplayGraph", false);
    set("GraphLogic", true);
    set("Bit3Text", "Fan 2");
    set("Bit9Text", "Fan 9");
    QCOMPARE(child<QLabel>("bitname_3")->text(), QString("Fan 2"));
    QCOMPARE(child<QLabel>("BitDescription_9")->text(), QString("Fan 9"));
    // The digits are set by hand in bits 6 and 12, to check after loading that the shown binary
    // value is saved with the control.
    digit(true, 6)->setText("1"); // shown by a value in the 16-bit view
    digit(true, 12)->setText("1");
    bag = m_host->saveProperties(m_ctl);
    QVERIFY(!bag.contains("DeviceAddress"));
    QVERIFY(!bag.contains("AutoReadTimerInterval"));
    // Stored as true because the communications type was set to 1.
    QCOMPARE(bag.read("WordFormat").toBool(), true);

    fresh(&bag);
    QCOMPARE(get("RegisterDetails").toString(), QString("Fan 1 tach"));
    QCOMPARE(get("HexTxtBoxToolTipText").toString(), QString("h"));
    QCOMPARE(get("DecTxtBoxToolTipText").toString(), QString("d"));
    QCOMPARE(get("AutoReadToolTipText").toString(), QString("a"));
    QCOMPARE(get("UpdateDecHexToolTipText").toString(), QString("u"));
    QCOMPARE(get("BinDigitstoolTipText").toString(), QString("b"));
    QCOMPARE(get("ValueHEX").toString(), QString("1F"));
    QCOMPARE(get("ValueDEC").toInt(), 31);
    QCOMPARE(get("ValueBIN").toString(), QString("11111"));
    QCOMPARE(get("Master").toString(), QString("None"));
    QCOMPARE(get("CommunicationsType").toInt(), 1);
    QCOMPARE(get("AddressPointer").toFloat(), 64.0f);
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("XX")); // the load shows no pointer
    QCOMPARE(get("RWValue").toFloat(), 4660.0f);
    QCOMPARE(get("ExecuteRead").toBool(), false);
    // Back at 0, because the address was not in the bag.
    QCOMPARE(get("DeviceAddress").toFloat(), 0.0f);
    QCOMPARE(get("ReadOnlyBitMask").toInt(), 255);
    QCOMPARE(disabled(false), QString("00000000")); // the load does not apply the mask
    QCOMPARE(get("ArrangeClump").toBool(), true);
    QCOMPARE(get("DisplayGraph").toBool(), false);
    QVERIFY(!child("LogicCHK")->isVisibleTo(m_ctl));
    QCOMPARE(get("GraphLogic").toBool(), true);
    QCOMPARE(child<QToolButton>("LogicCHK")->isChecked(), true);
    QCOMPARE(get("Bit3Text").toString(), QString("Fan 2"));
    QCOMPARE(child<QLabel>("bitname_3")->text(), QString("Fan 2"));
    QCOMPARE(get("Bit9Text").toString(), QString("Fan 9"));
    QCOMPARE(get("Bit4Text").toString(), QString("Bit 4"));
    // Bits 12 and 6 are back: they stand at index 3 and index 9 of the string.
    QCOMPARE(digits(true), QString("0001000001000000"));
    QVERIFY(child("F16BitFrame")->isVisibleTo(m_ctl));
    // DisplayGraph is false, so the control takes the size without a chart although ArrangeClump
    // is true.
    QCOMPARE(m_ctl->placement().size(), QSize(7380, 1905));

    // "WordFormat" follows the communications type in the end.
    cm::PropertyBag word;
    // The bag holds WordFormat but no communications type. The type falls back to 0, so the 8-bit
    // view is shown and the key is not stored again.
    word.write("WordFormat", true, false);
    fresh(&word);
    QVERIFY(child("BitTxtframe")->isVisibleTo(m_ctl));
    QCOMPARE(m_host->saveProperties(m_ctl).contains("WordFormat"), false);
}

void TestZALRegInfo::storedFormEntries() {
    // The register access window's stored entries, in lower-case keys.
    cm::PropertyBag bag;
    for (int k = 0; k < 16; ++k) {
        // Key 4 is left out, just as saving would leave it out; its text "Bit 4" then comes from
        // the default.
        if (k != 4)
            bag.write(QString("bit%1text").arg(k), "Bit 4", "");
    }
    bag.write("arrangeclump", true, false);
    fresh(&bag);
    // The lower-case keys must be found despite their case. In contrast to a new instance, the
    // labels of both views show the stored text.
    for (int k = 0; k < 16; ++k)
        QCOMPARE(child<QLabel>(QString("BitDescription_%1").arg(k))->text(), QString("Bit 4"));
    for (int k = 0; k < 8; ++k)
        QCOMPARE(child<QLabel>(QString("bitname_%1").arg(k))->text(), QString("Bit 4"));
    QCOMPARE(get("ArrangeClump").toBool(), true);
    QCOMPARE(get("DisplayGraph").toBool(), true);
    QCOMPARE(get("CommunicationsType").toInt(), 0);
    QCOMPARE(m_ctl->placement().size(), QSize(7380, 3780));
}

void TestZALRegInfo::arrangements_data() {
    QTest::addColumn<bool>("clump");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("details");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QSize>("detailsLbl");
    QTest::addColumn<int>("hexDecWidth");
    // All measurements are in twips and multiples of 15. The size and rectangles are exact
    // expectations for one combination of the two switches.
    QTest::newRow("side by side") << false << true << QSize(9780, 1920) << QRect(3120, 1080, 4215, 735)
                                  << QRect(7440, 0, 2250, 1890) << QSize(3975, 375) << 2895;
    // The compact form moves the details below the entry frame and widens the chart, so the
    // control becomes narrower and taller: 7380 x 3780 instead of 9780 x 1920.
    QTest::newRow("compact") << true << true << QSize(7380, 3780) << QRect(0, 1800, 3015, 1935)
                             << QRect(3120, 1200, 4170, 2610) << QSize(2775, 1575) << 1575;
    // Out of sight, the chart keeps the size of the arrangement before.
    QTest::newRow("no chart") << false << false << QSize(7380, 1905) << QRect(3120, 1080, 4215, 735)
                              << QRect(10005, 10005, 2250, 1890) << QSize(3975, 375) << 2895;
    QTest::newRow("compact, no chart") << true << false << QSize(7380, 1905) << QRect(3120, 1080, 4215, 735)
                                       << QRect(10005, 10005, 4170, 2610) << QSize(3975, 375) << 2895;
}

void TestZALRegInfo::arrangements() {
    QFETCH(bool, clump);
    QFETCH(bool, graph);
    QFETCH(QSize, size);
    QFETCH(QRect, details);
    QFETCH(QRect, strip);
    QFETCH(QSize, detailsLbl);
    QFETCH(int, hexDecWidth);
    fresh();
    set("ArrangeClump", clump);
    set("DisplayGraph", graph);
    // ArrangeClump is set above before DisplayGraph, so the chart has been laid out for that
    // setting before it is put out of sight. The chart sizes expected in the last two rows depend
    // on this order.
    QCOMPARE(m_ctl->placement().size(), size);
    QCOMPARE(twipsRect(child("RegisterDetailsFrame")), details);
    QCOMPARE(twipsRect(child("SideStrip")), strip);
    QCOMPARE(twipsRect(child("RegisterDetailsLbl")).size(), detailsLbl);
    QCOMPARE(twipsRect(child("HexDECLBL")).width(), hexDecWidth);
    // 3012 and 732 are not multiples of 15, so twipsRect() could not return them. The comparison
    // is made in pixels instead.
    QCOMPARE(child("Frame4")->geometry(),
             QRect(0, twipsToPixels(1080), twipsToPixels(3012), twipsToPixels(732)));
    QCOMPARE(child("LogicCHK")->isVisibleTo(m_ctl), graph);
    // Whatever size the container gives, the arrangement keeps its own, with an empty chart.
    chart()->addPoint(3, 0);
    m_ctl->setPlacement(0, 0, 3000, 6000);
    QCOMPARE(m_ctl->placement().size(), size);
    // The point added above is gone: resizing lays the control out again and clears the chart.
    QCOMPARE(chart()->pointCount(0), 0);
}

void TestZALRegInfo::listZALMControlsEmpty() {
    fresh();
    QCOMPARE(cm::Dispatch(m_ctl).call("ListZALMControls").toList(), QVariantList());
}

void TestZALRegInfo::listZALMControlsBeyond255() {
    // Master controllers found anywhere in a host's list, however long it is.
    for (const char* type : {"Other", "ZALManager"}) {
        cm::ClassInfo info;
        info.progId = QString("TestLib.%1").arg(type);
        info.className = type;
        info.classId = QUuid::createUuid();
        info.create = [](QWidget* parent) -> cm::Control* { return new cm::Control(parent); };
        // Nothing here removes the two classes again, so they stay registered for the tests that
        // follow. The controls made from them are deleted at the end.
        cm::Registry::instance().registerClass(info);
    }
    fresh();
    QList<cm::Control*> made;
    // One ZALManager among 300 controls, at a position that a byte could not count.
    for (int i = 0; i < 300; ++i)
        made << m_host->createControl(i == 290 ? "TestLib.ZALManager" : "TestLib.Other",
                                      QString("C%1").arg(i));
    const QVariantList list = cm::Dispatch(m_ctl).call("ListZALMControls").toList();
    QCOMPARE(list.size(), 1);
    const QVariantMap member = list[0].toMap();
    // The key is the control's index in the host's list. The list holds at least the 290 controls
    // made before it, so the index is beyond 255.
    QCOMPARE(member.value("Key").toString(), QString::number(m_host->controls().indexOf(made[290])));
    QVERIFY(member.value("Key").toInt() > 255);
    QCOMPARE(member.value("Name").toString(), QString("C290"));
    QCOMPARE(member.value("Item").value<QObject*>(), static_cast<QObject*>(made[290]));
    // The communications page offers it as a master.
    QWidget* dlg = nullptr;
    // Called by name through the meta object, as the control is known here only as cm::Control.
    // The dialog is deleted by the test.
    QVERIFY(QMetaObject::invokeMethod(m_ctl, "showPropertyPages", Q_RETURN_ARG(QWidget*, dlg)));
    auto* combo = dlg->findChild<QComboBox*>("AvailableMControlsCombo");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString("None"));
    QCOMPARE(combo->itemText(1), QString("C290"));
    delete dlg;
    // The managers must go, because propertyPages() expects an empty list of masters from the same
    // host.
    qDeleteAll(made);
}

void TestZALRegInfo::propertyPages() {
    fresh();
    set("AutoReadToolTipText", "auto");
    set("BinDigitstoolTipText", "bits");
    set("AddressPointer", 126);
    set("RWValue", 165);
    set("RegisterDetails", "Local temperature");
    QWidget* dlg = nullptr;
    QVERIFY(QMetaObject::invokeMethod(m_ctl, "showPropertyPages", Q_RETURN_ARG(QWidget*, dlg)));
    QVERIFY(dlg);
    QTabWidget* tabs = dlg->findChild<QTabWidget*>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles, (QStringList{"ZALRegInfoCommunications", "ZALRegInfoToolTips", "ZALRegInfo Details"}));
    auto* apply = dlg->findChild<QPushButton*>("ApplyCMD");
    QCOMPARE(apply->isEnabled(), false); // filling is no edit

    QCOMPARE(dlg->findChild<QLineEdit*>("txtAutoReadToolTipText")->text(), QString("auto"));
    QCOMPARE(dlg->findChild<QLineEdit*>("txtBinDigitstoolTipText")->text(), QString("bits"));
    QCOMPARE(dlg->findChild<QLineEdit*>("txtAutoReadTimerInterval")->text(), QString("1"));
    // The pointer and the value appear in hexadecimal, 126 as 7E and 165 as A5, while the timer
    // interval above is decimal.
    QCOMPARE(dlg->findChild<QLineEdit*>("txtAddressPointer")->text(), QString("7E"));
    QCOMPARE(dlg->findChild<QLineEdit*>("txtRWValue")->text(), QString("A5"));
    QCOMPARE(dlg->findChild<QCheckBox*>("chkExecuteRead")->isChecked(), true);
    QCOMPARE(dlg->findChild<QCheckBox*>("chkFlag")->isChecked(), false);
    // Without any master controller the list is wholly empty; "None" is offered only beside a
    // found one.
    QCOMPARE(dlg->findChild<QComboBox*>("AvailableMControlsCombo")->count(), 0);
    QCOMPARE(dlg->findChild<QComboBox*>("AvailableMControlsCombo")->currentText(), QString());
    QCOMPARE(dlg->findChild<QPlainTextEdit*>("txtRegisterDetails")->toPlainText(),
             QString("Local temperature"));

    QLineEdit* tip = dlg->findChild<QLineEdit*>("txtDecTxtBoxToolTipText");
    tip->setFocus();
    QTest::keyClicks(tip, "dec");
    QCOMPARE(apply->isEnabled(), true);
    QLineEdit* pointer = dlg->findChild<QLineEdit*>("txtAddressPointer");
    pointer->selectAll();
    // The field also accepts a number with the &H prefix: 4C is 76 in decimal.
    QTest::keyClicks(pointer, "&H4C");
    // The combo box is editable and takes a name that is not in its list.
    dlg->findChild<QComboBox*>("AvailableMControlsCombo")->setEditText("None");
    dlg->findChild<QPlainTextEdit*>("txtRegisterDetails")->setPlainText("Remote 1");
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(apply->isEnabled(), false);
    QCOMPARE(get("DecTxtBoxToolTipText").toString(), QString("dec"));
    QCOMPARE(get("AutoReadToolTipText").toString(), QString("auto"));
    QCOMPARE(get("AddressPointer").toFloat(), 76.0f);
    QCOMPARE(child<QLabel>("AddressPointerLbl")->text(), QString("4C"));
    // Not edited, so the shown A5 has to come back as 165 when the page is applied.
    QCOMPARE(get("RWValue").toFloat(), 165.0f);
    QCOMPARE(get("Master").toString(), QString("None"));
    QCOMPARE(get("RegisterDetails").toString(), QString("Remote 1"));
    delete dlg;
}

void TestZALRegInfo::communicationsPageRejectsBadNumbers() {
    fresh();
    set("Master", "M1");
    QWidget* dlg = nullptr;
    QVERIFY(QMetaObject::invokeMethod(m_ctl, "showPropertyPages", Q_RETURN_ARG(QWidget*, dlg)));
    QLineEdit* value = dlg->findChild<QLineEdit*>("txtRWValue");
    value->selectAll();
    QTest::keyClicks(value, "12G");
    // A valid edit beside the bad number. It must not be applied either, so Master is still "M1"
    // afterwards: the page writes all of its fields or none.
    dlg->findChild<QComboBox*>("AvailableMControlsCombo")->setEditText("M2");
    QTest::mouseClick(dlg->findChild<QPushButton*>("ApplyCMD"), Qt::LeftButton);
    QLabel* error = dlg->findChild<QLabel*>("ErrorLbl");
    QVERIFY(error->isVisibleTo(dlg));
    QCOMPARE(
        error->text(),
        QString(
            "Error: 13, Read/Write Value(Hex): \"12G\" is not a hexadecimal number; nothing was applied."));
    QCOMPARE(get("Master").toString(), QString("M1")); // nothing was written
    // Apply stays enabled, so the user can correct the number and try again.
    QCOMPARE(dlg->findChild<QPushButton*>("ApplyCMD")->isEnabled(), true);
    delete dlg;
}

namespace {

// Counts the paint events of every widget.
class PaintLog : public QObject {
public:
    QHash<const QObject*, int> paints;

protected:
    // Installed on the application object, so the paint events of all widgets pass through. It
    // just counts them and passes the event on, leaving the painting unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestZALRegInfo::newValueRepaintsOnlyWhatChanged_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("captionAfter");
    // 0Fh and 1Eh differ in bits 0 and 4, so two digits should repaint. The 16-bit row differs in
    // bits 4 and 8.
    QTest::newRow("8-bit view") << 0 << 0x0F << 0x1E << "Value:30d,1Eh";
    QTest::newRow("16-bit view") << 1 << 0x80F0 << 0x81E0 << "Value:33248d,81E0h";
    // 55h and AAh differ in all eight bits. The low four are locked by the mask 0Fh, so locked
    // digits are checked for repainting too.
    QTest::newRow("read-only digits") << 0 << 0x55 << 0xAA << "Value:170d,AAh";
}

void TestZALRegInfo::newValueRepaintsOnlyWhatChanged() {
    QFETCH(int, type);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, captionAfter);
    fresh();
    set("RegisterDetails", "Limit of the fan's speed.\rRead and written as a whole byte.");
    loadRegister(type, 0x4E, before, QString(QTest::currentDataTag()) == "read-only digits" ? 0x0F : 0);
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus(); // no blinking text cursor
    m_window->repaint();
    QTest::qWait(50); // first paints over

    PaintLog log;
    // Installed after the first paints are over, so that the count starts with the new value.
    qApp->installEventFilter(&log);
    m_master->regs[0x4E] = after;
    set("ExecuteRead", true);
    set("Flag", true);
    m_master->serve();
    QCOMPARE(caption(), captionAfter);
    // Repaints arrive later through the event loop, so the test waits for the caption's paint and
    // then a little longer, to catch any stray one.
    QTRY_VERIFY(log.paints.contains(child("HexDECLBL")));
    QTest::qWait(50);
    qApp->removeEventFilter(&log);

    // The digits that changed and the value caption repaint, with the frames that hold them and
    // the neighbours that overlap them. Nothing else: not the views, the control or the window.
    const bool wide = type == 1;
    // Objects in `expected` must have been painted; those in `allowed` may have been. Any other
    // painted object is an error.
    QSet<const QObject*> expected{child("HexDECLBL")};
    QSet<const QObject*> allowed{child("RegisterDetailsFrame"), child("RegisterDetailsLbl"),
                                 child("RegisterDetailsTitleLbl")};
    for (int k = 0; k < (wide ? 16 : 8); ++k) {
        // The XOR has a 1 wherever the two values differ, so the condition picks out the changed
        // bits.
        if (((before ^ after) >> k) & 1) {
            expected << digit(wide, k);
            allowed << digit(wide, k)->parentWidget();
            for (int n : {k - 1, k + 1}) {
                // The lowest and highest digits have one neighbour each, so positions outside the
                // view are skipped.
                if (n >= 0 && n < (wide ? 16 : 8))
                    allowed << digit(wide, n);
            }
        }
    }
    QStringList painted, missing;
    for (auto it = log.paints.cbegin(); it != log.paints.cend(); ++it) {
        if (!expected.contains(it.key()) && !allowed.contains(it.key()))
            painted << it.key()->objectName() + QLatin1Char(' ') + it.key()->metaObject()->className();
    }
    for (const QObject* o : expected) {
        if (!log.paints.contains(o))
            missing << o->objectName();
    }
    // Hash order varies, so sorting keeps the failure message stable. Comparing lists instead of a
    // yes or no makes that message name the widgets.
    painted.sort();
    missing.sort();
    QCOMPARE(painted, QStringList());
    QCOMPARE(missing, QStringList());
}

// Supplies main() with a QApplication. The .moc file is included below it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestZALRegInfo)
#include "tst_zalreginfo.moc"
