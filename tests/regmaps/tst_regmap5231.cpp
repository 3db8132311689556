/*
 * Drives two register maps through their common RegisterMap interface and compares the answers
 * with fixed numbers and texts. Qt Test runs init() first, then a test function, which for
 * data-driven tests happens once per row of the matching _data function. The lookups have side
 * effects: a successful search fills the cache and leaves the table counter at the slot where it
 * stopped, while an answer from the cache leaves the counter at 0. Many tests read that counter to
 * tell the two paths apart, so the order of calls inside them matters.
 */
#include "regmaps/registermap.h"

#include <QSet>
#include <QTest>
#include <optional>

// The XFC5231 and XFC5243 maps: their shared register table, their default values and the
// lookups with their one-entry cache.
class TestRegMap5231 : public QObject {
    Q_OBJECT

    enum Model { M5231, M5243 };
    // Optionals let init() destroy and rebuild the maps in place, so no cache or counter state
    // passes from one test row to the next.
    std::optional<XFC5231> m_5231;
    std::optional<XFC5243> m_5243;

    // Returns the map for a row's model as the base type, so one test body serves both. Values
    // other than M5231 select the XFC5243. The optional must hold a map, which init() ensures, and
    // the reference is good until the next emplace().
    RegisterMap& map(int model) {
        if (model == M5231)
            return *m_5231;
        return *m_5243;
    }
    // The column is declared as int and the enum values are cast to match, because QFETCH(int,
    // model) requires the fetched type to equal the column type.
    static void addModels() {
        QTest::addColumn<int>("model");
        QTest::newRow("XFC5231") << int(M5231);
        QTest::newRow("XFC5243") << int(M5243);
    }

private slots:
    void init() {
        // Every test row starts with new maps: empty cache, counter where the build left it.
        m_5231.emplace();
        m_5243.emplace();
    }

    void counts_data() { addModels(); }
    void counts() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        // These three checks come before the first lookup, since a lookup would move the counter
        // and fill the cache. With 84 registers in slots 0 to 83, the build leaves the counter at
        // 83.
        QCOMPARE(m.registerCount(), 84);
        QCOMPARE(m.tableCounter(), uint8_t(83));
        QVERIFY(!m.cacheValid());

        int named = 0, readOnly = 0, ownBits = 0;
        // The loop variable is an int because a uint8_t would wrap from 255 to 0 and the loop
        // would not end. Address 0 is left out: it belongs to the empty slots and not to a
        // register.
        for (int a = 1; a < 256; ++a) {
            if (m.RegisterName(uint8_t(a)).isEmpty())
                continue;
            ++named;
            // The bool adds 1 for a read-only register and 0 for a writable one.
            readOnly += m.ReadOnly(uint8_t(a));
            for (int b = 0; b < 8; ++b) {
                // A register counts as having texts of its own as soon as one bit differs from the
                // fallback "Bit n". The break keeps it from being counted once per bit. A high
                // byte whose bit 0 reads "Bit 8" counts too, because the fallback there would be
                // "Bit 0".
                if (m.BitDescription(uint8_t(a), uint8_t(b)) != QStringLiteral("Bit %1").arg(b)) {
                    ++ownBits;
                    break;
                }
            }
        }
        QCOMPARE(named, 84);
        QCOMPARE(readOnly, 21);
        // Matches the 35 rows of ownBitTexts_data(), so a register that gains texts of its own
        // needs a row there and a new total here.
        QCOMPARE(ownBits, 35);
        QCOMPARE(qsizetype(table5231().size()), qsizetype(84));
        // 84 registers less 21 read-only ones gives 63, and the two read-only registers 0x76 and
        // 0x77 that still have defaults make 65.
        QCOMPARE(defaults5231().size(), std::size_t(65));
        QCOMPARE(defaults5243().size(), std::size_t(65));
    }

    // Names are unique (case ignored too) and each leads back to its address.
    void nameRoundTrip_data() { addModels(); }
    void nameRoundTrip() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        QSet<QString> seen;
        for (int a = 1; a < 256; ++a) {
            const QString name = m.RegisterName(uint8_t(a));
            if (name.isEmpty())
                continue;
            // Lookups by name compare blanks as well, so a stray blank at either end of a stored
            // name would make the register unreachable by its plain name.
            QCOMPARE(name, name.trimmed());
            // Lower-casing both sides is stricter than the lookup needs, as RegisterAddress()
            // tells upper from lower case. It rules out two names that a reader could confuse.
            QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
            seen.insert(name.toLower());
            // By name on a new map, then on this one, where the cache answers.
            const float fresh =
                model == M5231 ? XFC5231().RegisterAddress(name) : XFC5243().RegisterAddress(name);
            // The temporary map has an empty cache, so this address must come from a search. The
            // next check uses the map whose RegisterName() call above has just cached the same
            // register.
            QCOMPARE(fresh, float(a));
            QCOMPARE(m.RegisterAddress(name), float(a));
        }
        QCOMPARE(seen.size(), 84);
    }

    // These rows pin spellings exactly as stored, including the uneven ones: "TACH 3" beside "Tach
    // 4", and "Remote 1 Temp Low Limit" beside "Remote Temp 1 High Limit". Evening them out would
    // change which names RegisterAddress() finds.
    void names_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("name");
        QTest::addRow("0x21") << 0x21 << "Vccp value";
        QTest::addRow("0x29") << 0x29 << "TACH 1 High byte";
        QTest::addRow("0x2D") << 0x2D << "TACH 3 High byte";
        QTest::addRow("0x2F") << 0x2F << "Tach 4 High byte";
        QTest::addRow("0x36") << 0x36 << "Dynamic Tmin Control Register 1";
        QTest::addRow("0x40") << 0x40 << "Configuration 1";
        QTest::addRow("0x4E") << 0x4E << "Remote 1 Temp Low Limit";
        QTest::addRow("0x4F") << 0x4F << "Remote Temp 1 High Limit";
        QTest::addRow("0x5F") << 0x5F << "Remote 1 Trange/PWM 1 Freq";
        QTest::addRow("0x6D") << 0x6D << "Remote 1/Local Hysteresis";
        QTest::addRow("0x7C") << 0x7C << "Configuration 5";
        QTest::addRow("0x7D") << 0x7D << "Configuration 4";
        QTest::addRow("0x7F") << 0x7F << "Test 2";
    }
    void names() {
        QFETCH(int, address);
        QFETCH(QString, name);
        QCOMPARE(m_5231->RegisterName(uint8_t(address)), name);
        QCOMPARE(m_5243->RegisterName(uint8_t(address)), name);
    }

    // The two maps share one table: every lookup by address answers alike.
    void mapsShareTable() {
        // Covers address 0 and the addresses without a register as well. Both maps receive the
        // same calls in the same order, so their caches go through the same states.
        for (int a = 0; a < 256; ++a) {
            const auto ad = uint8_t(a);
            QCOMPARE(m_5243->RegisterName(ad), m_5231->RegisterName(ad));
            QCOMPARE(m_5243->RegisterDescription(ad), m_5231->RegisterDescription(ad));
            QCOMPARE(m_5243->ReadOnly(ad), m_5231->ReadOnly(ad));
            // Bit 8 is included as the first number past the end of the byte.
            for (int b = 0; b < 9; ++b)
                QCOMPARE(m_5243->BitDescription(ad, uint8_t(b)), m_5231->BitDescription(ad, uint8_t(b)));
        }
    }

    void readOnly_data() { addModels(); }
    void readOnly() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        // The 21 addresses that the total in counts() stands for. Going through the whole byte
        // range also proves that addresses without a register answer false.
        const QSet<int> expected{0x21, 0x22, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,
                                 0x2E, 0x2F, 0x3D, 0x3E, 0x3F, 0x41, 0x42, 0x76, 0x77, 0x79};
        for (int a = 0; a < 256; ++a)
            QVERIFY2(m.ReadOnly(uint8_t(a)) == expected.contains(a), qPrintable(QString::number(a, 16)));
    }

    void descriptions_data() { addModels(); }
    void descriptions() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        for (int a = 0; a < 256; ++a) {
            // Two registers carry a description. For the others an empty text is expected, and
            // QString() matches here whether the map returns a null or an empty string, since Qt
            // compares the two as equal.
            const QString expected =
                (a == 0x7E || a == 0x7F) ? QStringLiteral("Do not write to this register.") : QString();
            QCOMPARE(m.RegisterDescription(uint8_t(a)), expected);
        }
    }

    // Registers with texts of their own, at both ends of the byte.
    void ownBitTexts_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("bit0");
        QTest::addColumn<QString>("bit7");
        // A high byte numbers its bits on from the low byte, so bit 0 reads "Bit 8" and bit 7
        // reads "Bit 15".
        QTest::addRow("0x29") << 0x29 << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x2B") << 0x2B << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x2D") << 0x2D << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x2F") << 0x2F << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x36") << 0x36 << QString("CYR2") << QString("R2T");
        QTest::addRow("0x37") << 0x37 << QString("CYR 1") << QString("CYR 2");
        QTest::addRow("0x3F") << 0x3F << QString("STP") << QString("VER");
        QTest::addRow("0x40") << 0x40 << QString("STRT") << QString("Vcc");
        QTest::addRow("0x41") << 0x41 << QString("2.5V") << QString("OOL");
        QTest::addRow("0x42") << 0x42 << QString("12V/VC") << QString("D 2");
        QTest::addRow("0x55") << 0x55 << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x57") << 0x57 << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x59") << 0x59 << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x5B") << 0x5B << QString("Bit 8") << QString("Bit 15");
        QTest::addRow("0x5C") << 0x5C << QString("SPIN") << QString("BHVR");
        QTest::addRow("0x5D") << 0x5D << QString("SPIN") << QString("BHVR");
        QTest::addRow("0x5E") << 0x5E << QString("SPIN") << QString("BHVR");
        QTest::addRow("0x5F") << 0x5F << QString("FREQ") << QString("RANGE");
        QTest::addRow("0x60") << 0x60 << QString("FREQ") << QString("RANGE");
        QTest::addRow("0x61") << 0x61 << QString("FREQ") << QString("RANGE");
        QTest::addRow("0x62") << 0x62 << QString("ACOU") << QString("MIN 3");
        QTest::addRow("0x63") << 0x63 << QString("ACOU 3") << QString("EN 2");
        QTest::addRow("0x6D") << 0x6D << QString("HYS L") << QString("HYS R1");
        QTest::addRow("0x6E") << 0x6E << QString("RES") << QString("HYS R2");
        QTest::addRow("0x6F") << 0x6F << QString("XEN") << QString("RES");
        QTest::addRow("0x73") << 0x73 << QString("AIN 1") << QString("SHDN");
        QTest::addRow("0x74") << 0x74 << QString("2.5V") << QString("OOL");
        QTest::addRow("0x75") << 0x75 << QString("12V/VC") << QString("D2");
        QTest::addRow("0x76") << 0x76 << QString("2.5V") << QString("5V");
        QTest::addRow("0x77") << 0x77 << QString("12V") << QString("TDM 2");
        QTest::addRow("0x78") << 0x78 << QString("Alert Enable") << QString("DC 4");
        QTest::addRow("0x79") << 0x79 << QString("ASRT/TMR 0") << QString("TMR 7");
        QTest::addRow("0x7B") << 0x7B << QString("Fan 1") << QString("Fan 4");
        // Bit 7 has the fallback text although the register has texts of its own. The two kinds
        // can be mixed within one register, as someInnerBits() shows again with bits 3 and 4.
        QTest::addRow("0x7C") << 0x7C << QString("2s C") << QString("Bit 7");
        QTest::addRow("0x7D") << 0x7D << QString("Pin 9 Func") << QString("Reserved");
    }
    void ownBitTexts() {
        QFETCH(int, address);
        QFETCH(QString, bit0);
        QFETCH(QString, bit7);
        // The casts give both list elements the same type, without which the braced list could not
        // be deduced. Both maps are asked in the same row, so init() does not run between them.
        for (RegisterMap* m : {static_cast<RegisterMap*>(&*m_5231), static_cast<RegisterMap*>(&*m_5243)}) {
            QCOMPARE(m->BitDescription(uint8_t(address), 0), bit0);
            QCOMPARE(m->BitDescription(uint8_t(address), 7), bit7);
            QCOMPARE(m->BitDescription(uint8_t(address), 8), QString());
        }
    }

    void someInnerBits() {
        // Asking one map is enough here, because mapsShareTable() compares the bit texts of both
        // at every address.
        QCOMPARE(m_5231->BitDescription(0x7C, 3), QStringLiteral("GPIOP"));
        QCOMPARE(m_5231->BitDescription(0x7C, 4), QStringLiteral("Bit 4"));
        QCOMPARE(m_5231->BitDescription(0x5C, 4), QStringLiteral("INV"));
        QCOMPARE(m_5231->BitDescription(0x5C, 3), QStringLiteral("SLOW"));
        QCOMPARE(m_5231->BitDescription(0x7D, 5), QStringLiteral("BpAttVccp"));
        QCOMPARE(m_5231->BitDescription(0x62, 4), QStringLiteral("SYNC"));
    }

    // Registers that exist but have no bit texts of their own. They answer "Bit 0" to "Bit 7",
    // whereas an address without a register answers an empty text, so a caller can tell the cases
    // apart.
    void defaultBitTexts_data() {
        QTest::addColumn<int>("address");
        for (int a : {0x21, 0x28, 0x2A, 0x2C, 0x2E, 0x30, 0x3D, 0x54, 0x56, 0x58, 0x5A, 0x7A, 0x7E, 0x7F})
            QTest::addRow("0x%02X", a) << a;
    }
    void defaultBitTexts() {
        QFETCH(int, address);
        for (int b = 0; b < 8; ++b)
            QCOMPARE(m_5231->BitDescription(uint8_t(address), uint8_t(b)), QStringLiteral("Bit %1").arg(b));
    }

    // Addresses without a register answer empty texts and False, and leave the cache alone.
    void notFound_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("address");
        // Two models times 13 addresses give 26 rows. The model is part of the row name to keep
        // the names distinct.
        for (int model : {int(M5231), int(M5243)})
            for (int a : {0x01, 0x20, 0x23, 0x24, 0x3B, 0x3C, 0x43, 0x44, 0x45, 0x4A, 0x4D, 0x80, 0xFF})
                QTest::addRow("%s 0x%02X", model == M5231 ? "5231" : "5243", a) << model << a;
    }
    void notFound() {
        QFETCH(int, model);
        QFETCH(int, address);
        RegisterMap& m = map(model);
        const auto a = uint8_t(address);
        // Puts a known register in the cache first, so that the checks at the end can show that
        // the failed lookups neither replaced nor cleared it.
        QCOMPARE(m.RegisterName(0x40), QStringLiteral("Configuration 1"));
        QCOMPARE(m.RegisterName(a), QString());
        QCOMPARE(m.RegisterDescription(a), QString());
        QCOMPARE(m.ReadOnly(a), false);
        for (int b = 0; b < 9; ++b)
            QCOMPARE(m.BitDescription(a, uint8_t(b)), QString());
        QVERIFY(m.cacheValid());
        QCOMPARE(m.cachedAddressByte(), uint8_t(0x40));
        QCOMPARE(m.cachedName(), QStringLiteral("Configuration 1"));
    }

    // The result for an unknown name is 255, which cannot be mistaken for a register because 0xFF
    // has none. The values need the f suffix: the column is float, and a double would not match
    // its type.
    void addressByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("address");
        QTest::newRow("exact") << "Configuration 1" << 64.0f;
        QTest::newRow("lower case") << "configuration 1" << 255.0f;
        QTest::newRow("leading blank") << " Configuration 1" << 255.0f;
        QTest::newRow("trailing blank") << "Configuration 1 " << 255.0f;
        QTest::newRow("mixed case name") << "Tach 4 High byte" << 47.0f;
        QTest::newRow("upper case of mixed") << "TACH 4 High byte" << 255.0f;
        QTest::newRow("odd word order") << "Remote Temp 1 High Limit" << 79.0f;
        QTest::newRow("usual word order") << "Remote 1 Temp High Limit" << 255.0f;
        // An empty name is not an unknown one. It equals the name of the unused slots, whose
        // address is 0, so the result is 0 and not 255.
        QTest::newRow("empty finds empty slot") << "" << 0.0f;
        QTest::newRow("unknown") << "Device Id" << 255.0f;
    }
    void addressByName() {
        QFETCH(QString, name);
        QFETCH(float, address);
        // Both maps are new in each row, so these answers come from a search and not from the
        // cache.
        QCOMPARE(m_5231->RegisterAddress(name), address);
        QCOMPARE(m_5243->RegisterAddress(name), address);
    }

    void unknownNameKeepsCache() {
        QCOMPARE(m_5231->RegisterAddress(QStringLiteral("Revision")), 63.0f);
        // Differs from the cached name in case alone, so this also shows that the comparison with
        // the cache is as strict as the search. The 255 is returned but not stored, and the cache
        // still holds 0x3F.
        QCOMPARE(m_5231->RegisterAddress(QStringLiteral("revision")), 255.0f);
        QCOMPARE(m_5231->cachedName(), QStringLiteral("Revision"));
        QCOMPARE(m_5231->cachedAddressByte(), uint8_t(0x3F));
    }

    // One search caches the whole register; the lookups that follow are answered from it.
    void cacheAnswersRun_data() { addModels(); }
    void cacheAnswersRun() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        QCOMPARE(m.RegisterName(0x40), QStringLiteral("Configuration 1"));
        QCOMPARE(m.tableCounter(), uint8_t(27)); // the search stopped at slot 27
        QVERIFY(m.cacheValid());
        QCOMPARE(m.cachedAddressByte(), uint8_t(0x40));

        // A counter of 0 is the sign that the cache answered, as a search for this register would
        // have left 27 again. A register in slot 0 could not show the difference.
        QCOMPARE(m.ReadOnly(0x40), false);
        QCOMPARE(m.tableCounter(), uint8_t(0));
        QCOMPARE(m.RegisterDescription(0x40), QString());
        QCOMPARE(m.tableCounter(), uint8_t(0));
        QCOMPARE(m.BitDescription(0x40, 0), QStringLiteral("STRT"));
        QCOMPARE(m.BitDescription(0x40, 7), QStringLiteral("Vcc"));
        // A bit number far out of range gives an empty text from the cache too, and does not start
        // a search.
        QCOMPARE(m.BitDescription(0x40, 200), QString());
        QCOMPARE(m.tableCounter(), uint8_t(0));
        QCOMPARE(m.RegisterAddress(QStringLiteral("Configuration 1")), 64.0f);
        QCOMPARE(m.tableCounter(), uint8_t(0));

        // A different address misses the cache and searches again. The register sits one slot
        // further, so the counter goes to 28 and the cached entry is replaced.
        QCOMPARE(m.RegisterName(0x41), QStringLiteral("Interrupt Status 1"));
        QCOMPARE(m.tableCounter(), uint8_t(28));
        QCOMPARE(m.cachedAddressByte(), uint8_t(0x41));
        QCOMPARE(m.cachedName(), QStringLiteral("Interrupt Status 1"));
        QCOMPARE(m.ReadOnly(0x41), true);
        QCOMPARE(m.tableCounter(), uint8_t(0));
    }

    void bitNumberOutOfRangeStillCaches() {
        // Caches another register first, so the 0x40 found below can only come from the
        // BitDescription() call. Its bit number 8 yields an empty text, but the address is valid
        // and its register is cached all the same.
        QCOMPARE(m_5231->RegisterName(0x7F), QStringLiteral("Test 2"));
        QCOMPARE(m_5231->BitDescription(0x40, 8), QString());
        QCOMPARE(m_5231->cachedAddressByte(), uint8_t(0x40));
        QCOMPARE(m_5231->cachedName(), QStringLiteral("Configuration 1"));
    }

    void lookupByNameCaches() {
        QCOMPARE(m_5243->RegisterAddress(QStringLiteral("THERM Status")), 121.0f);
        // The search by name stops at slot 77 and caches the register with its bit texts, so the
        // lookup by address that follows leaves the counter at 0.
        QCOMPARE(m_5243->tableCounter(), uint8_t(77));
        QCOMPARE(m_5243->cachedAddressByte(), uint8_t(0x79));
        QCOMPARE(m_5243->BitDescription(0x79, 0), QStringLiteral("ASRT/TMR 0"));
        QCOMPARE(m_5243->tableCounter(), uint8_t(0));
    }

    // A new map's cached address byte is 0 but invalid, so address 0 searches and finds the
    // first empty slot; the empty name is then answered from the cache.
    void addressZeroFindsEmptySlot_data() { addModels(); }
    void addressZeroFindsEmptySlot() {
        QFETCH(int, model);
        RegisterMap& m = map(model);
        QVERIFY(!m.cacheValid());
        // The cached byte already equals the address asked for next. Without the validity flag the
        // lookup would count as a cache hit on a cache that was never filled.
        QCOMPARE(m.cachedAddressByte(), uint8_t(0));
        QCOMPARE(m.RegisterName(0), QString());
        QVERIFY(m.cacheValid());
        // The 84 registers fill slots 0 to 83, so the first empty slot is 84. The value also
        // proves that a search took place.
        QCOMPARE(m.tableCounter(), uint8_t(84));
        QCOMPARE(m.cachedAddressByte(), uint8_t(0));
        QCOMPARE(m.ReadOnly(0), false);
        // The empty slot has no fallback texts either: the answer is empty and not "Bit 0".
        QCOMPARE(m.BitDescription(0, 0), QString());
        QCOMPARE(m.RegisterAddress(QString()), 0.0f);
        QCOMPARE(m.tableCounter(), uint8_t(0));
    }

    void emptyNameFromSearch() {
        // With a named register in the cache the empty name does not match it, so the next call
        // has to search up to slot 84. In addressZeroFindsEmptySlot() the same question is
        // answered from the cache.
        QCOMPARE(m_5231->RegisterName(0x22), QStringLiteral("Vcc value"));
        QCOMPARE(m_5231->RegisterAddress(QString()), 0.0f);
        QCOMPARE(m_5231->tableCounter(), uint8_t(84));
        QCOMPARE(m_5231->cachedName(), QString());
    }

    // Every address of both default lists, and the 0 of every address that neither names.
    void defaults_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value5231");
        QTest::addColumn<int>("value5243");
        QTest::newRow("Configuration 1") << 0x40 << 0x05 << 0x05;
        QTest::newRow("operating point") << 0x33 << 0xA4 << 0xA4;
        QTest::newRow("PWM config") << 0x5C << 0x82 << 0x82;
        QTest::newRow("Trange 1") << 0x5F << 0xC4 << 0xCC;
        QTest::newRow("Trange 2") << 0x60 << 0xC4 << 0xCC;
        QTest::newRow("Trange 3") << 0x61 << 0xC4 << 0xCC;
        QTest::newRow("Tmin") << 0x67 << 0x9A << 0x9A;
        QTest::newRow("hysteresis 1") << 0x6D << 0x44 << 0x44;
        QTest::newRow("hysteresis 2") << 0x6E << 0x40 << 0x40;
        QTest::newRow("ext res 1 (read-only)") << 0x76 << 0x0C << 0x30;
        QTest::newRow("ext res 2 (read-only)") << 0x77 << 0xEC << 0x1C;
        QTest::newRow("pulses") << 0x7B << 0x55 << 0x55;
        // A 0 stored in the list and the 0 for an address missing from it look the same to the
        // caller. The rows from here on cover both, such as 0x30, which is listed, and 0x3D, which
        // is read-only and not listed.
        QTest::newRow("stored 0 at 0x30") << 0x30 << 0x00 << 0x00;
        QTest::newRow("stored 0 at 0x7F") << 0x7F << 0x00 << 0x00;
        QTest::newRow("Device ID") << 0x3D << 0x00 << 0x00;
        QTest::newRow("Company ID") << 0x3E << 0x00 << 0x00;
        QTest::newRow("THERM Status") << 0x79 << 0x00 << 0x00;
        QTest::newRow("no register 0x20") << 0x20 << 0x00 << 0x00;
        QTest::newRow("no register 0x43") << 0x43 << 0x00 << 0x00;
        QTest::newRow("no register 0x80") << 0x80 << 0x00 << 0x00;
    }
    void defaults() {
        QFETCH(int, address);
        QFETCH(int, value5231);
        QFETCH(int, value5243);
        // The casts to int match the column type and make a failed comparison print numbers.
        QCOMPARE(int(m_5231->DefaultRegisterValue(uint8_t(address))), value5231);
        QCOMPARE(int(m_5243->DefaultRegisterValue(uint8_t(address))), value5243);
        // Defaults leave counter and cache alone.
        QCOMPARE(m_5231->tableCounter(), uint8_t(83));
        QVERIFY(!m_5231->cacheValid());
    }

    // The maps differ at five addresses and nowhere else.
    void defaultsDifferOnlyAtFive() {
        QList<int> differing;
        for (int a = 0; a < 256; ++a)
            if (m_5231->DefaultRegisterValue(uint8_t(a)) != m_5243->DefaultRegisterValue(uint8_t(a)))
                differing << a;
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the commas would split it into further macro arguments.
        QCOMPARE(differing, (QList<int>{0x5F, 0x60, 0x61, 0x76, 0x77}));
    }

    // The default lists name the writable registers and the two extended resolution registers,
    // in ascending order, so that a seeded board covers every register a settings file writes.
    void defaultsCoverWritableRegisters() {
        QList<int> expected;
        for (int a = 1; a < 256; ++a)
            if (!m_5231->RegisterName(uint8_t(a)).isEmpty() &&
                (!m_5231->ReadOnly(uint8_t(a)) || a == 0x76 || a == 0x77))
                expected << a;
        QCOMPARE(expected.size(), 65);
        for (auto list : {defaults5231(), defaults5243()}) {
            QList<int> addresses;
            for (const DefaultValue& d : list)
                addresses << d.address;
            // Comparing lists and not sets also checks the order, and a repeated address would
            // fail as well.
            QCOMPARE(addresses, expected);
        }
    }

    void globalMapsLiveOnce() {
        // Equal addresses from two calls mean one shared object per model. Its cache and counter
        // are thus shared by its callers, and init() does not reset them, so the checks below
        // avoid relying on either.
        QCOMPARE(&RegisterMap5231(), &RegisterMap5231());
        QCOMPARE(&RegisterMap5243(), &RegisterMap5243());
        // 0x5F is one of the five addresses where the defaults differ, so 0xC4 against 0xCC shows
        // that each function returns the map of its own model.
        QCOMPARE(RegisterMap5231().DefaultRegisterValue(0x5F), uint8_t(0xC4));
        QCOMPARE(RegisterMap5243().DefaultRegisterValue(0x5F), uint8_t(0xCC));
        QCOMPARE(RegisterMap5243().RegisterName(0x36), QStringLiteral("Dynamic Tmin Control Register 1"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(TestRegMap5231)
#include "tst_regmap5231.moc"
