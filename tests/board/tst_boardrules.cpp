/*
 * Checks the board rules that need no window or bus: which bit belongs to a switch, how the switch
 * bytes are set automatically, how a field is put into a register byte and read from it, and what
 * is shown for the use of pin 9. The tables hold plain inputs and expected results, and the test
 * of the same name feeds a row through the rule and compares. List entries are given by index,
 * with -1 for no entry.
 */
#include "board/autoswitch.h"
#include "board/heaterbytes.h"
#include "board/pinsettings.h"
#include "board/switchbyte.h"

#include <QtTest>

using namespace board;

// Test columns keep their values in a QVariant, which needs the enums declared as metatypes; the
// macro must stand outside any namespace.
Q_DECLARE_METATYPE(board::PinOut)
Q_DECLARE_METATYPE(board::BoardWindowKind)

namespace {
// "1,2,5" as the Line9 items shown.
std::array<bool, 6> lines(const QString& items) {
    // Index 0 belongs to no item, so item 5 is shown[5]. Numbers in the text must stay within the
    // array, 5 at most.
    std::array<bool, 6> shown{};
    // Without skipping empty parts, an empty text would split into one empty entry; toInt makes
    // that 0, and shown[0] would be set.
    for (const QString& i : items.split(QLatin1Char(','), Qt::SkipEmptyParts))
        shown[static_cast<size_t>(i.toInt())] = true;
    return shown;
}
} // namespace

class TstBoardRules : public QObject {
    Q_OBJECT
private slots:
    void switchBits_data();
    void switchBits();
    void autoSwitches_data();
    void autoSwitches();
    void fieldWrites_data();
    void fieldWrites();
    void fieldValues_data();
    void fieldValues();
    void pin9Rule_data();
    void pin9Rule();
    void tachSwitchesOfSecondWindow_data();
    void tachSwitchesOfSecondWindow();
};

// Item i is bit i - 1: item 1 is 0x01 and item 8 is 0x80.
void TstBoardRules::switchBits_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("itemsOn");
    QTest::newRow("none") << 0x00 << "";
    QTest::newRow("item 1") << 0x01 << "1";
    QTest::newRow("item 8") << 0x80 << "8";
    QTest::newRow("U4 after the search") << 0x09 << "1,4";
    QTest::newRow("U3 0x81") << 0x81 << "1,8";
    QTest::newRow("all") << 0xFF << "1,2,3,4,5,6,7,8";
}

void TstBoardRules::switchBits() {
    QFETCH(int, byte);
    QFETCH(QString, itemsOn);
    // Rebuilt from zero with what switchOn reports, so the byte comes back right only if switchOn
    // and withSwitch agree on the bits.
    uint8_t built = 0;
    QStringList on;
    for (int i = 1; i <= 8; ++i) {
        if (switchOn(static_cast<uint8_t>(byte), i))
            on << QString::number(i);
        built = withSwitch(built, i, switchOn(static_cast<uint8_t>(byte), i));
    }
    QCOMPARE(on.join(QLatin1Char(',')), itemsOn);
    QCOMPARE(int(built), byte);
    // Item 4 is bit 3, and 0xFF without 0x08 is 0xF7.
    QCOMPARE(int(withSwitch(0xFF, 4, false)), 0xF7);
    QCOMPARE(int(withSwitch(0x00, 9, true)), 0x00); // no ninth switch
}

// In U3 the second pin-out turns on item 3 (0x04), pwm2 entry 1 turns on items 1 and 2 (0x03),
// tach 0 turns on item 8 (0x80), and tach 1 to 3 turn on item 7 (0x40). In U4 items 1 and 4 (0x09)
// go on.
void TstBoardRules::autoSwitches_data() {
    QTest::addColumn<PinOut>("pinOut");
    QTest::addColumn<int>("u3");
    QTest::addColumn<int>("u4");
    QTest::addColumn<int>("pwm2");
    QTest::addColumn<int>("tach");
    QTest::addColumn<int>("newU3");
    QTest::addColumn<int>("newU4");
    // 0x03 for SMBusALERT, 0x04 for the pin-out and 0x80 for TACH 4 make 0x87.
    QTest::newRow("second pin-out, SMBusALERT, TACH 4") << PinOut::Second << 0 << 0 << 1 << 0 << 0x87 << 0x09;
    QTest::newRow("first pin-out, PWM 2, THERM") << PinOut::First << 0 << 0 << 0 << 1 << 0x40 << 0x09;
    // Entries 2 and 3 set the same switches as THERM here, whereas tachSwitches, tested below,
    // gives no setting for them.
    QTest::newRow("SMBusALERT on pin 9 as THERM") << PinOut::First << 0 << 0 << 0 << 2 << 0x40 << 0x09;
    QTest::newRow("GPIO on pin 9 as THERM") << PinOut::First << 0 << 0 << 0 << 3 << 0x40 << 0x09;
    // U3 keeps 0x08 and gains 0x40; U4 keeps 0x02 and gains 0x09, which makes 0x0B.
    QTest::newRow("hidden and unruled switches stay on")
        << PinOut::First << 0x08 << 0x02 << 0 << 1 << 0x48 << 0x0B;
    // From 0xBF, items 1, 2 and 8 go off and item 7 goes on; items 3 to 6 (0x3C) stay, giving
    // 0x7C.
    QTest::newRow("ruled switches are set back") << PinOut::First << 0xBF << 0x00 << 0 << 1 << 0x7C << 0x09;
    QTest::newRow("second pin-out: switch 6 off, 3 on")
        << PinOut::Second << 0x20 << 0x00 << 0 << 0 << 0x84 << 0x09;
    // With no entry in either list the switches they rule stay as found: 0xC3 gains 0x04 and
    // nothing else.
    QTest::newRow("no entries: only U4 and the dummy supply")
        << PinOut::Second << 0xC3 << 0x00 << -1 << -1 << 0xC7 << 0x09;
    // Items 4 and 5 (0x18) are kept and 0x04 is added; with tach at -1 neither item 7 nor item 8
    // goes on.
    QTest::newRow("the load's first run: pin 9 not set yet")
        << PinOut::Second << 0x18 << 0x00 << 0 << -1 << 0x1C << 0x09;
}

void TstBoardRules::autoSwitches() {
    QFETCH(PinOut, pinOut);
    QFETCH(int, u3);
    QFETCH(int, u4);
    QFETCH(int, pwm2);
    QFETCH(int, tach);
    QFETCH(int, newU3);
    QFETCH(int, newU4);
    const SwitchBytes out =
        autoSwitchBytes({static_cast<uint8_t>(u3), static_cast<uint8_t>(u4)}, pinOut, pwm2, tach);
    QCOMPARE(int(out.u3), newU3);
    QCOMPARE(int(out.u4), newU4);
}

// A write must change the field's own bits and return the rest as read.
void TstBoardRules::fieldWrites_data() {
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("owned");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("written");
    // Takes the field apart into ints, which a table can hold without another metatype; the test
    // puts it together again.
    const auto row = [](const char* name, RegisterField f, int read, int k, int written) {
        QTest::newRow(name) << int(f.reg) << int(f.owned) << f.shift << read << k << written;
    };
    row("PWM 2 pin to SMBusALERT", fields::ConfigPWM2, 0x06, 1, 0x07);
    row("PWM 2 pin back to PWM 2", fields::ConfigPWM2, 0x07, 0, 0x06);
    row("THERM enabled", fields::THERM5V, 0x01, 1, 0x03);
    // The field is the two low bits: 0xF1 with 3 in them is 0xF3.
    row("pin 9 to GPIO", fields::TACHConfig, 0xF1, 3, 0xF3);
    row("pin 9 to TACH 4", fields::TACHConfig, 0xF1, 0, 0xF0);
    row("XNOR tree test", fields::PWM1XTOConfig, 0x80, 1, 0x81);
    row("GPIO output", fields::GPIODir, 0x00, 1, 0x04);
    row("GPIO high", fields::GPIOPol, 0x04, 1, 0x0C);
    // On the XFC5243, indexes 0, 1 and 2 use bits 6, 5 and 7, so the bits do not follow the order
    // of the indexes.
    row("XFC5243 local THERM bi-directional", thermDirectionField(0, true), 0x05, 1, 0x45);
    row("XFC5243 remote 2 THERM bi-directional", thermDirectionField(2, true), 0x05, 1, 0x85);
    // Starting from 0xFF shows that entry 0 clears bit 5 and leaves the other seven alone.
    row("XFC5243 remote 1 input only", thermDirectionField(1, true), 0xFF, 0, 0xDF);
    // With false as the second argument the direction is bit 3: 0xC2 with 0x08 is 0xCA.
    row("remote 1 THERM bi-directional", thermDirectionField(1, false), 0xC2, 1, 0xCA);
    row("remote 1 THERM input only", thermDirectionField(1, false), 0xCA, 0, 0xC2);
    row("THERM output local", thermOutputField(1), 0x04, 1, 0x44);
    row("THERM output local off", thermOutputField(1), 0x44, 0, 0x04);
    row("THERM timer", fields::THERMTimer, 0x01, 1, 0x03);
}

void TstBoardRules::fieldWrites() {
    QFETCH(int, reg);
    QFETCH(int, owned);
    QFETCH(int, shift);
    QFETCH(int, read);
    QFETCH(int, k);
    QFETCH(int, written);
    const RegisterField f{static_cast<uint8_t>(reg), static_cast<uint8_t>(owned), shift};
    QCOMPARE(int(f.with(static_cast<uint8_t>(read), k)), written);
    // Reading back the written byte must return the entry, which ties with() and value() to the
    // same bits.
    QCOMPARE(f.value(f.with(static_cast<uint8_t>(read), k)), k);
}

void TstBoardRules::fieldValues_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("value");
    QTest::newRow("0x78 = 0x03: SMBusALERT") << "pwm2" << 0x03 << 1;
    QTest::newRow("0x78 = 0x03: THERM enabled") << "therm5v" << 0x03 << 1;
    // 0xFE ends in binary 10, so the two-bit field gives 2 once the upper bits are masked off.
    QTest::newRow("0x7D = 0xFE: SMBusALERT") << "tach" << 0xFE << 2;
    // 0x40 is index 0 for this direction field but index 1 for the THERM output field in the out1
    // row, so an index does not carry over between fields.
    QTest::newRow("0x7C = 0x40: XFC5243 local bi-directional") << "dir0-5243" << 0x40 << 1;
    QTest::newRow("0x7C = 0x40: XFC5243 remote 1 input only") << "dir1-5243" << 0x40 << 0;
    QTest::newRow("0x7C = 0x40: XFC5243 remote 2 input only") << "dir2-5243" << 0x40 << 0;
    QTest::newRow("0x60 = 0x08: local bi-directional") << "dir0" << 0x08 << 1;
    QTest::newRow("0x7C = 0x40: THERM output L only") << "out1" << 0x40 << 1;
    QTest::newRow("0x7C = 0x40: THERM output R1 off") << "out0" << 0x40 << 0;
}

void TstBoardRules::fieldValues() {
    QFETCH(QString, what);
    QFETCH(int, read);
    QFETCH(int, value);
    // The keys must match the texts in the table: QHash::value gives a default-made field for a
    // key it lacks.
    const QHash<QString, RegisterField> f{{"pwm2", fields::ConfigPWM2},
                                          {"therm5v", fields::THERM5V},
                                          {"tach", fields::TACHConfig},
                                          {"dir0-5243", thermDirectionField(0, true)},
                                          {"dir1-5243", thermDirectionField(1, true)},
                                          {"dir2-5243", thermDirectionField(2, true)},
                                          {"dir0", thermDirectionField(0, false)},
                                          {"out0", thermOutputField(0)},
                                          {"out1", thermOutputField(1)}};
    QCOMPARE(f.value(what).value(static_cast<uint8_t>(read)), value);
}

// The entry of pin 9 decides first: THERM (1) and GPIO (3) bring up lists and Line9 items, while
// the other entries show nothing whatever therm5v and gpioDir hold.
void TstBoardRules::pin9Rule_data() {
    QTest::addColumn<BoardWindowKind>("window");
    QTest::addColumn<int>("tach");
    QTest::addColumn<int>("therm5v");
    QTest::addColumn<int>("gpioDir");
    QTest::addColumn<QString>(
        "shown"); // lists: t THERM_5V, d GPIO direction, p GPIO polarity, f THERM direction
    QTest::addColumn<QString>("line9");
    const auto first = BoardWindowKind::First;
    const auto second = BoardWindowKind::Second;
    QTest::newRow("first, THERM disabled") << first << 1 << 0 << 1 << "t"
                                           << "1,2,5";
    QTest::newRow("first, THERM enabled") << first << 1 << 1 << 0 << "tf"
                                          << "1,2,5";
    QTest::newRow("first, GPIO input") << first << 3 << 1 << 0 << "d"
                                       << "1,2,5";
    // The polarity list and items 3 and 4 come with direction 1; the row before, with direction 0,
    // lacks them.
    QTest::newRow("first, GPIO output") << first << 3 << 1 << 1 << "dp"
                                        << "1,2,3,4,5";
    QTest::newRow("first, TACH 4 with GPIO output set") << first << 0 << 1 << 1 << ""
                                                        << "";
    QTest::newRow("first, SMBusALERT") << first << 2 << 1 << 1 << ""
                                       << "";
    QTest::newRow("first, no entry") << first << -1 << 1 << 1 << ""
                                     << "";
    // For THERM the second window shows no lists, and items 2 and 5 without item 1.
    QTest::newRow("second, THERM") << second << 1 << 1 << 1 << ""
                                   << "2,5";
    QTest::newRow("second, GPIO output") << second << 3 << -1 << 1 << "dp"
                                         << "1,2,3,4,5";
    QTest::newRow("second, GPIO input") << second << 3 << -1 << 0 << "d"
                                        << "1,2,5";
    QTest::newRow("second, TACH 4") << second << 0 << -1 << 1 << ""
                                    << "";
}

void TstBoardRules::pin9Rule() {
    QFETCH(BoardWindowKind, window);
    QFETCH(int, tach);
    QFETCH(int, therm5v);
    QFETCH(int, gpioDir);
    QFETCH(QString, shown);
    QFETCH(QString, line9);
    const Pin9Display d = pin9Display(window, tach, therm5v, gpioDir);
    // Letters are added in the fixed order t, d, p, f, so the table must write "tf" and not "ft".
    QString lists;
    if (d.therm5v)
        lists += 't';
    if (d.gpioDir)
        lists += 'd';
    if (d.gpioPol)
        lists += 'p';
    if (d.thermDirection)
        lists += 'f';
    QCOMPARE(lists, shown);
    QCOMPARE(d.line9, lines(line9));
}

// TACH 4 puts item 8 on and item 7 off, and THERM does the reverse.
void TstBoardRules::tachSwitchesOfSecondWindow_data() {
    QTest::addColumn<int>("tach");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("item8");
    QTest::addColumn<bool>("item7");
    QTest::newRow("TACH 4") << 0 << true << true << false;
    QTest::newRow("THERM") << 1 << true << false << true;
    QTest::newRow("SMBusALERT") << 2 << false << false << false;
    QTest::newRow("GPIO") << 3 << false << false << false;
}

void TstBoardRules::tachSwitchesOfSecondWindow() {
    QFETCH(int, tach);
    QFETCH(bool, set);
    QFETCH(bool, item8);
    QFETCH(bool, item7);
    const TachSwitches s = tachSwitches(tach);
    QCOMPARE(s.set, set);
    // When set is false the rule gives no positions, so the two items are left uncompared.
    if (set) {
        QCOMPARE(s.item8, item8);
        QCOMPARE(s.item7, item7);
    }
}

QTEST_MAIN(TstBoardRules)
#include "tst_boardrules.moc"
