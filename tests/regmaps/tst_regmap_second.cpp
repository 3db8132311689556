/*
 * Checks the register maps of four models through their lookups: name, address, description, bit
 * texts, read-only flag and default value. Most tests are data driven: a function ending in _data
 * fills rows, Qt Test runs the function of the same name once per row, and the row's model string
 * picks the map through mapFor and, in counts, the raw table through tableFor. The checks lean on
 * each other: counts fixes how many registers, flags and own bit texts exist, while others pin
 * single entries, so adding or removing a register means changing several of them. The maps are
 * shared objects handed out by reference, and the tests only call lookups on them.
 */
#include "regmaps/registermap.h"

#include <QtTest>

// Register maps of the XFC5232/XFC5244, XFC5246 and XFC5245: table contents as the program sees them.
class TestRegmapSecond : public QObject {
    Q_OBJECT

private:
    // Turns the model string of a data row into the map under test. It returns a reference because
    // each accessor hands out one lasting object, which mapsAreCreatedOnce checks.
    static RegisterMap& mapFor(const QString& model) {
        if (model == "5232")
            return RegisterMap5232();
        if (model == "5244")
            return RegisterMap5244();
        if (model == "5245")
            return RegisterMap5245();
        // This is also where any unmatched string ends up. A misspelt model in a data row
        // therefore runs against the 5246 map and shows up only where the expected values differ.
        return RegisterMap5246();
    }
    // Gives the raw rows to hold against the map in counts. 5232 and 5244 share one table, so both
    // reach the last line; an unknown model ends there too, unlike in mapFor, where it gets the
    // 5246. The span does not own the rows, so the table must outlive its use.
    static std::span<const RegisterRow> tableFor(const QString& model) {
        if (model == "5245")
            return table5245();
        if (model == "5246")
            return table5246();
        return table5232();
    }
    // Text expected for a bit without a text of its own, numbered within the register: bit 3 gives
    // "Bit 3".
    static QString defaultBit(int bit) { return QString("Bit %1").arg(bit); }

private slots:
    // Qt Test finds its tests by looking at the private slots, so a test must be declared here to
    // run, and the static helpers above stay out of the run. The _data partner is matched by name
    // alone: rename one without the other and QFETCH finds no data.
    void counts_data();
    void counts();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void descriptions_data();
    void descriptions();
    void bitOrder_data();
    void bitOrder();
    void wholeBitRows_data();
    void wholeBitRows();
    void defaultBitTexts_data();
    void defaultBitTexts();
    void namesByAddress_data();
    void namesByAddress();
    void addressesByName_data();
    void addressesByName();
    void readOnlyFlags_data();
    void readOnlyFlags();
    void defaults5232Values_data();
    void defaults5232Values();
    void defaults5232CoverWritableRegisters();
    void secondFamilyDefaultsAreZero_data();
    void secondFamilyDefaultsAreZero();
    void map5244IsSecondXfc5232();
    void mapsAreCreatedOnce();
};

// The expected numbers depend on each other. The register count is 128 minus the length of the
// absent list, and ownBits equals the number of rows bitOrder_data holds for the model: 40 for the
// 5232, 40 for the 5246 and 39 for the 5245, which has no register 0x43.
void TestRegmapSecond::counts_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("registers");
    QTest::addColumn<int>("readOnly");
    QTest::addColumn<int>("ownBits");
    QTest::addColumn<int>("nonZeroDefaults");
    QTest::addColumn<QList<int>>("absent"); // addresses 0x00..0x7F without a register

    // Both ends are included, so range(0x3B, 0x3C) gives two addresses.
    auto range = [](int from, int to) {
        QList<int> r;
        for (int a = from; a <= to; ++a)
            r << a;
        return r;
    };
    // The parentheses around the list matter: without them the last two << would add 0x3B and 0x3C
    // to the test row as further columns instead of appending them to the list. 32 addresses below
    // 0x20 and these two make 34, and 128 - 34 = 94.
    QTest::newRow("5232") << QString("5232") << 94 << 25 << 40 << 44 << (range(0x00, 0x1F) << 0x3B << 0x3C);
    QTest::newRow("5244") << QString("5244") << 94 << 25 << 40 << 44 << (range(0x00, 0x1F) << 0x3B << 0x3C);
    // The + binds tighter than <<, so the three ranges are joined first and the two single
    // addresses are appended to the result. That makes 16 + 14 + 5 + 2 = 37 gaps, and 128 - 37 =
    // 91 registers.
    QTest::newRow("5246") << QString("5246") << 91 << 22 << 40 << 0
                          << (range(0x00, 0x0F) + range(0x12, 0x1F) + range(0x33, 0x37) << 0x3B << 0x3C);
    // The gaps add up to 16 + 15 + 2 + 5 + 2 + 3 + 4 = 47, which leaves 81 registers. Compared
    // with the 5246, ten more addresses are missing: 0x20, 0x23, 0x24, 0x43 to 0x45 and 0x4A to
    // 0x4D.
    QTest::newRow("5245") << QString("5245") << 81 << 19 << 39 << 0
                          << (range(0x00, 0x0F) + range(0x12, 0x20) + range(0x23, 0x24) + range(0x33, 0x37) +
                              range(0x3B, 0x3C) + range(0x43, 0x45) + range(0x4A, 0x4D));
}

// Takes the totals in two ways, from the map by asking for every address and from the table by its
// rows, so that the two cannot drift apart unnoticed.
void TestRegmapSecond::counts() {
    QFETCH(QString, model);
    QFETCH(int, registers);
    QFETCH(int, readOnly);
    QFETCH(int, ownBits);
    QFETCH(int, nonZeroDefaults);
    QFETCH(QList<int>, absent);

    RegisterMap& map = mapFor(model);
    QCOMPARE(map.registerCount(), registers);
    QCOMPARE(int(tableFor(model).size()), registers);

    int named = 0, flagged = 0, nonZero = 0;
    // The counter is an int on purpose: a uint8_t would wrap from 255 to 0 and the loop would
    // never end. Going up to 0xFF also catches names, flags and defaults that turn up above the
    // last register at 0x7F.
    for (int a = 0; a <= 0xFF; ++a) {
        const bool hasName = !map.RegisterName(uint8_t(a)).isEmpty();
        const bool expected = a <= 0x7F && !absent.contains(a);
        // A wrong total alone would not tell which register is missing or extra, so each address
        // is checked here and named in the message, padded to two hex digits: 10 appears as 0x0a.
        QVERIFY2(hasName == expected, qPrintable(QString("address 0x%1").arg(a, 2, 16, QChar('0'))));
        named += hasName;
        // Counted for unnamed addresses as well, so a read-only flag on an address without a
        // register makes the total too high.
        flagged += map.ReadOnly(uint8_t(a));
        nonZero += map.DefaultRegisterValue(uint8_t(a)) != 0;
    }
    QCOMPARE(named, registers);
    // Checks the test data itself. An address entered twice in absent would pass the loop above,
    // since contains() does not mind duplicates, but it makes the list too long and fails here.
    QCOMPARE(128 - int(absent.size()), registers);
    QCOMPARE(flagged, readOnly);
    QCOMPARE(nonZero, nonZeroDefaults);

    int own = 0;
    // Each row adds 1 if it is marked as having bit texts of its own. The mark counts even when
    // the texts read like the default ones, as for 0x54.
    for (const RegisterRow& row : tableFor(model))
        own += row.ownBits;
    QCOMPARE(own, ownBits);
}

void TestRegmapSecond::namesRoundTrip_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("5232") << QString("5232");
    QTest::newRow("5244") << QString("5244");
    QTest::newRow("5246") << QString("5246");
    QTest::newRow("5245") << QString("5245");
}

// Looks up each name and expects to get back the address it came from. Two registers with exactly
// the same name would fail, because a lookup can return only one of the two addresses.
void TestRegmapSecond::namesRoundTrip() {
    QFETCH(QString, model);
    RegisterMap& map = mapFor(model);
    QSet<QString> folded;
    for (int a = 0; a <= 0x7F; ++a) {
        const QString name = map.RegisterName(uint8_t(a));
        // Addresses without a register are skipped: the empty name is not unique, and looking it
        // up gives 0, as addressesByName shows.
        if (name.isEmpty())
            continue;
        // RegisterAddress returns a float. Whole numbers up to 127 are exact in a float, and
        // QCOMPARE's small tolerance for floats is far too narrow to confuse neighbouring
        // addresses.
        QCOMPARE(map.RegisterAddress(name), float(a));
        // A stray blank at either end would be hard to see in a table but would break lookups,
        // which compare blanks too.
        QCOMPARE(name.trimmed(), name);
        // Only the prefix "TestReg" is refused, so the names "Test 1" and "Test 2" at 0x7E and
        // 0x7F pass.
        QVERIFY(!name.contains('!') && !name.contains('?') && !name.startsWith("TestReg"));
        folded.insert(name.toLower());
    }
    QCOMPARE(int(folded.size()), map.registerCount()); // unique also when case is ignored
}

void TestRegmapSecond::descriptions_data() {
    // Needs the same single model column and the same four rows, so it fills its own table by
    // calling the other data function. A model added there is covered here as well.
    namesRoundTrip_data();
}

// The only descriptions are those of 0x7E and 0x7F, which exist in each of the four maps.
// Elsewhere the text must be empty, also at addresses without a register; a null QString and ""
// count as equal here.
void TestRegmapSecond::descriptions() {
    QFETCH(QString, model);
    RegisterMap& map = mapFor(model);
    for (int a = 0; a <= 0xFF; ++a) {
        const QString expected = (a == 0x7E || a == 0x7F) ? "Do not write to this register." : "";
        QCOMPARE(map.RegisterDescription(uint8_t(a)), expected);
    }
}

// Every register with bit texts of its own, at bit 0 and bit 7: a row entered in reverse fails.
void TestRegmapSecond::bitOrder_data() {
    // A register that gets bit texts of its own needs a row here and a higher ownBits in
    // counts_data; the count alone does not show which register was forgotten. The 5244 has no
    // rows because map5244IsSecondXfc5232 compares its bit texts with those of the 5232.
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("bit0");
    QTest::addColumn<QString>("bit7");
    // High byte registers number their bits on from the low byte, so bit 0 of the register reads
    // "Bit 8" and bit 7 reads "Bit 15". The lookup still takes 0 to 7.
    QTest::newRow("5232 0x29") << QString("5232") << 0x29 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x2B") << QString("5232") << 0x2B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x2D") << QString("5232") << 0x2D << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x2F") << QString("5232") << 0x2F << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x36") << QString("5232") << 0x36 << QString("CYR2") << QString("R2T");
    QTest::newRow("5232 0x37") << QString("5232") << 0x37 << QString("CYR 1") << QString("CYR 2");
    QTest::newRow("5232 0x3F") << QString("5232") << 0x3F << QString("STP") << QString("VER");
    QTest::newRow("5232 0x40") << QString("5232") << 0x40 << QString("STRT") << QString("Vcc");
    QTest::newRow("5232 0x41") << QString("5232") << 0x41 << QString("2.5V") << QString("OOL");
    QTest::newRow("5232 0x42") << QString("5232") << 0x42 << QString("12V/VC") << QString("D 2");
    QTest::newRow("5232 0x43") << QString("5232") << 0x43 << QString("VID 0") << QString("VIDSEL");
    // These texts equal the default ones, yet the register has a bit row of its own. The values
    // alone cannot show that; the ownBits total in counts does.
    QTest::newRow("5232 0x54") << QString("5232") << 0x54 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5232 0x55") << QString("5232") << 0x55 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x56") << QString("5232") << 0x56 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5232 0x57") << QString("5232") << 0x57 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x58") << QString("5232") << 0x58 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5232 0x59") << QString("5232") << 0x59 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x5A") << QString("5232") << 0x5A << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5232 0x5B") << QString("5232") << 0x5B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5232 0x5C") << QString("5232") << 0x5C << QString("SPIN") << QString("BHVR");
    QTest::newRow("5232 0x5D") << QString("5232") << 0x5D << QString("SPIN") << QString("BHVR");
    QTest::newRow("5232 0x5E") << QString("5232") << 0x5E << QString("SPIN") << QString("BHVR");
    QTest::newRow("5232 0x5F") << QString("5232") << 0x5F << QString("FREQ") << QString("RANGE");
    QTest::newRow("5232 0x60") << QString("5232") << 0x60 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5232 0x61") << QString("5232") << 0x61 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5232 0x62") << QString("5232") << 0x62 << QString("ACOU") << QString("MIN 3");
    QTest::newRow("5232 0x63") << QString("5232") << 0x63 << QString("ACOU 3") << QString("EN 2");
    QTest::newRow("5232 0x6D") << QString("5232") << 0x6D << QString("HYS L") << QString("HYS R1");
    QTest::newRow("5232 0x6E") << QString("5232") << 0x6E << QString("RES") << QString("HYS R2");
    QTest::newRow("5232 0x6F") << QString("5232") << 0x6F << QString("XEN") << QString("RES");
    QTest::newRow("5232 0x73") << QString("5232") << 0x73 << QString("AIN 1") << QString("SHDN");
    QTest::newRow("5232 0x74") << QString("5232") << 0x74 << QString("2.5V") << QString("OOL");
    QTest::newRow("5232 0x75") << QString("5232") << 0x75 << QString("12V/VC") << QString("D2");
    QTest::newRow("5232 0x76") << QString("5232") << 0x76 << QString("2.5V") << QString("5V");
    QTest::newRow("5232 0x77") << QString("5232") << 0x77 << QString("12V") << QString("TDM 2");
    QTest::newRow("5232 0x78") << QString("5232") << 0x78 << QString("Alert Enable") << QString("DC 4");
    QTest::newRow("5232 0x79") << QString("5232") << 0x79 << QString("ASRT/TMR 0") << QString("TMR 7");
    QTest::newRow("5232 0x7B") << QString("5232") << 0x7B << QString("Fan 1") << QString("Fan 4");
    QTest::newRow("5232 0x7C") << QString("5232") << 0x7C << QString("2s C") << QString("Bit 7");
    QTest::newRow("5232 0x7D") << QString("5232") << 0x7D << QString("P14FUNC") << QString("BpAtt12V");
    QTest::newRow("5246 0x10") << QString("5246") << 0x10 << QString("Slow R1") << QString("ExtraSlow");
    QTest::newRow("5246 0x11") << QString("5246") << 0x11 << QString("DisTHERMHyst") << QString("RES");
    QTest::newRow("5246 0x29") << QString("5246") << 0x29 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x2B") << QString("5246") << 0x2B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x2D") << QString("5246") << 0x2D << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x2F") << QString("5246") << 0x2F << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x3F") << QString("5246") << 0x3F << QString("STP") << QString("VER");
    QTest::newRow("5246 0x40") << QString("5246") << 0x40 << QString("STRT") << QString("RES");
    QTest::newRow("5246 0x41") << QString("5246") << 0x41 << QString("2.5V/THERM") << QString("OOL");
    QTest::newRow("5246 0x42") << QString("5246") << 0x42 << QString("12V/VC") << QString("D 2");
    QTest::newRow("5246 0x43") << QString("5246") << 0x43 << QString("VID 0") << QString("VIDSEL");
    QTest::newRow("5246 0x54") << QString("5246") << 0x54 << QString("Bit 0") << QString("Bit 7");
    // Here the 5246 differs from the 5232, whose bit 7 at this address reads "Bit 15". Rows cannot
    // be copied from one model to the other without checking such entries.
    QTest::newRow("5246 0x55") << QString("5246") << 0x55 << QString("Bit 8") << QString("Bit15/SCADC");
    QTest::newRow("5246 0x56") << QString("5246") << 0x56 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5246 0x57") << QString("5246") << 0x57 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x58") << QString("5246") << 0x58 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5246 0x59") << QString("5246") << 0x59 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x5A") << QString("5246") << 0x5A << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5246 0x5B") << QString("5246") << 0x5B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5246 0x5C") << QString("5246") << 0x5C << QString("SPIN") << QString("BHVR");
    QTest::newRow("5246 0x5D") << QString("5246") << 0x5D << QString("SPIN") << QString("BHVR");
    QTest::newRow("5246 0x5E") << QString("5246") << 0x5E << QString("SPIN") << QString("BHVR");
    QTest::newRow("5246 0x5F") << QString("5246") << 0x5F << QString("FREQ") << QString("RANGE");
    QTest::newRow("5246 0x60") << QString("5246") << 0x60 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5246 0x61") << QString("5246") << 0x61 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5246 0x62") << QString("5246") << 0x62 << QString("SmoothTR1") << QString("MIN 3");
    QTest::newRow("5246 0x63") << QString("5246") << 0x63 << QString("SmoothTR2") << QString("EN2");
    QTest::newRow("5246 0x6D") << QString("5246") << 0x6D << QString("HYS L") << QString("HYS R1");
    QTest::newRow("5246 0x6E") << QString("5246") << 0x6E << QString("RES") << QString("HYS R2");
    QTest::newRow("5246 0x6F") << QString("5246") << 0x6F << QString("XEN") << QString("RES");
    // Both ends read "RES", so this row would pass even if the bits were entered in reverse. The
    // same holds for 0x73 and 0x76 of the 5245; wholeBitRows checks these three bit by bit.
    QTest::newRow("5246 0x73") << QString("5246") << 0x73 << QString("RES") << QString("RES");
    QTest::newRow("5246 0x74") << QString("5246") << 0x74 << QString("2.5V/THERM") << QString("OOL");
    QTest::newRow("5246 0x75") << QString("5246") << 0x75 << QString("12V/VC") << QString("D2");
    QTest::newRow("5246 0x76") << QString("5246") << 0x76 << QString("2.5V") << QString("5V");
    QTest::newRow("5246 0x77") << QString("5246") << 0x77 << QString("12V") << QString("TDM 2");
    QTest::newRow("5246 0x78") << QString("5246") << 0x78 << QString("Alert Enable") << QString("DC 4");
    QTest::newRow("5246 0x79") << QString("5246") << 0x79 << QString("ASRT/TMR 0") << QString("TMR 7");
    QTest::newRow("5246 0x7B") << QString("5246") << 0x7B << QString("Fan 1") << QString("Fan 4");
    QTest::newRow("5246 0x7C") << QString("5246") << 0x7C << QString("2s C") << QString("R2 THERM O/P only");
    QTest::newRow("5246 0x7D") << QString("5246") << 0x7D << QString("P14FUNC") << QString("BpAtt12V");
    QTest::newRow("5245 0x10") << QString("5245") << 0x10 << QString("Slow R1") << QString("ExtraSlow");
    QTest::newRow("5245 0x11") << QString("5245") << 0x11 << QString("DisTHERMHyst") << QString("RES");
    QTest::newRow("5245 0x29") << QString("5245") << 0x29 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x2B") << QString("5245") << 0x2B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x2D") << QString("5245") << 0x2D << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x2F") << QString("5245") << 0x2F << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x3F") << QString("5245") << 0x3F << QString("STP") << QString("VER");
    QTest::newRow("5245 0x40") << QString("5245") << 0x40 << QString("STRT") << QString("RES");
    QTest::newRow("5245 0x41") << QString("5245") << 0x41 << QString("THERM") << QString("OOL");
    QTest::newRow("5245 0x42") << QString("5245") << 0x42 << QString("Reserved") << QString("D 2");
    QTest::newRow("5245 0x54") << QString("5245") << 0x54 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5245 0x55") << QString("5245") << 0x55 << QString("Bit 8") << QString("Bit15/SCADC");
    QTest::newRow("5245 0x56") << QString("5245") << 0x56 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5245 0x57") << QString("5245") << 0x57 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x58") << QString("5245") << 0x58 << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5245 0x59") << QString("5245") << 0x59 << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x5A") << QString("5245") << 0x5A << QString("Bit 0") << QString("Bit 7");
    QTest::newRow("5245 0x5B") << QString("5245") << 0x5B << QString("Bit 8") << QString("Bit 15");
    QTest::newRow("5245 0x5C") << QString("5245") << 0x5C << QString("SPIN") << QString("BHVR");
    QTest::newRow("5245 0x5D") << QString("5245") << 0x5D << QString("SPIN") << QString("BHVR");
    QTest::newRow("5245 0x5E") << QString("5245") << 0x5E << QString("SPIN") << QString("BHVR");
    QTest::newRow("5245 0x5F") << QString("5245") << 0x5F << QString("FREQ") << QString("RANGE");
    QTest::newRow("5245 0x60") << QString("5245") << 0x60 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5245 0x61") << QString("5245") << 0x61 << QString("FREQ") << QString("RANGE");
    QTest::newRow("5245 0x62") << QString("5245") << 0x62 << QString("SmoothTR1") << QString("MIN 3");
    QTest::newRow("5245 0x63") << QString("5245") << 0x63 << QString("SmoothTR2") << QString("EN2");
    QTest::newRow("5245 0x6D") << QString("5245") << 0x6D << QString("HYS L") << QString("HYS R1");
    QTest::newRow("5245 0x6E") << QString("5245") << 0x6E << QString("RES") << QString("HYS R2");
    QTest::newRow("5245 0x6F") << QString("5245") << 0x6F << QString("XEN") << QString("RES");
    QTest::newRow("5245 0x73") << QString("5245") << 0x73 << QString("RES") << QString("RES");
    QTest::newRow("5245 0x74") << QString("5245") << 0x74 << QString("THERM") << QString("OOL");
    QTest::newRow("5245 0x75") << QString("5245") << 0x75 << QString("Reserved") << QString("D2");
    QTest::newRow("5245 0x76") << QString("5245") << 0x76 << QString("Reserved") << QString("Reserved");
    QTest::newRow("5245 0x77") << QString("5245") << 0x77 << QString("Reserved") << QString("TDM 2");
    QTest::newRow("5245 0x78") << QString("5245") << 0x78 << QString("Alert Enable") << QString("DC 4");
    QTest::newRow("5245 0x79") << QString("5245") << 0x79 << QString("ASRT/TMR 0") << QString("TMR 7");
    QTest::newRow("5245 0x7B") << QString("5245") << 0x7B << QString("Fan 1") << QString("Fan 4");
    QTest::newRow("5245 0x7C") << QString("5245") << 0x7C << QString("2s C") << QString("R2 THERM O/P only");
    QTest::newRow("5245 0x7D") << QString("5245") << 0x7D << QString("P9FUNC") << QString("Reserved");
}

void TestRegmapSecond::bitOrder() {
    // The names and types given to QFETCH must match the columns added in the _data function,
    // because the values are looked up by column name at run time.
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(QString, bit0);
    QFETCH(QString, bit7);
    RegisterMap& map = mapFor(model);
    QCOMPARE(map.BitDescription(uint8_t(address), 0), bit0);
    QCOMPARE(map.BitDescription(uint8_t(address), 7), bit7);
    // Bit 8 is one past the end of a register. It must give an empty text, neither a default "Bit
    // 8" nor the first text of a neighbouring row.
    QCOMPARE(map.BitDescription(uint8_t(address), 8), QString());
}

// Rows whose bit 0 and bit 7 read alike, and a few others, checked bit by bit.
void TestRegmapSecond::wholeBitRows_data() {
    // Each list must hold exactly eight texts, since wholeBitRows reads positions 0 to 7 without
    // checking the length.
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<QStringList>("bits"); // bit 0 first

    // The ends of this row differ, but bits 4 to 7 name four different inputs. Swapping
    // "BpAtt2.5V" and "BpAttVccp" would go unseen in bitOrder, which looks at bits 0 and 7 only.
    QTest::newRow("5232 0x7D") << QString("5232") << 0x7D
                               << QStringList{"P14FUNC",   "P14FUNC",   "AINL",    "AINL",
                                              "BpAtt2.5V", "BpAttVccp", "BpAtt5V", "BpAtt12V"};
    // Three fields share this register: bits 0 to 2, bits 3 to 5 and bits 6 to 7. Checking every
    // bit fixes where one field ends and the next begins.
    QTest::newRow("5232 0x37") << QString("5232") << 0x37 << QStringList{"CYR 1", "CYR 1", "CYR 1", "CYL",
                                                                         "CYL",   "CYL",   "CYR 2", "CYR 2"};
    // Bits 4 to 7 of this row read like default texts although the row is the register's own; only
    // the lower four bits differ from what defaultBit gives.
    QTest::newRow("5232 0x7C") << QString("5232") << 0x7C << QStringList{"2s C",  "LF/HF", "GPIOD", "GPIOP",
                                                                         "Bit 4", "Bit 5", "Bit 6", "Bit 7"};
    QTest::newRow("5246 0x73") << QString("5246") << 0x73
                               << QStringList{"RES", "RES", "RES", "RES", "AVG", "ATTN", "CONV", "RES"};
    QTest::newRow("5246 0x63") << QString("5246") << 0x63
                               << QStringList{"SmoothTR2", "SmoothTR2", "SmoothTR2", "EN3",
                                              "SmoothTL",  "SmoothTL",  "SmoothTL",  "EN2"};
    // The suffix starts at bit 5 of the register, which is bit 13 of the 16-bit numbering (5 + 8).
    // Those three texts are also written without a blank after "Bit".
    QTest::newRow("5246 0x55") << QString("5246") << 0x55
                               << QStringList{"Bit 8",  "Bit 9",       "Bit 10",      "Bit 11",
                                              "Bit 12", "Bit13/SCADC", "Bit14/SCADC", "Bit15/SCADC"};
    QTest::newRow("5245 0x73") << QString("5245") << 0x73
                               << QStringList{"RES", "RES", "RES", "RES", "AVG", "ATTN", "CONV", "RES"};
    // Reversing this row would change only bits 2 to 5, where "Vccp" and "Vcc" trade places,
    // because the outer two bits on each side are all "Reserved".
    QTest::newRow("5245 0x76") << QString("5245") << 0x76
                               << QStringList{"Reserved", "Reserved", "Vccp",     "Vccp",
                                              "Vcc",      "Vcc",      "Reserved", "Reserved"};
    QTest::newRow("5245 0x7D") << QString("5245") << 0x7D
                               << QStringList{"P9FUNC",   "P9FUNC",    "THERM Disable", "FMax on THERM",
                                              "Reserved", "BpAttVccp", "Reserved",      "Reserved"};
}

void TestRegmapSecond::wholeBitRows() {
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(QStringList, bits);
    RegisterMap& map = mapFor(model);
    for (int b = 0; b < 8; ++b)
        QCOMPARE(map.BitDescription(uint8_t(address), uint8_t(b)), bits.at(b));
}

void TestRegmapSecond::defaultBitTexts_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::newRow("5232 0x20") << QString("5232") << 0x20;
    QTest::newRow("5232 0x7F") << QString("5232") << 0x7F;
    // Rows marked "own" have bit texts entered in the table that happen to equal the default ones;
    // the other rows have none and rely on the map to make them up. Both kinds must look the same
    // to a caller.
    QTest::newRow("5232 0x54 own, reads as default") << QString("5232") << 0x54;
    QTest::newRow("5246 0x20") << QString("5246") << 0x20;
    QTest::newRow("5246 0x7E") << QString("5246") << 0x7E;
    QTest::newRow("5246 0x5A own, reads as default") << QString("5246") << 0x5A;
    QTest::newRow("5245 0x21") << QString("5245") << 0x21;
    QTest::newRow("5245 0x7F") << QString("5245") << 0x7F;
    QTest::newRow("5245 0x56 own, reads as default") << QString("5245") << 0x56;
}

// The made-up texts are for existing registers only. At an address without a register the bit text
// is empty, which namesByAddress checks.
void TestRegmapSecond::defaultBitTexts() {
    QFETCH(QString, model);
    QFETCH(int, address);
    RegisterMap& map = mapFor(model);
    for (int b = 0; b < 8; ++b)
        QCOMPARE(map.BitDescription(uint8_t(address), uint8_t(b)), defaultBit(b));
}

void TestRegmapSecond::namesByAddress_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name");

    QTest::newRow("5232 first") << QString("5232") << 0x20 << QString("2.5V value");
    QTest::newRow("5232 0x2F") << QString("5232") << 0x2F << QString("Tach 4 High byte");
    QTest::newRow("5232 0x33") << QString("5232") << 0x33 << QString("Remote temp 1 operating point");
    QTest::newRow("5232 0x43") << QString("5232") << 0x43 << QString("VID Config");
    QTest::newRow("5232 0x5F") << QString("5232") << 0x5F << QString("Remote 1 Trange/PWM 1 Freq");
    QTest::newRow("5232 0x6D") << QString("5232") << 0x6D << QString("Remote 1/Local Hysteresis");
    QTest::newRow("5232 last") << QString("5232") << 0x7F << QString("Test 2");
    // These four rows cover both kinds of missing register: 0x3B and 0x3C lie in a gap inside the
    // table, while 0x1F and 0x80 lie directly before the first and behind the last register.
    QTest::newRow("5232 0x3B none") << QString("5232") << 0x3B << QString();
    QTest::newRow("5232 0x3C none") << QString("5232") << 0x3C << QString();
    QTest::newRow("5232 0x1F none") << QString("5232") << 0x1F << QString();
    QTest::newRow("5232 0x80 none") << QString("5232") << 0x80 << QString();
    QTest::newRow("5246 first") << QString("5246") << 0x10 << QString("Configuration 6");
    QTest::newRow("5246 0x11") << QString("5246") << 0x11 << QString("Configuration 7");
    QTest::newRow("5246 0x20") << QString("5246") << 0x20 << QString("2.5V value");
    QTest::newRow("5246 0x4F") << QString("5246") << 0x4F << QString("Remote Temp 1 High Limit");
    QTest::newRow("5246 0x7B") << QString("5246") << 0x7B << QString("Fan Pulses Per Revolution");
    QTest::newRow("5246 last") << QString("5246") << 0x7F << QString("Test 2");
    QTest::newRow("5246 0x36 none") << QString("5246") << 0x36 << QString();
    QTest::newRow("5246 0x1F none") << QString("5246") << 0x1F << QString();
    QTest::newRow("5245 first") << QString("5245") << 0x10 << QString("Configuration 6");
    QTest::newRow("5245 0x21") << QString("5245") << 0x21 << QString("Vccp value");
    QTest::newRow("5245 0x46") << QString("5245") << 0x46 << QString("Vccp Low Limit");
    QTest::newRow("5245 0x7E") << QString("5245") << 0x7E << QString("Test 1");
    // The 5246 has registers at 0x20 and 0x43 but the 5245 does not, so these rows fail if the
    // 5245 is given the larger table.
    QTest::newRow("5245 0x20 none") << QString("5245") << 0x20 << QString();
    QTest::newRow("5245 0x43 none") << QString("5245") << 0x43 << QString();
    QTest::newRow("5245 0x4D none") << QString("5245") << 0x4D << QString();
    QTest::newRow("5245 0xFF none") << QString("5245") << 0xFF << QString();
}

void TestRegmapSecond::namesByAddress() {
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(QString, name);
    RegisterMap& map = mapFor(model);
    QCOMPARE(map.RegisterName(uint8_t(address)), name);
    // An expected empty name means there is no register, and then the other lookups have to give
    // their neutral answers too: not read-only, no description and no bit texts.
    if (name.isEmpty()) {
        QCOMPARE(map.ReadOnly(uint8_t(address)), false);
        QCOMPARE(map.RegisterDescription(uint8_t(address)), QString());
        // Runs to 8 so that the position past the last bit is covered as well. A default text such
        // as "Bit 0" here would make a missing register look like a real one.
        for (int b = 0; b <= 8; ++b)
            QCOMPARE(map.BitDescription(uint8_t(address), uint8_t(b)), QString());
    }
}

void TestRegmapSecond::addressesByName_data() {
    // 255 is the answer for a name that is not found. It cannot be mistaken for a hit, because no
    // map has a register at 0xFF.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("address");

    QTest::newRow("5232 exact") << QString("5232") << QString("Tach 4 High byte") << 47.0f;
    // The lookup is case sensitive. The tables spell "Tach 4" at 0x2F but "TACH 3" at 0x2D, so
    // "TACH 4 High byte" is not found while "TACH 3 High byte" gives 45. Making the spelling
    // uniform would break these rows.
    QTest::newRow("5232 capitals") << QString("5232") << QString("TACH 4 High byte") << 255.0f;
    QTest::newRow("5232 0x2D") << QString("5232") << QString("TACH 3 High byte") << 45.0f;
    QTest::newRow("5232 0x4E") << QString("5232") << QString("Remote 1 Temp Low Limit") << 78.0f;
    QTest::newRow("5232 0x4F") << QString("5232") << QString("Remote Temp 1 High Limit") << 79.0f;
    // The word order differs between neighbours: 0x4E is "Remote 1 Temp Low Limit" and 0x4F is
    // "Remote Temp 1 High Limit". A name built after the pattern of the first is not found for the
    // second.
    QTest::newRow("5232 word order") << QString("5232") << QString("Remote 1 Temp High Limit") << 255.0f;
    QTest::newRow("5232 lower case") << QString("5232") << QString("configuration 1") << 255.0f;
    QTest::newRow("5232 leading blank") << QString("5232") << QString(" Configuration 1") << 255.0f;
    QTest::newRow("5232 0x7D") << QString("5232") << QString("Configuration 4") << 125.0f;
    // A name from another model must not be found either. "Configuration 6" is register 0x10 of
    // the 5246 and 5245, an address the 5232 does not have.
    QTest::newRow("5232 no 5246 register") << QString("5232") << QString("Configuration 6") << 255.0f;
    QTest::newRow("5246 first") << QString("5246") << QString("Configuration 6") << 16.0f;
    QTest::newRow("5246 exact") << QString("5246") << QString("Tach 4 High byte") << 47.0f;
    QTest::newRow("5246 capitals") << QString("5246") << QString("TACH 4 High byte") << 255.0f;
    QTest::newRow("5246 0x4F") << QString("5246") << QString("Remote Temp 1 High Limit") << 79.0f;
    QTest::newRow("5246 0x43") << QString("5246") << QString("VID Config") << 67.0f;
    QTest::newRow("5246 no 5232 register")
        << QString("5246") << QString("Local temp operating point") << 255.0f;
    QTest::newRow("5245 first") << QString("5245") << QString("Configuration 6") << 16.0f;
    QTest::newRow("5245 0x2D") << QString("5245") << QString("TACH 3 High byte") << 45.0f;
    QTest::newRow("5245 capitals") << QString("5245") << QString("TACH 4 High byte") << 255.0f;
    QTest::newRow("5245 no 2.5V") << QString("5245") << QString("2.5V value") << 255.0f;
    QTest::newRow("5245 no VID") << QString("5245") << QString("VID Config") << 255.0f;
    QTest::newRow("5245 0x7F") << QString("5245") << QString("Test 2") << 127.0f;
    // The empty name matches the first empty slot behind the table.
    QTest::newRow("5232 empty name") << QString("5232") << QString() << 0.0f;
    QTest::newRow("5246 empty name") << QString("5246") << QString() << 0.0f;
    QTest::newRow("5245 empty name") << QString("5245") << QString() << 0.0f;
}

void TestRegmapSecond::addressesByName() {
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(float, address);
    QCOMPARE(mapFor(model).RegisterAddress(name), address);
}

void TestRegmapSecond::readOnlyFlags_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("readOnly");

    // The rows sit on both sides of a change where possible: 0x2F is read-only and 0x30 is not,
    // 0x3F is and 0x40 is not. A flag moved by one address is caught here, while the total in
    // counts would stay the same.
    QTest::newRow("5232 0x20") << QString("5232") << 0x20 << true;
    QTest::newRow("5232 0x2F") << QString("5232") << 0x2F << true;
    QTest::newRow("5232 0x30") << QString("5232") << 0x30 << false;
    QTest::newRow("5232 0x3F") << QString("5232") << 0x3F << true;
    QTest::newRow("5232 0x40") << QString("5232") << 0x40 << false;
    QTest::newRow("5232 0x43 VID Config") << QString("5232") << 0x43 << true;
    QTest::newRow("5232 0x44") << QString("5232") << 0x44 << false;
    QTest::newRow("5232 0x45") << QString("5232") << 0x45 << false;
    QTest::newRow("5232 0x76") << QString("5232") << 0x76 << true;
    QTest::newRow("5232 0x77") << QString("5232") << 0x77 << true;
    QTest::newRow("5232 0x78") << QString("5232") << 0x78 << false;
    QTest::newRow("5232 0x79") << QString("5232") << 0x79 << true;
    QTest::newRow("5232 0x7A") << QString("5232") << 0x7A << false;
    QTest::newRow("5232 0x7F") << QString("5232") << 0x7F << false;
    QTest::newRow("5246 0x10") << QString("5246") << 0x10 << false;
    QTest::newRow("5246 0x20") << QString("5246") << 0x20 << true;
    QTest::newRow("5246 0x30") << QString("5246") << 0x30 << false;
    QTest::newRow("5246 0x41") << QString("5246") << 0x41 << true;
    QTest::newRow("5246 0x42") << QString("5246") << 0x42 << true;
    // The same address can differ between models: 0x43, 0x76 and 0x77 are read-only on the 5232
    // but writable on the 5246.
    QTest::newRow("5246 0x43 VID Config") << QString("5246") << 0x43 << false;
    QTest::newRow("5246 0x76") << QString("5246") << 0x76 << false;
    QTest::newRow("5246 0x77") << QString("5246") << 0x77 << false;
    QTest::newRow("5246 0x79") << QString("5246") << 0x79 << true;
    QTest::newRow("5246 0x7E") << QString("5246") << 0x7E << false;
    QTest::newRow("5245 0x21") << QString("5245") << 0x21 << true;
    QTest::newRow("5245 0x32") << QString("5245") << 0x32 << false;
    QTest::newRow("5245 0x3D") << QString("5245") << 0x3D << true;
    QTest::newRow("5245 0x42") << QString("5245") << 0x42 << true;
    QTest::newRow("5245 0x76") << QString("5245") << 0x76 << false;
    QTest::newRow("5245 0x79") << QString("5245") << 0x79 << true;
    QTest::newRow("5245 0x7F") << QString("5245") << 0x7F << false;
}

void TestRegmapSecond::readOnlyFlags() {
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(bool, readOnly);
    QCOMPARE(mapFor(model).ReadOnly(uint8_t(address)), readOnly);
}

// There is no model column because each row is checked against both the 5232 and the 5244.
void TestRegmapSecond::defaults5232Values_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");

    // A default of 0x00 cannot be told from a missing entry by its value. Whether a writable
    // register such as 0x30 is really listed is checked in defaults5232CoverWritableRegisters.
    QTest::newRow("0x30") << 0x30 << 0x00;
    QTest::newRow("0x33") << 0x33 << 0xA4;
    QTest::newRow("0x38") << 0x38 << 0xFF;
    QTest::newRow("0x40") << 0x40 << 0x05;
    QTest::newRow("0x44") << 0x44 << 0x00;
    QTest::newRow("0x45") << 0x45 << 0xFF;
    QTest::newRow("0x4C") << 0x4C << 0x00;
    QTest::newRow("0x4D") << 0x4D << 0xFF;
    QTest::newRow("0x4E") << 0x4E << 0x01;
    QTest::newRow("0x50") << 0x50 << 0x01;
    QTest::newRow("0x52") << 0x52 << 0x01;
    QTest::newRow("0x53") << 0x53 << 0xFF;
    QTest::newRow("0x5B") << 0x5B << 0xFF;
    QTest::newRow("0x5C") << 0x5C << 0x82;
    QTest::newRow("0x5E") << 0x5E << 0x82;
    QTest::newRow("0x5F") << 0x5F << 0xC4;
    QTest::newRow("0x61") << 0x61 << 0xC4;
    QTest::newRow("0x64") << 0x64 << 0x80;
    QTest::newRow("0x67") << 0x67 << 0x9A;
    QTest::newRow("0x6C") << 0x6C << 0xA4;
    QTest::newRow("0x6D") << 0x6D << 0x44;
    QTest::newRow("0x6E") << 0x6E << 0x40;
    QTest::newRow("0x7B") << 0x7B << 0x55;
    QTest::newRow("0x7F") << 0x7F << 0x00;
    // Read-only registers and addresses without a register have no entry in the defaults list, and
    // asking for them must give 0.
    QTest::newRow("read-only 0x3D") << 0x3D << 0x00;
    QTest::newRow("read-only 0x43") << 0x43 << 0x00;
    QTest::newRow("read-only 0x76") << 0x76 << 0x00;
    QTest::newRow("read-only 0x79") << 0x79 << 0x00;
    QTest::newRow("none 0x00") << 0x00 << 0x00;
    QTest::newRow("none 0x3B") << 0x3B << 0x00;
    QTest::newRow("none 0x80") << 0x80 << 0x00;
    QTest::newRow("none 0xFF") << 0xFF << 0x00;
}

void TestRegmapSecond::defaults5232Values() {
    QFETCH(int, address);
    QFETCH(int, value);
    // The cast to int puts both sides of the comparison in the same type and makes a failure print
    // a number.
    QCOMPARE(int(RegisterMap5232().DefaultRegisterValue(uint8_t(address))), value);
    QCOMPARE(int(RegisterMap5244().DefaultRegisterValue(uint8_t(address))), value);
}

// Proves that the defaults list and the writable registers are the same set. The expected size
// follows from counts: 94 registers less 25 read-only ones leaves 69.
void TestRegmapSecond::defaults5232CoverWritableRegisters() {
    QCOMPARE(int(defaults5232().size()), 69);
    QSet<int> listed;
    for (const DefaultValue& d : defaults5232()) {
        // The set comparison below cannot see duplicates, since a QSet keeps one copy, so a
        // repeated address has to be caught before it is inserted.
        QVERIFY2(!listed.contains(d.address), "address listed twice");
        listed.insert(d.address);
    }
    XFC5232& map = RegisterMap5232();
    for (int a = 0; a <= 0xFF; ++a) {
        // Missing registers also report false for ReadOnly, so the name has to be checked too;
        // otherwise every gap would count as writable.
        const bool writable = !map.RegisterName(uint8_t(a)).isEmpty() && !map.ReadOnly(uint8_t(a));
        // Comparing with == works in both directions: a writable register without a default fails,
        // and so does a default for an address that is read-only or has no register.
        QVERIFY2(listed.contains(a) == writable, qPrintable(QString("address 0x%1").arg(a, 2, 16)));
    }
}

void TestRegmapSecond::secondFamilyDefaultsAreZero_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("5246") << QString("5246");
    QTest::newRow("5245") << QString("5245");
}

// Neither of these two models has a nonzero default anywhere, matching the 0 in their counts_data
// rows. If one is given real defaults, both tests must change.
void TestRegmapSecond::secondFamilyDefaultsAreZero() {
    QFETCH(QString, model);
    RegisterMap& map = mapFor(model);
    for (int a = 0; a <= 0xFF; ++a)
        QCOMPARE(int(map.DefaultRegisterValue(uint8_t(a))), 0);
}

// The 5244 has the same contents as the 5232 but is an object of its own. Every lookup is compared
// over all 256 addresses, so a change to one map that misses the other fails here.
void TestRegmapSecond::map5244IsSecondXfc5232() {
    XFC5232& m32 = RegisterMap5232();
    XFC5232& m44 = RegisterMap5244();
    // Checked first because the comparisons below would prove nothing if both references led to
    // the same object.
    QVERIFY(&m32 != &m44);
    for (int a = 0; a <= 0xFF; ++a) {
        const auto ad = uint8_t(a);
        QCOMPARE(m44.RegisterName(ad), m32.RegisterName(ad));
        QCOMPARE(m44.RegisterDescription(ad), m32.RegisterDescription(ad));
        QCOMPARE(m44.ReadOnly(ad), m32.ReadOnly(ad));
        QCOMPARE(m44.DefaultRegisterValue(ad), m32.DefaultRegisterValue(ad));
        // Position 8 is included so that both maps also agree on the answer past the last bit.
        for (int b = 0; b <= 8; ++b)
            QCOMPARE(m44.BitDescription(ad, uint8_t(b)), m32.BitDescription(ad, uint8_t(b)));
        const QString name = m32.RegisterName(ad);
        if (!name.isEmpty())
            QCOMPARE(m44.RegisterAddress(name), m32.RegisterAddress(name));
    }
}

// Compares the addresses of the objects returned by two calls. An accessor that built a new map
// each time would fail, and callers holding an earlier reference would then be working on a
// different object.
void TestRegmapSecond::mapsAreCreatedOnce() {
    QCOMPARE(&RegisterMap5232(), &RegisterMap5232());
    QCOMPARE(&RegisterMap5244(), &RegisterMap5244());
    QCOMPARE(&RegisterMap5245(), &RegisterMap5245());
    QCOMPARE(&RegisterMap5246(), &RegisterMap5246());
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The include that
// follows is needed because the Q_OBJECT class is defined in a .cpp file; it has to come after the
// class, as the code moc generates refers to it.
QTEST_GUILESS_MAIN(TestRegmapSecond)
#include "tst_regmap_second.moc"
