/*
 * Tests the number text box the way a host window uses it: properties go by name through
 * cm::Dispatch, events are caught with cm::connectEvent, and keys, clicks, pastes and drops are
 * sent to the inner Qt widgets. One host window, made in initTestCase, holds the boxes of all
 * tests and goes in cleanupTestCase. The checks compare the text, the indicator's colour and the
 * order of events, because filter, range check and indicator act together on the same input.
 */
#include "controls/textbox/zaltxtids.h"
#include "controls/textbox/zaltxtproxy.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/registry.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <cmath>

namespace {
// These numbers are written to the NumberBase property as they are, so they must match the
// control's own. Any does no conversion: its Value reads 0, and setting Value leaves the text
// alone.
enum Base { Any = 0, Bin = 1, Dec = 2, Oct = 3, Hex = 4 };
// Green means nothing is waiting to be sent; red means the user has typed, pasted or dropped since
// the last update.
const QColor Green(0, 0xC0, 0);
const QColor Red(0xFF, 0, 0);
} // namespace

class TestZALTXT : public QObject {
    Q_OBJECT

private:
    QWidget* m_window = nullptr;
    cm::ControlHost* m_host = nullptr;
    QStringList m_events;
    // The recorder is a child of the box it listens to and can go with it; the guarded pointer
    // then reads null and the delete in record stays harmless.
    QPointer<QObject> m_recorder;

    // A box loaded from saved properties: no filter or check runs while it loads.
    cm::Control* box(int base, int nibbles, const QString& text = QString(), bool indicator = false) {
        // The third argument is the property's default, the same value a box loaded from an empty
        // bag shows.
        cm::PropertyBag bag;
        bag.write("NumberBase", base, 0);
        bag.write("MaxNibbles", nibbles, 2);
        bag.write("Text", text, "Text1");
        bag.write("DisplayUpdateIndicator", indicator, false);
        cm::Control* c = m_host->createControl(zaltxt::ids::ProgId, "NumberTXT", &bag);
        // Placement units are 15 to a pixel, so the box is 94 by 20 pixels.
        c->setPlacement(0, 0, 1410, 300);
        return c;
    }
    static QLineEdit* textBox(cm::Control* c) { return c->findChild<QLineEdit*>("TextBox"); }
    static QPushButton* indicator(cm::Control* c) { return c->findChild<QPushButton*>("Indicator"); }
    static QColor colour(cm::Control* c) { return indicator(c)->palette().color(QPalette::Button); }
    static QString colourName(cm::Control* c) {
        return colour(c) == Green ? "green" : colour(c) == Red ? "red" : colour(c).name();
    }
    static QVariant get(cm::Control* c, const char* name) { return cm::Dispatch(c).get(name); }
    static void set(cm::Control* c, const char* name, const QVariant& v) { cm::Dispatch(c).set(name, v); }

    // Logs every event with what the host sees at that moment.
    void record(cm::Control* c) {
        m_events.clear();
        delete m_recorder; // one set of handlers at a time
        // The handlers are bound to this object, so deleting it on the next call drops them;
        // otherwise a box recorded twice would log each event twice.
        m_recorder = new QObject(c);
        for (const char* event : {"Update", "ErrorOccured", "KeyUp", "KeyPress", "KeyDown", "Click"}) {
            cm::connectEvent(c, event, m_recorder, [this, c, event](cm::EventArgs& a) {
                // A line holds the event's name, its arguments, the text in brackets and the
                // colour, such as "KeyDown 54 0 [25] green". The text comes from the widget, so it
                // shows what stands there before a correction.
                QStringList line{event};
                for (int i = 0; i < a.count(); ++i)
                    line << a.value(i).toString();
                line << "[" + textBox(c)->text() + "]" << colourName(c);
                m_events << line.join(' ');
            });
        }
    }
    QStringList errors() const { return m_events.filter(QRegularExpression("^ErrorOccured")); }

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_window; }

    void createdByProgramIdentifier();
    void newInstance();
    void everyByteValue_data();
    void everyByteValue();
    void keyFilter_data();
    void keyFilter();
    void rangeCheck_data();
    void rangeCheck();
    void valueSet_data();
    void valueSet();
    void valueGet();
    void numberBaseSet_data();
    void numberBaseSet();
    void numberBaseSetFailsWholly();
    void typingEventOrder();
    void enterChecksBeforeUpdate();
    void hostChangesKeyAscii_data();
    void hostChangesKeyAscii();
    void errorFlag();
    void maxNibblesSet();
    void indicatorProperties();
    void layout();
    void notifications();
    void pasteAndDropAreFiltered();
    void savedProperties();
    void unreadableSavedProperties();
    void formerInterfaceAndProxy();
};

void TestZALTXT::initTestCase() {
    m_window = new QWidget;
    m_window->resize(400, 200);
    m_host = new cm::ControlHost(m_window);
    // New boxes take over this font; newInstance and formerInterfaceAndProxy expect Arial back.
    QFont ambient("Arial");
    ambient.setPointSizeF(8.25);
    m_host->setAmbientFont(ambient);
    m_window->show();
    // Later tests send keys and set the focus, so the window must be on screen. A failure here
    // keeps the test functions from running.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Creating a box by program identifier also leaves its library loaded in the registry. The class
// identifier leads to the same type, and the host puts a new control last in its list.
void TestZALTXT::createdByProgramIdentifier() {
    cm::Control* c = m_host->createControl("ZALTextBox05.ZALTXT", "HexValueTXT");
    QVERIFY(cm::Registry::instance().isLoaded("ZALTextBox05"));
    QCOMPARE(c->typeName(), QString("ZALTXT"));
    QCOMPARE(c->objectName(), QString("HexValueTXT"));
    cm::Control* byId = m_host->createControl(zaltxt::ids::ClassId, "DecValueTXT");
    QCOMPARE(byId->typeName(), QString("ZALTXT"));
    QCOMPARE(m_host->controls().last(), byId);
}

// A box created without a property bag takes its own name as its text; one loaded from an empty
// bag shows "Text1" instead, as savedProperties checks.
void TestZALTXT::newInstance() {
    cm::Control* c = m_host->createControl(zaltxt::ids::ProgId, "DelayTXT");
    QCOMPARE(get(c, "Text").toString(), QString("DelayTXT"));
    QCOMPARE(get(c, "NumberBase").toInt(), 0);
    QCOMPARE(get(c, "MaxNibbles").toInt(), 2);
    QCOMPARE(get(c, "DisplayUpdateIndicator").toBool(), false);
    QCOMPARE(get(c, "Alignment").toInt(), 1);
    QCOMPARE(get(c, "Font").value<QFont>().family(), QString("Arial"));
    QCOMPARE(colour(c), Green);
    QCOMPARE(c->placement().size(), QSize(1410, 300));
}

// Makes 1024 rows, 256 for each of four bases. The text is what setting Value writes at two
// nibbles: 5 gives 00000101, 5, 5 and 05, so binary and hexadecimal are padded while decimal and
// octal are not.
void TestZALTXT::everyByteValue_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    for (int v = 0; v < 256; ++v) {
        QTest::addRow("bin %d", v) << int(Bin) << v << QString::number(v, 2).rightJustified(8, '0');
        QTest::addRow("dec %d", v) << int(Dec) << v << QString::number(v);
        QTest::addRow("oct %d", v) << int(Oct) << v << QString::number(v, 8);
        QTest::addRow("hex %d", v) << int(Hex) << v
                                   << QString::number(v, 16).toUpper().rightJustified(2, '0');
    }
}

// Goes from Value to Text and from Text back to Value. The text is emptied in between, so the
// second half cannot pass on what the first half left.
void TestZALTXT::everyByteValue() {
    QFETCH(int, base);
    QFETCH(int, value);
    QFETCH(QString, text);
    // One box per base serves all its rows, so the pointers must stay valid for the whole run.
    // Calling record in each row replaces the handlers and empties the log of the row before.
    static QHash<int, cm::Control*> boxes;
    if (!boxes.contains(base))
        boxes[base] = box(base, 2, "");
    cm::Control* c = boxes[base];
    record(c);
    set(c, "Value", value);
    QCOMPARE(get(c, "Text").toString(), text);
    set(c, "Text", "");
    set(c, "Text", text);
    QCOMPARE(get(c, "Text").toString(), base == Bin ? "0" + text : text); // binary checks rebuild to 9 digits
    QCOMPARE(get(c, "Value").toDouble(), double(value));
    QCOMPARE(errors(), QStringList());
}

void TestZALTXT::keyFilter_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("any keeps all") << int(Any) << "a.Z 9"
                                   << "a.Z 9";
    // Only the 1 passes the filter. The check on key release then rebuilds it to 9 digits.
    QTest::newRow("bin 0 and 1 only, rebuilt") << int(Bin) << "1a2"
                                               << "000000001";
    QTest::newRow("dec digits and points") << int(Dec) << "1.2.a"
                                           << "1.2.";
    QTest::newRow("oct 0 to 7") << int(Oct) << "789"
                                << "7";
    QTest::newRow("hex letters upper case") << int(Hex) << "aG"
                                            << "A";
    QTest::newRow("hex upper stays") << int(Hex) << "Fz"
                                     << "F";
}

void TestZALTXT::keyFilter() {
    QFETCH(int, base);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    cm::Control* c = box(base, 2, "");
    QTest::keyClicks(textBox(c), typed);
    QCOMPARE(textBox(c)->text(), text);
    // Backspace passes in every base.
    QTest::keyClick(textBox(c), Qt::Key_Backspace);
    // The key release after Backspace rebuilds a binary text to 9 digits, so it does not get
    // shorter; the other bases lose one character.
    QCOMPARE(textBox(c)->text().size(), base == Bin ? 9 : text.size() - 1);
}

// The maximum is the largest number with the given count of hexadecimal digits: 15 for one nibble,
// 255 for two. Error 1 comes from the range check and error 6 from a conversion that cannot be
// done.
void TestZALTXT::rangeCheck_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("nibbles");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("errors");
    const QStringList none;
    const QStringList overflow{"1 Overflow"};
    QTest::newRow("dec at max") << int(Dec) << 2 << "255"
                                << "255" << none;
    // A decimal text above the maximum is replaced by the maximum with a space in front, not cut:
    // cutting 2556 to three digits would also have given 255, but without the space.
    QTest::newRow("dec above max") << int(Dec) << 2 << "2556"
                                   << " 255" << overflow;
    QTest::newRow("dec several points") << int(Dec) << 2 << "1.2.3"
                                        << "1.2.3" << none;
    // The comma is filtered out before the check, and the 15 that remains is exactly the
    // one-nibble maximum.
    QTest::newRow("dec comma dropped") << int(Dec) << 1 << "1,5"
                                       << "15" << none;
    QTest::newRow("dec 16 nibbles") << int(Dec) << 16 << "99999999999999999999"
                                    << " 1.84467440737096E+19" << overflow;
    QTest::newRow("hex at max") << int(Hex) << 2 << "FF"
                                << "FF" << none;
    // The check goes by value and not by length: 0FF has three digits but is still 255, so the
    // zero stays.
    QTest::newRow("hex leading zero") << int(Hex) << 2 << "0FF"
                                      << "0FF" << none;
    // A hexadecimal text above the maximum keeps its first digits, as many as there are nibbles.
    QTest::newRow("hex above max") << int(Hex) << 2 << "1FF"
                                   << "1F" << overflow;
    QTest::newRow("hex lower case above max") << int(Hex) << 2 << "12ab"
                                              << "12" << overflow;
    // As a double, sixteen Fs round to 2^64, or 18446744073709551616, which still lies below the
    // maximum of 1.84467440737096E+19.
    QTest::newRow("hex 16 nibbles all F") << int(Hex) << 16 << "FFFFFFFFFFFFFFFF"
                                          << "FFFFFFFFFFFFFFFF" << none;
    // The largest 14-nibble number, 2^56 - 1, needs 56 bits and a double holds 53, so it rounds to
    // 2^56. Plain doubles could not tell this text from the maximum; the check has to.
    QTest::newRow("hex 14 nibbles 2^56") << int(Hex) << 14 << "100000000000000"
                                         << "10000000000000" << overflow;
    // The length alone stops the conversion: the zeros are worth 0, yet error 6 is raised and the
    // text is left as it was.
    QTest::newRow("hex too long to convert") << int(Hex) << 2 << QString(256, '0') << QString(256, '0')
                                             << QStringList{"6 ConvertHexStrToDec: Overflow"};
    QTest::newRow("oct at max") << int(Oct) << 2 << "377"
                                << "377" << none;
    // Cutting to three digits leaves 400, which is 256 and still too large, so the maximum is
    // written instead. In the next row the cut is enough: 1000 becomes 100, which is 64.
    QTest::newRow("oct cut still above max") << int(Oct) << 2 << "400"
                                             << "377" << overflow;
    QTest::newRow("oct cut") << int(Oct) << 2 << "1000"
                             << "100" << overflow;
    QTest::newRow("oct too long to convert") << int(Oct) << 2 << QString(343, '0') << QString(343, '0')
                                             << QStringList{"6 ConvertOctStrToDec: Overflow"};
    // A checked binary text is a 0 followed by four digits per nibble, here 0 and 00000101.
    QTest::newRow("bin rebuilt") << int(Bin) << 2 << "101"
                                 << "000000101" << none;
    // Binary keeps the lowest bits, unlike hexadecimal and octal: nine ones lose the top one and
    // get the leading 0 in its place.
    QTest::newRow("bin above max") << int(Bin) << 2 << "111111111"
                                   << "011111111" << overflow;
    // These 56 ones are exactly the maximum and must pass, while 2^56 in the hexadecimal row above
    // must not.
    QTest::newRow("bin 14 nibbles keeps every bit")
        << int(Bin) << 14 << QString(56, '1') << "0" + QString(56, '1') << none;
    QTest::newRow("bin 16 nibbles above max")
        << int(Bin) << 16 << "11" + QString(63, '0') << "01" + QString(63, '0') << overflow;
    QTest::newRow("bin too long to convert") << int(Bin) << 2 << QString(1025, '0') << QString(1025, '0')
                                             << QStringList{"6 ConvertBinStrToDec: Overflow"};
}

// Text set by the host goes through the same filter and range check as typed text; the box starts
// empty, so the errors seen come from this one set.
void TestZALTXT::rangeCheck() {
    QFETCH(int, base);
    QFETCH(int, nibbles);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QStringList, errors);
    cm::Control* c = box(base, nibbles, "");
    QStringList seen;
    cm::connectEvent(c, "ErrorOccured", c,
                     [&](cm::EventArgs& a) { seen << a.value(0).toString() + " " + a.value(1).toString(); });
    set(c, "Text", text);
    QCOMPARE(get(c, "Text").toString(), result);
    QCOMPARE(seen, errors);
}

// A value above the maximum is clipped without an error, where a text above it raises one: 300 at
// two nibbles gives 255, FF, 11111111 or 377.
void TestZALTXT::valueSet_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("nibbles");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("dec 300 clipped") << int(Dec) << 2 << 300.0 << "255"
                                     << "";
    QTest::newRow("hex 300 clipped") << int(Hex) << 2 << 300.0 << "FF"
                                     << "";
    QTest::newRow("bin 300 clipped") << int(Bin) << 2 << 300.0 << "11111111"
                                     << "";
    QTest::newRow("oct 300 clipped") << int(Oct) << 2 << 300.0 << "377"
                                     << "";
    QTest::newRow("dec -5") << int(Dec) << 2 << -5.0 << "-5"
                            << "";
    // Negative values are not clipped. Hexadecimal and octal show the 32-bit two's complement,
    // 2^32 - 5 for -5, whatever the nibble count; binary shows zeros.
    QTest::newRow("hex -5") << int(Hex) << 2 << -5.0 << "FFFFFFFB"
                            << "";
    QTest::newRow("bin -5") << int(Bin) << 2 << -5.0 << "00000000"
                            << "";
    QTest::newRow("oct -5") << int(Oct) << 2 << -5.0 << "37777777773"
                            << "";
    QTest::newRow("oct 15") << int(Oct) << 2 << 15.0 << "17"
                            << "";
    QTest::newRow("dec keeps fractions") << int(Dec) << 2 << 2.5 << "2.5"
                                         << "";
    // 4294967301 is 2^32 + 5, so a conversion limited to 32 bits would lose the leading 1.
    QTest::newRow("hex 12 nibbles all bits") << int(Hex) << 12 << 4294967301.0 << "000100000005"
                                             << "";
    QTest::newRow("hex 14 nibbles 2^53") << int(Hex) << 14 << 9007199254740992.0 << "20000000000000"
                                         << "";
    // The result is 2^64 - 2048, the largest double below 2^64; a double cannot hold the value of
    // sixteen Fs.
    QTest::newRow("hex 16 nibbles clipped") << int(Hex) << 16 << 1e30 << "FFFFFFFFFFFFF800"
                                            << "";
    QTest::newRow("bin 10 nibbles all bits") << int(Bin) << 10 << 1099511627775.0 << QString(40, '1') << "";
    // 2^31 is within the eight-nibble maximum of 2^32 - 1 but one past the largest signed 32-bit
    // number, and the octal conversion fails there.
    QTest::newRow("oct beyond 32 bits") << int(Oct) << 8 << 2147483648.0 << ""
                                        << "6 ConvertDecToOct: Overflow";
    // -3e9 lies below -2^31, so it has no 32-bit two's complement to show.
    QTest::newRow("hex below 32 bits") << int(Hex) << 8 << -3e9 << ""
                                       << "6 LetVal: Overflow";
    QTest::newRow("any keeps text") << int(Any) << 2 << 12.0 << ""
                                    << "";
    QTest::newRow("dec no number") << int(Dec) << 2 << qQNaN() << ""
                                   << "6 LetVal: Overflow";
    QTest::newRow("dec minus infinity") << int(Dec) << 2 << -qInf() << ""
                                        << "6 LetVal: Overflow";
    // Infinity counts as a value above the maximum and is clipped like 300, while NaN and minus
    // infinity raise error 6 and leave the text empty.
    QTest::newRow("dec infinity clipped") << int(Dec) << 2 << qInf() << "255"
                                          << "";
}

void TestZALTXT::valueSet() {
    QFETCH(int, base);
    QFETCH(int, nibbles);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, error);
    cm::Control* c = box(base, nibbles, "");
    record(c);
    set(c, "Value", value);
    QCOMPARE(get(c, "Text").toString(), text);
    const QStringList e = errors();
    // Drops the event's name in front and the bracketed text and colour behind: "ErrorOccured 6
    // LetVal: Overflow [] green" leaves "6 LetVal: Overflow". This works only while the text holds
    // no space.
    QCOMPARE(e.isEmpty() ? QString() : e.first().section(' ', 1, -3), error);
    // A value set by the host is no user entry, so neither a key release nor an update may be
    // reported.
    QVERIFY(m_events.filter(QRegularExpression("^(KeyUp|Update)")).isEmpty());
}

void TestZALTXT::valueGet() {
    QCOMPARE(get(box(Hex, 2, "1F"), "Value").toDouble(), 31.0);
    QCOMPARE(get(box(Oct, 2, "17"), "Value").toDouble(), 15.0);
    QCOMPARE(get(box(Bin, 2, "000000101"), "Value").toDouble(), 5.0);
    // Decimal reads the leading number, past the space in front and up to the x.
    QCOMPARE(get(box(Dec, 2, " 12.5x"), "Value").toDouble(), 12.5);
    QCOMPARE(get(box(Any, 2, "77"), "Value").toDouble(), 0.0);
    // Seventeen Fs are above 2^64, and the value read is held at the 16-nibble maximum.
    QCOMPARE(get(box(Hex, 16, QString(17, 'F')), "Value").toDouble(), 1.84467440737096E+19);
    // Loading runs no check, so this overlong text gets in. Reading its value then gives 0 and
    // reports the failure through the event, without an exception.
    cm::Control* c = box(Hex, 2, QString(256, '0'));
    record(c);
    QCOMPARE(get(c, "Value").toDouble(), 0.0);
    QCOMPARE(errors().value(0).section(' ', 1, -3), QString("6 GetVal: Overflow"));
}

// A new base rewrites the text by way of its value, in the form setting Value uses, so binary gets
// 8 digits and not 9. Coming from Any, binary and hexadecimal give padded zeros, while decimal and
// octal end up empty.
void TestZALTXT::numberBaseSet_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");
    QTest::newRow("hex to bin") << int(Hex) << "FF" << int(Bin) << "11111111";
    QTest::newRow("hex to dec") << int(Hex) << "FF" << int(Dec) << "255";
    QTest::newRow("hex to oct") << int(Hex) << "FF" << int(Oct) << "377";
    QTest::newRow("dec to hex") << int(Dec) << "26" << int(Hex) << "1A";
    QTest::newRow("oct to hex padded") << int(Oct) << "7" << int(Hex) << "07";
    QTest::newRow("bin to dec") << int(Bin) << "000000101" << int(Dec) << "5";
    QTest::newRow("any to bin") << int(Any) << "abc" << int(Bin) << "00000000";
    QTest::newRow("any to hex") << int(Any) << "abc" << int(Hex) << "00";
    QTest::newRow("any to dec") << int(Any) << "abc" << int(Dec) << "";
    QTest::newRow("any to oct") << int(Any) << "abc" << int(Oct) << "";
    QTest::newRow("to any keeps text") << int(Hex) << "1F" << int(Any) << "1F";
}

void TestZALTXT::numberBaseSet() {
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(int, to);
    QFETCH(QString, result);
    cm::Control* c = box(from, 2, text);
    set(c, "NumberBase", to);
    QCOMPARE(get(c, "NumberBase").toInt(), to);
    QCOMPARE(get(c, "Text").toString(), result);
}

// A base change that fails must leave both base and text as they were, and the error reaches the
// caller as an exception.
void TestZALTXT::numberBaseSetFailsWholly() {
    cm::Control* c = box(Dec, 2, "");
    try {
        set(c, "NumberBase", int(Hex));
        QFAIL("an empty decimal text cannot become hexadecimal");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 13);
    }
    QCOMPARE(get(c, "NumberBase").toInt(), int(Dec));
    QCOMPARE(get(c, "Text").toString(), QString());
    // 256 is the first number past a byte and fails with error 6, where the empty text failed with
    // 13.
    try {
        set(c, "NumberBase", 256);
        QFAIL("a base above 255 must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 6);
    }
}

void TestZALTXT::typingEventOrder() {
    cm::Control* c = box(Dec, 2, "25", true);
    record(c);
    QTest::keyClick(textBox(c), Qt::Key_6);
    // KeyDown comes before anything changes. At KeyPress the indicator is already red but the 6 is
    // not yet in the text. The range check runs after KeyUp, so ErrorOccured still sees 256, and
    // the corrected text follows once its handlers are done.
    QCOMPARE(m_events, QStringList({"KeyDown 54 0 [25] green", "KeyPress 54 [25] red", "KeyUp 54 0 [256] red",
                                    "ErrorOccured 1 Overflow [256] red"}));
    QCOMPARE(get(c, "Text").toString(), QString(" 255"));

    cm::Control* hex = box(Hex, 2, "1F", true);
    record(hex);
    QTest::keyClick(textBox(hex), Qt::Key_Return);
    // Return raises Update between KeyPress and KeyUp. The indicator is still red while Update's
    // handlers run and green by the time of KeyUp.
    QCOMPARE(m_events, QStringList({"KeyDown 13 0 [1F] green", "KeyPress 13 [1F] red", "Update 1F [1F] red",
                                    "KeyUp 13 0 [1F] green"}));
    QCOMPARE(colour(hex), Green);

    record(hex);
    QTest::mouseClick(indicator(hex), Qt::LeftButton);
    // A click on the indicator raises Update alone, without the Click event the recorder also
    // listens for.
    QCOMPARE(m_events, QStringList({"Update 1F [1F] green"}));
}

// Loading lets 999 in unchecked, so the click on the indicator has to check it first: the error
// sees 999, and Update already carries the corrected " 255". Its leading space makes the double
// space in the expected line.
void TestZALTXT::enterChecksBeforeUpdate() {
    cm::Control* c = box(Dec, 2, "999", true);
    record(c);
    QTest::mouseClick(indicator(c), Qt::LeftButton);
    QCOMPARE(m_events, QStringList({"ErrorOccured 1 Overflow [999] green", "Update  255 [ 255] green"}));
}

// A KeyPress handler can replace the character. 0 discards it, a replacement still passes the
// filter, so b becomes B, and 300 does not fit a character and enters nothing.
void TestZALTXT::hostChangesKeyAscii_data() {
    QTest::addColumn<int>("replacement");
    QTest::addColumn<QString>("text");
    QTest::newRow("discarded") << 0 << "";
    QTest::newRow("lower case letter") << int('b') << "B";
    QTest::newRow("beyond 8 bits") << 300 << "";
}

void TestZALTXT::hostChangesKeyAscii() {
    QFETCH(int, replacement);
    QFETCH(QString, text);
    cm::Control* c = box(Hex, 2, "");
    cm::connectEvent(c, "KeyPress", c, [&](cm::EventArgs& a) { a.setValue(0, replacement); });
    QTest::keyClick(textBox(c), Qt::Key_A);
    QCOMPARE(textBox(c)->text(), text);
    // Red even when the key was discarded, because the colour changes before the KeyPress handlers
    // run.
    QCOMPARE(colour(c), Red);
}

void TestZALTXT::errorFlag() {
    cm::Control* c = box(Hex, 2, "");
    // Starts as true so that the test fails if the handler does not run.
    bool seenInside = true;
    cm::connectEvent(c, "ErrorOccured", c,
                     [&](cm::EventArgs&) { seenInside = cm::Dispatch(c).call("Error").toBool(); });
    QCOMPARE(cm::Dispatch(c).call("Error").toBool(), false);
    set(c, "Text", "123");
    QCOMPARE(seenInside, false); // the flag is set after the handlers have run
    // Reading the flag clears it: the first call gives true and the next one false.
    QCOMPARE(cm::Dispatch(c).call(0x6003002B).toBool(), true);
    QCOMPARE(cm::Dispatch(c).call("Error").toBool(), false);
}

// Setting the count raises KeyUp with two zeros and checks the text again, so 1234 becomes 12 once
// the count drops to 2. A count of 0 is accepted.
void TestZALTXT::maxNibblesSet() {
    cm::Control* c = box(Hex, 4, "1234");
    record(c);
    set(c, "MaxNibbles", 200);
    QCOMPARE(get(c, "MaxNibbles").toInt(), 16);
    set(c, "MaxNibbles", 16);
    QCOMPARE(m_events.filter("KeyUp 0 0").size(), 2); // also when the value does not change
    set(c, "MaxNibbles", 2);
    QCOMPARE(get(c, "Text").toString(), QString("12"));
    set(c, "MaxNibbles", 0);
    QCOMPARE(get(c, "MaxNibbles").toInt(), 0);
    // 200 still fits a byte and is lowered to 16 without an error, but 256 does not fit and
    // throws.
    try {
        set(c, "MaxNibbles", 256);
        QFAIL("a count above 255 is no byte");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 6);
    }
}

// The colour is kept up even while the indicator is hidden, and setting Value or Text does not
// turn it green. ClearIndicator acts as a command: true turns it green, false does nothing, and it
// reads back as false.
void TestZALTXT::indicatorProperties() {
    cm::Control* c = box(Dec, 2, "1");
    QTest::keyClick(textBox(c), Qt::Key_2);
    QCOMPARE(colour(c), Red); // typed while hidden
    set(c, "Value", 3);
    set(c, "Text", "4");
    QCOMPARE(colour(c), Red);
    set(c, "ClearIndicator", false);
    QCOMPARE(colour(c), Red);
    set(c, "ClearIndicator", true);
    QCOMPARE(colour(c), Green);
    QCOMPARE(get(c, "ClearIndicator").toBool(), false);
}

void TestZALTXT::layout() {
    cm::Control* shown = box(Dec, 2, "1", true); // loaded at the size it was created with
    // The indicator takes 255 units, or 17 pixels, at the right edge, so it starts at pixel 77 of
    // 94.
    QCOMPARE(indicator(shown)->geometry(), QRect((1410 - 255) / 15, 0, 255 / 15, 300 / 15));
    cm::Control* c = box(Dec, 2, "1");
    c->setPlacement(0, 0, 795, 255);
    set(c, "DisplayUpdateIndicator", true);
    // The text box gives up the indicator's width: 795 - 255 leaves 540 units, or 36 pixels.
    QCOMPARE(textBox(c)->geometry(), QRect(0, 0, 540 / 15, 255 / 15));
    QCOMPARE(indicator(c)->geometry(), QRect(540 / 15, 0, 255 / 15, 255 / 15));
    set(c, "DisplayUpdateIndicator", false);
    QCOMPARE(textBox(c)->geometry(), QRect(0, 0, 795 / 15, 255 / 15));
    QCOMPARE(indicator(c)->size(), QSize(0, 0));
    c->setPlacement(0, 0, 150, 255); // narrower than the indicator
    set(c, "DisplayUpdateIndicator", true);
    // 150 - 255 would be negative, so the width is held at 0.
    QCOMPARE(textBox(c)->width(), 0);
}

void TestZALTXT::notifications() {
    cm::Control* c = box(Dec, 2, "1");
    QStringList changed;
    // Connected for this test only: the handler captures its locals.
    QObject listening;
    connect(m_host, &cm::ControlHost::controlPropertyChanged, &listening,
            [&](QObject* who, const QString& p) {
                // The host's signal covers all its controls, including boxes left by earlier
                // tests.
                if (who == c)
                    changed << p;
            });
    set(c, "UseDecimalPoint", true);
    set(c, "Text", "5");
    set(c, "Value", 6);
    set(c, "ClearIndicator", false);
    set(c, "Enabled", false);
    set(c, "BackColor", 0xFF);
    // UseDecimalPoint is absent because setting it sends no notice, although the value is kept.
    // ClearIndicator sends one even for false, which changes nothing.
    QCOMPARE(changed, QStringList({"Text", "Value", "ClearIndicator", "Enabled", "BackColor"}));
    QCOMPARE(get(c, "UseDecimalPoint").toBool(), true);
    QCOMPARE(textBox(c)->isEnabled(), false);
    QVERIFY(m_host->isChanged(c));
}

void TestZALTXT::pasteAndDropAreFiltered() {
    cm::Control* hex = box(Hex, 2, "");
    record(hex);
    QGuiApplication::clipboard()->setText("1fz9\n");
    textBox(hex)->setFocus();
    QTest::keyClick(textBox(hex), Qt::Key_V, Qt::ControlModifier);
    // The filter drops the z and the line break and leaves 1F9, which is 505; the range check then
    // cuts it to 1F and raises the single error expected below.
    QCOMPARE(textBox(hex)->text(), QString("1F"));
    QCOMPARE(errors().size(), 1);
    QCOMPARE(colour(hex), Red);

    cm::Control* dec = box(Dec, 2, "");
    QMimeData mime;
    mime.setText("12x,5");
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the text box: the application routes drops only during a real drag.
    static_cast<QObject*>(textBox(dec))->event(&drop);
    // The x and the comma are dropped, and 125 is within the maximum, so it stays without a
    // leading space.
    QCOMPARE(textBox(dec)->text(), QString("125"));
    QCOMPARE(colour(dec), Red);

    mime.setText("9999");
    QDropEvent dropMore(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(textBox(dec))->event(&dropMore);
    QCOMPARE(textBox(dec)->text(), QString(" 255")); // checked at once, no key release follows
}

void TestZALTXT::savedProperties() {
    // Base and nibble count are set before the text: at the default two nibbles, 1a2 is worth 418
    // and would be cut to 1A.
    cm::Control* c = m_host->createControl(zaltxt::ids::ProgId, "OffsetTXT");
    set(c, "NumberBase", int(Hex));
    set(c, "MaxNibbles", 4);
    set(c, "Text", "1a2");
    set(c, "DisplayUpdateIndicator", true);
    set(c, "UseDecimalPoint", true);
    set(c, "Alignment", 0);
    set(c, "ToolTipText", "Offset");
    const cm::PropertyBag bag = m_host->saveProperties(c);
    // Only properties that differ from their defaults are saved, in the control's own order and
    // not in the order they were set.
    QCOMPARE(bag.keys(), QStringList({"Alignment", "ToolTipText", "NumberBase", "Text",
                                      "DisplayUpdateIndicator", "MaxNibbles", "UseDecimalPoint"}));
    QCOMPARE(bag.read("Text").toString(), QString("1A2"));

    cm::Control* back = m_host->createControl(zaltxt::ids::ProgId, "OffsetTXT2", &bag);
    QCOMPARE(get(back, "Text").toString(), QString("1A2"));
    QCOMPARE(get(back, "MaxNibbles").toInt(), 4);
    QCOMPARE(get(back, "UseDecimalPoint").toBool(), true);
    QCOMPARE(get(back, "ToolTipText").toString(), QString("Offset"));
    QVERIFY(m_host->saveProperties(back) == bag);

    // Through the window's stored form: bytes stay numbers.
    const cm::PropertyBag stored = cm::PropertyBag::fromJson(bag.toJson());
    cm::Control* loaded = m_host->createControl(zaltxt::ids::ProgId, "OffsetTXT3", &stored);
    QCOMPARE(get(loaded, "NumberBase").toInt(), int(Hex));
    QCOMPARE(get(loaded, "MaxNibbles").toInt(), 4);
    QCOMPARE(get(loaded, "DisplayUpdateIndicator").toBool(), true);
    QVERIFY(m_host->saveProperties(loaded) == bag);

    // Loading puts text in as stored; an empty bag gives the creation values.
    const cm::PropertyBag empty;
    cm::Control* plain = m_host->createControl(zaltxt::ids::ProgId, "PlainTXT", &empty);
    QCOMPARE(get(plain, "Text").toString(), QString("Text1"));
    QCOMPARE(get(plain, "MaxNibbles").toInt(), 2);
    // A box that still has its creation values has nothing to save.
    QVERIFY(m_host->saveProperties(plain).isEmpty());
}

// A value that cannot be used falls back to its default and does not stop the rest from loading:
// "lots" gives 2 nibbles, and the Alignment and BorderStyle numbers give 1. Property names are
// found in any letter case.
void TestZALTXT::unreadableSavedProperties() {
    const cm::PropertyBag bag = cm::PropertyBag::fromJson(
        QJsonDocument::fromJson(
            R"({"numberbase": 4, "maxnibbles": "lots", "text": "zz", "usedecimalpoint": true, "Alignment": 1e9,
                "BorderStyle": 5, "MousePointer": 11})")
            .object());
    cm::Control* c = m_host->createControl(zaltxt::ids::ProgId, "LoadedTXT", &bag);
    QCOMPARE(get(c, "MaxNibbles").toInt(), 2);
    QCOMPARE(get(c, "Alignment").toInt(), 1);
    QCOMPARE(get(c, "BorderStyle").toInt(), 1);
    QVERIFY(textBox(c)->hasFrame());
    QCOMPARE(get(c, "MousePointer").toInt(), 11);
    QCOMPARE(textBox(c)->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(get(c, "UseDecimalPoint").toBool(), true);
    QCOMPARE(get(c, "Text").toString(), QString("zz")); // as stored, unfiltered

    cm::PropertyBag big;
    // A readable count that is too large is lowered to 16, as it is when set by the host.
    big.write("MaxNibbles", 40, 2);
    QCOMPARE(get(m_host->createControl(zaltxt::ids::ProgId, "BigTXT", &big), "MaxNibbles").toInt(), 16);
}

// The proxy for the former interface and the current one work on the same box: 200 set through the
// first is read as C8 through the second once the base is hexadecimal.
void TestZALTXT::formerInterfaceAndProxy() {
    cm::Control* c = box(Dec, 2, "");
    const zaltxt::ZALTXTProxy former(c, zaltxt::ids::FormerDispatchId);
    former.setValue(200);
    QCOMPARE(former.Text(), QString("200"));
    const zaltxt::ZALTXTProxy current(c);
    current.setNumberBase(Hex);
    QCOMPARE(current.Text(), QString("C8"));
    QCOMPARE(current.Value(), 200.0);
    QVERIFY(c->classInfo()->answers(zaltxt::ids::FormerEventId));
    // -512 is the standard OLE dispatch identifier of the Font property, so the font can be
    // reached by number too.
    QCOMPARE(cm::Dispatch(c).get(-512).value<QFont>().family(), QString("Arial"));
}

QTEST_MAIN(TestZALTXT)
#include "tst_zaltxt.moc"
