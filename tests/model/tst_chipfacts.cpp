/*
 * Checks the table of facts about each chip model and the accessors that map an index to one of
 * the global model objects. The facts rows identify a chip, or none, and compare the record found
 * for it with the expected columns. The accessor rows compare addresses, not values, so they prove
 * that the very same global object is handed out. Both work on shared global state, which cleanup
 * puts back after each row.
 */
#include "bus/chipstate.h"
#include "model/chipfacts.h"
#include "model/features.h"
#include "model/globals.h"

#include <QTest>

namespace {

// The objects the accessors may give, by the names start-up and the windows use for them.
const void* objectNamed(const QString& name) {
    // The digit after "Fan" picks the entry, so "Fan3.PWM" takes character 3, a 3, and gives
    // fans[2]. The name must be Fan1 to Fan4 with that suffix, as the digit is used as an index
    // unchecked.
    if (name.endsWith(QLatin1String(".PWM"))) {
        Fan* fans[] = {&Fan1(), &Fan2(), &Fan3(), &Fan4()};
        return &fans[name.mid(3, 1).toInt() - 1]->PWM();
    }
    const std::pair<const char*, const void*> objects[] = {
        {"Fan1", &Fan1()},
        {"Fan2", &Fan2()},
        {"Fan3", &Fan3()},
        {"Fan4", &Fan4()},
        {"IntTemp", &IntTemp()},
        {"ExtTemp1", &ExtTemp1()},
        {"ExtTemp2", &ExtTemp2()},
        {"IntTempEx", &IntTempEx()},
        {"ExtTemp1Ex", &ExtTemp1Ex()},
        {"ExtTemp2Ex", &ExtTemp2Ex()},
    };
    for (const auto& [n, object] : objects)
        if (name == QLatin1String(n))
            return object;
    // An unknown name gives null, which the accessors test rejects before comparing, so a misspelt
    // row fails plainly.
    return nullptr;
}

// Returns plain addresses so that one comparison serves objects of different types. A kind other
// than the three named falls through to the temperature options.
const void* accessed(const QString& kind, int index) {
    if (kind == QLatin1String("fan"))
        return &features::fan(index);
    if (kind == QLatin1String("pwm"))
        return &features::pwm(index);
    if (kind == QLatin1String("temperature"))
        return &features::temperature(index);
    return &features::temperatureOptions(index);
}

} // namespace

class TestChipFacts : public QObject {
    Q_OBJECT

private slots:
    // The identified model is global, so without this a row would leave its chip behind for the
    // next one.
    void cleanup() {
        resetChipState();
        resetModelState();
    }

    // Every fact of every model, and of no model, as the identified chip gives it.
    void facts_data() {
        QTest::addColumn<int>("model"); // -1: none identified
        QTest::addColumn<bool>("secondFamily");
        QTest::addColumn<bool>("hasTmin");
        QTest::addColumn<bool>("extraVoltages");
        QTest::addColumn<bool>("highFrequencyMode");
        QTest::addColumn<bool>("firstStatusForm");
        QTest::addColumn<bool>("firstPinOut");
        QTest::addColumn<bool>("thermDirectionInConfig5");
        // Columns: second family, Tmin, extra voltages, high frequency mode, first
        // status form, first pin-out, THERM directions in 0x7C.
        // clang-format off
        QTest::newRow("XFC5231")   << int(ChipModel::XFC5231)  << false << true  << false << false << true  << true  << false;
        QTest::newRow("XFC5232")   << int(ChipModel::XFC5232)  << false << true  << true  << false << false << false << false;
        QTest::newRow("XFC5243")   << int(ChipModel::XFC5243)  << false << true  << false << true  << false << true  << true;
        QTest::newRow("XFC5244")   << int(ChipModel::XFC5244)  << false << true  << true  << true  << false << false << false;
        QTest::newRow("XFC5245")   << int(ChipModel::XFC5245)  << true  << false << false << true  << true  << true  << false;
        QTest::newRow("XFC5246")   << int(ChipModel::XFC5246)  << true  << false << true  << true  << false << false << false;
        // With no chip identified the facts equal those of XFC5232 in all seven columns; code that
        // asks before detection gets these answers.
        QTest::newRow("no model")  << -1                       << false << true  << true  << false << false << false << false;
        // clang-format on
    }
    void facts() {
        QFETCH(int, model);
        // A negative number from the table becomes an empty optional, because the enum has no
        // value for "none".
        const std::optional<ChipModel> chip =
            model < 0 ? std::nullopt : std::optional<ChipModel>(static_cast<ChipModel>(model));
        Chip().setModel(chip);
        const ChipFacts& f = foundChipFacts();
        // The addresses must agree: the lookup for the identified chip and the direct lookup have
        // to return the same record, not two equal ones.
        QCOMPARE(&f, &chipFacts(chip));
        QTEST(f.secondFamily, "secondFamily");
        QTEST(f.hasTmin(), "hasTmin");
        QTEST(f.extraVoltages, "extraVoltages");
        QTEST(f.highFrequencyMode, "highFrequencyMode");
        QTEST(f.firstStatusForm, "firstStatusForm");
        QTEST(f.firstPinOut, "firstPinOut");
        QTEST(f.thermDirectionInConfig5, "thermDirectionInConfig5");
    }

    // Every index gives its object; an index outside the range gives the last one.
    void accessors_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("object");
        const QString fan = QStringLiteral("fan");
        const QString pwm = QStringLiteral("pwm");
        const QString temperature = QStringLiteral("temperature");
        const QString options = QStringLiteral("options");
        // The indices 4 or 3 and -1 lie just outside each range. Both ends give the last object,
        // so -1 does not give the first one.
        const std::tuple<QString, int, const char*> rows[] = {
            {fan, 0, "Fan1"},
            {fan, 1, "Fan2"},
            {fan, 2, "Fan3"},
            {fan, 3, "Fan4"},
            {fan, 4, "Fan4"},
            {fan, -1, "Fan4"},
            {pwm, 0, "Fan1.PWM"},
            {pwm, 1, "Fan2.PWM"},
            {pwm, 2, "Fan3.PWM"},
            {pwm, 3, "Fan3.PWM"}, // fan 4 has no output of its own
            {pwm, -1, "Fan3.PWM"},
            {temperature, features::Local, "IntTemp"},
            {temperature, features::Remote1, "ExtTemp1"},
            {temperature, features::Remote2, "ExtTemp2"},
            {temperature, 3, "ExtTemp2"},
            {temperature, -1, "ExtTemp2"},
            {options, features::Local, "IntTempEx"},
            {options, features::Remote1, "ExtTemp1Ex"},
            {options, features::Remote2, "ExtTemp2Ex"},
            {options, 3, "ExtTemp2Ex"},
            {options, -1, "ExtTemp2Ex"},
        };
        // The kind and index together name the row, as in "fan -1", which keeps the row names
        // distinct.
        for (const auto& [kind, index, object] : rows)
            QTest::addRow("%s %d", qPrintable(kind), index) << kind << index << QString::fromLatin1(object);
    }
    void accessors() {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(QString, object);
        const void* expected = objectNamed(object);
        // Without this a null expected pointer would only show up as a confusing address mismatch.
        QVERIFY(expected);
        QCOMPARE(accessed(kind, index), expected);
    }
};

QTEST_GUILESS_MAIN(TestChipFacts)
#include "tst_chipfacts.moc"
