/*
 * Checks the model's fans, temperatures, PWM outputs, voltages, options and interrupt flags
 * against a simulated board, down to single transfers. init gives each row a fresh bench, restores
 * the global objects and selects a chip model. A test then presets registers, calls getters or
 * setters and compares values, register contents or the transfers listed by ops. The temperature
 * coding and quarter degrees are global state filled by refresh calls, so they are loaded through
 * the chip first. Injected faults with queued box answers play cancelled and failing reads.
 */
#include "bus/chipstate.h"
#include "model/globals.h"
#include "platform/winui/xfcerror.h"
#include "tests/support/simbench.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <optional>

using evalboard::ChipModel;

namespace {

// Pads to two digits to match the trace: 5 gives "05" and 0xB2 gives "B2".
QString hexByte(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The chip transfers of the board's trace, compact: "r5C" for a read, "w5C=B2" for a write.
QStringList ops(const SimBench& bench) {
    QStringList out;
    for (const QString& line : bench.trace()) {
        // The first field names the bus and direction, so matching its ending serves USB and SMBus
        // alike. Field 2 is the register and field 3 the byte written; lines of another kind are
        // skipped.
        const QStringList f = line.split(QLatin1Char(' '));
        if (f[0].endsWith(QLatin1String("-read")))
            out << QLatin1String("r") + f[2];
        else if (f[0].endsWith(QLatin1String("-write")))
            out << QLatin1String("w") + f[2] + QLatin1Char('=') + f[3];
    }
    return out;
}

// The register numbers and scales that start-up gives the global objects.
void setUpObjects() {
    // Fan i takes a pair of registers, low byte first: fan 3 (i = 2) gets 0x2C and 0x2D for its
    // speed and 0x58 and 0x59 for its limit.
    Fan* fans[] = {&Fan1(), &Fan2(), &Fan3(), &Fan4()};
    for (int i = 0; i < 4; ++i) {
        fans[i]->SetHighByteAddressPointer(static_cast<uint8_t>(0x29 + 2 * i));
        fans[i]->SetLowByteAddressPointer(static_cast<uint8_t>(0x28 + 2 * i));
        fans[i]->SetHighByteLimitAddressPointer(static_cast<uint8_t>(0x55 + 2 * i));
        fans[i]->SetLowByteLimitAddressPointer(static_cast<uint8_t>(0x54 + 2 * i));
        fans[i]->SetFanNumber(static_cast<uint8_t>(i + 1));
    }
    // The order is the register order, with the internal channel in the middle: 0x25 belongs to
    // ExtTemp1, 0x26 to IntTemp and 0x27 to ExtTemp2.
    Temperature* temps[] = {&ExtTemp1(), &IntTemp(), &ExtTemp2()};
    for (int i = 0; i < 3; ++i) {
        // These three addresses are the whole identity a channel gets here. Its registers for
        // Tmin, THERM, offset and the like follow from them, so a channel without them transfers
        // nothing.
        temps[i]->SetValueAddress(static_cast<uint8_t>(0x25 + i));
        temps[i]->SetLowLimitAddress(static_cast<uint8_t>(0x4E + 2 * i));
        temps[i]->SetHighLimitAddress(static_cast<uint8_t>(0x4F + 2 * i));
    }
    struct V {
        Voltage& v;
        int value, low, high;
        double step;
    } volts[] = {{Vcc(), 0x22, 0x48, 0x49, 0.0171},
                 {Vccp(), 0x21, 0x46, 0x47, 0.0117},
                 {V25(), 0x20, 0x44, 0x45, 0.013},
                 {V5(), 0x23, 0x4A, 0x4B, 0.026},
                 {V12(), 0x24, 0x4C, 0x4D, 0.0625}};
    for (auto& v : volts) {
        v.v.SetValueAddrPtr(v.value);
        v.v.SetLowLimitPtr(v.low);
        v.v.SetHighLimitPtr(v.high);
        // The minimum voltage doubles as the volts per count, and the maximum is that step times
        // the top count 255, for example 0.0625 * 255 = 15.9375 for V12.
        v.v.SetMinVoltage(v.step);
        v.v.SetMaxVoltage(v.step * 255);
    }
    // The numbers follow the same register order as the channels above, so the internal one is 2.
    ExtTemp1Ex().SetTempNumber(1);
    IntTempEx().SetTempNumber(2);
    ExtTemp2Ex().SetTempNumber(3);
}

// Index 0, 1, 2 means ExtTemp1, IntTemp, ExtTemp2, the order in which the channel bits rise in the
// shared registers.
Temperature& channel(int index) {
    Temperature* temps[] = {&ExtTemp1(), &IntTemp(), &ExtTemp2()};
    return *temps[index];
}

// One read-modify-write setter and the register it reads.
struct RmwCase {
    const char* name;
    // The register whose read is made to fail. It need not be the one written: the temperature
    // offset reads its resolution from 0x7C and writes elsewhere.
    uint8_t reg;
    std::function<void()> set;
};

const std::vector<RmwCase>& rmwCases() {
    // Built once and kept, so the index stored in a data row still means the same case when the
    // row runs. A new setter that reads before it writes belongs in this list.
    static const std::vector<RmwCase> cases = {
        {"PWM.FanBehavior", 0x5C, [] { Fan1().PWM().SetFanBehavior(2); }},
        {"PWM.InvertPWM", 0x5D, [] { Fan2().PWM().SetInvertPWM(true); }},
        {"PWM.FanSpinupTimeout", 0x5E, [] { Fan3().PWM().SetFanSpinupTimeout(3); }},
        {"PWM.Frequency", 0x5F, [] { Fan1().PWM().SetFrequency(3); }},
        {"PWM.HighFreqModeEnabled", 0x60, [] { Fan2().PWM().SetHighFreqModeEnabled(true); }},
        {"Temperature.Trange_", 0x61, [] { ExtTemp2().SetTrange_(12); }},
        {"Temperature.Thyst", 0x6D, [] { IntTemp().SetThyst(4); }},
        {"Temperature.DynamicTminEnabled", 0x36, [] { ExtTemp1().SetDynamicTminEnabled(true); }},
        {"Temperature.TminCycleTime", 0x37, [] { ExtTemp2().SetTminCycleTime(5); }},
        {"Temperature.MaskInterrupt", 0x74, [] { IntTemp().SetMaskInterrupt(true); }},
        {"Temperature.OffsetResolution", 0x7C, [] { IntTemp().SetOffsetResolution(1); }},
        {"Temperature.TemperatureOffset", 0x7C, [] { IntTemp().SetTemperatureOffset(2.5); }},
        {"Fan.PulsesPerRev", 0x7B, [] { Fan3().SetPulsesPerRev(1); }},
        {"Fan.InputThreshold", 0x7D, [] { Fan1().SetInputThreshold(2); }},
        {"Fan.EnableContinuousTACHMeasurement", 0x78,
         [] { Fan2().SetEnableContinuousTACHMeasurement(true); }},
        {"Acoustics.PWMRampup", 0x63, [] { Fan2().Acoustics().SetPWMRampup(5); }},
        {"Acoustics.EnableTmin_HystBelow", 0x62, [] { Fan1().Acoustics().SetEnableTmin_HystBelow(false); }},
        {"Temp46.SlowBit", 0x5D, [] { IntTempEx().SetSlowBit(true); }},
        {"Temp46.THERMTempLimitEnabled", 0x7C, [] { ExtTemp2Ex().SetTHERMTempLimitEnabled(true); }},
        {"Temp46.TempRampupTime", 0x62, [] { ExtTemp1Ex().SetTempRampupTime(3); }},
    };
    return cases;
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT

    std::optional<SimBench> m_bench;
    SimBench& bench() { return *m_bench; }
    evalboard::EvalBoard& board() { return m_bench->board(); }
    // The member hides the free function of the same name, so the :: is needed to reach it.
    QStringList ops() const { return ::ops(*m_bench); }

    // Gives a clean board and clean globals for a model. A test may call it again to change the
    // model, but has to do so before it presets registers, since the old board goes away.
    void start(ChipModel model = ChipModel::XFC5231) {
        m_bench.reset();
        m_bench.emplace(model);
        bench().useUsb();
        resetModelState();
        // Must follow resetModelState, which wipes the addresses set here.
        setUpObjects();
        Chip().setModel(model);
    }
    // Selects the temperature coding through the chip, as the windows do.
    void useExtendedRange(bool extended) {
        // Bit 0 of 0x7C clear means the extended range. Writing the register alone changes nothing
        // in the model: the coding is kept globally and is taken over by ReadUpdateTempRange.
        board().setReg(0x7C, extended ? 0x00 : 0x01);
        IntTemp().ReadUpdateTempRange();
        QCOMPARE(ExtendedTempRange(), extended);
        // Drops the read of 0x7C just made, so a test's ops list starts with its own transfers.
        board().clearTrace();
    }

private slots:
    // Runs before each data row, so a row starts on an XFC5231 over USB unless the test starts
    // another model.
    void init() { start(); }
    void cleanup() {
        resetModelState();
        m_bench.reset();
    }

    // ---- temperatures ----

    void temperatureDecodes_data() {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("degrees");
        // In the extended coding degrees are the code minus 64: 0x40 is 64 - 64 = 0 and 0xFF is
        // 255 - 64 = 191.
        QTest::newRow("offset 0x00") << true << 0x00 << -64;
        QTest::newRow("offset 0x40") << true << 0x40 << 0;
        QTest::newRow("offset 0xFF") << true << 0xFF << 191;
        QTest::newRow("sign 0x19") << false << 0x19 << 25;
        QTest::newRow("sign 0x7F") << false << 0x7F << 127;
        // The other coding is sign and magnitude, not two's complement. Bit 7 is the sign, so 0x80
        // is a negative zero and reads as 0, 0x81 is -1 and 0xFF is -127.
        QTest::newRow("sign 0x80") << false << 0x80 << 0;
        QTest::newRow("sign 0x81") << false << 0x81 << -1;
        QTest::newRow("sign 0xFF") << false << 0xFF << -127;
    }
    void temperatureDecodes() {
        QFETCH(bool, extended);
        QFETCH(int, code);
        QFETCH(int, degrees);
        useExtendedRange(extended);
        // The same code goes into a limit, a Tmin and a THERM register of three different
        // channels, to show that they share one decoding.
        board().setReg(0x51, static_cast<uint8_t>(code));
        board().setReg(0x69, static_cast<uint8_t>(code));
        board().setReg(0x6A, static_cast<uint8_t>(code));
        QCOMPARE(IntTemp().HighLimitTemp(), degrees);
        QCOMPARE(ExtTemp2().Tmin(), degrees);
        QCOMPARE(ExtTemp1().THERM(), float(degrees));
        QCOMPARE(ops(), QStringList({"r51", "r69", "r6A"}));
    }

    void temperatureEncodes_data() {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("readBack");
        QTest::newRow("offset -64") << true << -64 << 0x00 << -64;
        QTest::newRow("offset 0") << true << 0 << 0x40 << 0;
        QTest::newRow("offset 191") << true << 191 << 0xFF << 191;
        // Out-of-range degrees are held at the nearest end instead of wrapping: 200 + 64 = 264
        // would not fit a byte, so it becomes 0xFF and reads back as 191.
        QTest::newRow("offset 200 clamped") << true << 200 << 0xFF << 191;
        QTest::newRow("offset -65 clamped") << true << -65 << 0x00 << -64;
        QTest::newRow("sign 0") << false << 0 << 0x00 << 0;
        QTest::newRow("sign 127") << false << 127 << 0x7F << 127;
        QTest::newRow("sign -1") << false << -1 << 0x81 << -1;
        QTest::newRow("sign -127") << false << -127 << 0xFF << -127;
        QTest::newRow("sign 128 clamped") << false << 128 << 0x7F << 127;
        QTest::newRow("sign 200 clamped") << false << 200 << 0x7F << 127;
        // Sign and magnitude has no code for -128; the lowest value is -127, code 0xFF.
        QTest::newRow("sign -128 clamped") << false << -128 << 0xFF << -127;
    }
    void temperatureEncodes() {
        QFETCH(bool, extended);
        QFETCH(int, degrees);
        QFETCH(int, code);
        QFETCH(int, readBack);
        useExtendedRange(extended);
        const QString w = "=" + hexByte(code);
        ExtTemp1().SetLowLimitTemp(degrees);
        IntTemp().SetOperatingPoint(degrees);
        ExtTemp2().SetTHERM(float(degrees));
        // Written once each, without a read first.
        QCOMPARE(ops(), QStringList({"w4E" + w, "w34" + w, "w6C" + w}));
        QCOMPARE(ExtTemp1().LowLimitTemp(), readBack);
        QCOMPARE(IntTemp().OperatingPoint(), readBack);
        QCOMPARE(ExtTemp2().THERM(), float(readBack));
    }

    void temperatureRoundTripsEveryDegree() {
        for (bool extended : {true, false}) {
            useExtendedRange(extended);
            // The extended range covers 256 degrees, one for each code. The signed range covers
            // 255, because 0x00 and 0x80 both mean zero.
            const int low = extended ? -64 : -127, high = extended ? 191 : 127;
            for (int t = low; t <= high; ++t) {
                IntTemp().SetTmin(t);
                QCOMPARE(IntTemp().Tmin(), t);
            }
        }
    }

    void thermRoundsHalvesToEven_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("code");
        // Halves go to the even neighbour: 84.5 gives 84 but 85.5 gives 86. Ordinary rounding away
        // from zero would give 85 for the first.
        QTest::newRow("84.5") << 84.5f << 84;
        QTest::newRow("85.5") << 85.5f << 86;
        // -2.5 rounds to -2, which is magnitude 2 with the sign bit set, 0x82.
        QTest::newRow("-2.5") << -2.5f << 0x82;
        QTest::newRow("127.5 clamped") << 127.5f << 127;
        QTest::newRow("1e9 clamped") << 1e9f << 127;
    }
    void thermRoundsHalvesToEven() {
        QFETCH(float, value);
        QFETCH(int, code);
        useExtendedRange(false);
        IntTemp().SetTHERM(value);
        QCOMPARE(int(board().reg(0x6B)), code);
    }

    void temperatureOffsetSecondFamily_data() {
        QTest::addColumn<bool>("fineResolution");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("readBack");
        // The offset is divided by the resolution before coding: -2.5 / 0.5 = -5, code 0x85.
        QTest::newRow("-2.5 half degrees") << true << -2.5 << 0x85 << -2.5;
        // 2.25 / 0.5 = 4.5, a half that goes to the even 4 and so reads back as 2.0.
        QTest::newRow("2.25 rounds to even") << true << 2.25 << 0x04 << 2.0;
        // The limit applies to the count, not the degrees: 100 / 0.5 = 200 is cut to 127, which is
        // 63.5 degrees. Limiting first would let 100 through.
        QTest::newRow("100 clamped after dividing") << true << 100.0 << 0x7F << 63.5;
        QTest::newRow("-70 clamped after dividing") << true << -70.0 << 0xFF << -63.5;
        QTest::newRow("whole degrees") << false << -3.0 << 0x83 << -3.0;
        QTest::newRow("whole degrees 127") << false << 127.0 << 0x7F << 127.0;
    }
    void temperatureOffsetSecondFamily() {
        QFETCH(bool, fineResolution);
        QFETCH(double, value);
        QFETCH(int, code);
        QFETCH(double, readBack);
        // init has started an XFC5231, but the resolution bit matters to this setter on the second
        // family.
        start(ChipModel::XFC5246);
        useExtendedRange(false);
        // Bit 1 chooses the step, clear for half degrees and set for whole ones. Bit 0 stays set
        // in both values to keep the signed range.
        board().setReg(0x7C, fineResolution ? 0x01 : 0x03);
        ExtTemp2().SetTemperatureOffset(value);
        // The resolution is read from the chip for the set itself, and the offset register is
        // written without being read.
        QCOMPARE(ops(), QStringList({"r7C", "w72=" + hexByte(code)}));
        QCOMPARE(ExtTemp2().TemperatureOffset(), readBack);
    }

    void temperatureOffsetFirstFamilyIsWholeDegrees() {
        start(ChipModel::XFC5243);
        useExtendedRange(false);
        board().setReg(0x7C, 0x01); // resolution bit clear: ignored on this model
        IntTemp().SetTemperatureOffset(-2.5);
        // With whole degrees -2.5 rounds to the even -2, code 0x82; the clear resolution bit would
        // have given -2.5 on the second family.
        QCOMPARE(IntTemp().TemperatureOffset(), -2.0);
        // No r7C appears: this model does not consult the resolution at all, in the set or in the
        // get.
        QCOMPARE(ops(), QStringList({"w71=82", "r71"}));
    }

    // One bit serves the three channels: set through IntTemp it is seen through ExtTemp2. The
    // other bits of 0x7C, the range bit among them, must survive.
    void offsetResolution() {
        board().setReg(0x7C, 0xFF);
        ExtTemp1().SetOffsetResolution(0.5);
        QCOMPARE(int(board().reg(0x7C)), 0xFD);
        QCOMPARE(ExtTemp1().OffsetResolution(), 0.5);
        // A resolution other than 0.5 or 1 is ignored; 2 leaves the half-degree setting in place.
        ExtTemp1().SetOffsetResolution(2);
        QCOMPARE(int(board().reg(0x7C)), 0xFD);
        IntTemp().SetOffsetResolution(1);
        QCOMPARE(int(board().reg(0x7C)), 0xFF);
        QCOMPARE(ExtTemp2().OffsetResolution(), 1.0);
    }

    // Each channel's bit of a shared register, set and cleared among the other bits.
    void channelBits_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("reg");
        QTest::addColumn<QList<int>>("bits");
        // The bits are listed in the order of channel(), so entry 1 is IntTemp.
        QTest::newRow("MaskInterrupt") << 0 << 0x74 << QList<int>{4, 5, 6};
        QTest::newRow("CopyTempToOpPt") << 1 << 0x36 << QList<int>{2, 3, 4};
        QTest::newRow("DynamicTminEnabled") << 2 << 0x36 << QList<int>{5, 6, 7};
    }
    void channelBits() {
        QFETCH(int, member);
        QFETCH(int, reg);
        QFETCH(QList<int>, bits);
        // The column holds a plain number, and these two lambdas turn it into the matching getter
        // and setter.
        auto get = [&](Temperature& t) {
            return member == 0   ? t.MaskInterrupt()
                   : member == 1 ? t.CopyTempToOpPt()
                                 : t.DynamicTminEnabled();
        };
        auto set = [&](Temperature& t, bool v) {
            member == 0   ? t.SetMaskInterrupt(v)
            : member == 1 ? t.SetCopyTempToOpPt(v)
                          : t.SetDynamicTminEnabled(v);
        };
        for (int ch = 0; ch < 3; ++ch) {
            const int bit = 1 << bits[ch];
            // Starting from 0x00 shows that a set touches no other bit; starting from 0xFF below
            // shows the same for a clear. For IntTemp's interrupt mask, bit 5, the results are
            // 0x20 and 0xDF.
            board().setReg(static_cast<uint8_t>(reg), 0x00);
            set(channel(ch), true);
            QCOMPARE(int(board().reg(static_cast<uint8_t>(reg))), bit);
            QVERIFY(get(channel(ch)));
            // The next channel must still read clear, which catches a getter that looks at the
            // wrong bit of the shared register.
            QVERIFY(!get(channel((ch + 1) % 3)));
            board().setReg(static_cast<uint8_t>(reg), 0xFF);
            set(channel(ch), false);
            QCOMPARE(int(board().reg(static_cast<uint8_t>(reg))), 0xFF & ~bit);
            QVERIFY(!get(channel(ch)));
        }
    }

    void vccpLowIsOneBitForAllChannels() {
        board().setReg(0x36, 0xFF);
        ExtTemp2().SetVccpLow(false);
        // Bit 1 alone is cleared, 0xFF to 0xFD, and the other channels' Tmin bits in 0x36 stay
        // set.
        QCOMPARE(int(board().reg(0x36)), 0xFD);
        QVERIFY(!IntTemp().VccpLow());
    }

    void tminCycleTime() {
        board().setReg(0x37, 0xFF);
        board().setReg(0x36, 0x00);
        // ExtTemp2's three-bit code is split over two registers. Code 5 is binary 101: the low
        // bits 01 go to bits 7:6 of 0x37, the high bit 1 to bit 0 of 0x36.
        ExtTemp2().SetTminCycleTime(5);
        // 0xFF with bits 7:6 replaced by 01 is 0x7F. Both registers are read first, since other
        // channels own the rest of their bits.
        QCOMPARE(ops(), QStringList({"r37", "w37=7F", "r36", "w36=01"}));
        QCOMPARE(ExtTemp2().TminCycleTime(), 5);
        ExtTemp1().SetTminCycleTime(2);
        IntTemp().SetTminCycleTime(6);
        // ExtTemp1 has bits 2:0 and IntTemp bits 5:3, so the byte is 0x40 + 0x30 + 0x02 = 0x72.
        // Their codes fit in 0x37, and 0x36 keeps its bit.
        QCOMPARE(int(board().reg(0x37)), 0x40 | 6 << 3 | 2);
        QCOMPARE(ExtTemp1().TminCycleTime(), 2);
        QCOMPARE(IntTemp().TminCycleTime(), 6);
        QCOMPARE(int(board().reg(0x36)), 0x01);
    }

    void thystAndTrange() {
        board().setReg(0x6D, 0xA5);
        board().setReg(0x6E, 0x0F);
        ExtTemp2().SetThyst(4);
        // This register is written whole: the low nibble 0xF does not survive. That differs from
        // 0x6D, where two channels share the byte.
        QCOMPARE(int(board().reg(0x6E)), 0x40);
        ExtTemp1().SetThyst(3);
        // ExtTemp1 owns the high nibble and IntTemp the low one: 0xA5 becomes 0x35, then 0x39.
        QCOMPARE(int(board().reg(0x6D)), 0x35);
        IntTemp().SetThyst(9);
        QCOMPARE(int(board().reg(0x6D)), 0x39);
        QCOMPARE(ExtTemp1().Thyst(), 3);
        QCOMPARE(IntTemp().Thyst(), 9);
        QCOMPARE(ExtTemp2().Thyst(), 4);

        board().setReg(0x60, 0x3B);
        IntTemp().SetTrange_(12);
        // Code 12 replaces the high nibble alone. The low nibble 0xB holds the frequency and high
        // frequency bits of PWM 2 and must stay.
        QCOMPARE(int(board().reg(0x60)), 0xCB);
        QCOMPARE(IntTemp().Trange_(), 12);
    }

    void fieldCodeOutOfRangeRaisesBeforeAnyTransfer() {
        board().setReg(0x6D, 0xA5);
        // 16 is one more than four bits hold, 8 one more than three and 256 one more than a byte.
        // The setters raise instead of cutting the value, which would spill into or corrupt a
        // neighbouring field.
        QVERIFY_THROWS_EXCEPTION(XfcError, IntTemp().SetThyst(16));
        QVERIFY_THROWS_EXCEPTION(XfcError, IntTemp().SetTrange_(-1));
        QVERIFY_THROWS_EXCEPTION(XfcError, Fan1().PWM().SetFanBehavior(8));
        QVERIFY_THROWS_EXCEPTION(XfcError, Fan1().PWM().SetPWMDutyCycle(256));
        // The empty list shows that the range check comes before the read, so a refused value
        // costs no bus traffic.
        QCOMPARE(ops(), QStringList());
    }

    void extraResolution() {
        useExtendedRange(false);
        // 0xE4 is binary 11 10 01 00. Taken in pairs from the top, that is 3 quarters for remote
        // 2, 2 for local and 1 for remote 1; the lowest pair is not used here.
        board().setReg(0x77, 0xE4);
        board().setReg(0x26, 0x19);
        board().setReg(0x25, 0x19);
        board().setReg(0x27, 0x19);
        QCOMPARE(IntTemp().ValueTemp(), 25.0); // nothing added before the first update
        // One call refreshes the quarter degrees of the three channels, whichever object it is
        // made on.
        IntTemp().UpdateExtraRes();
        QCOMPARE(ExtraResRemote1(), 0.25);
        QCOMPARE(ExtraResLocal(), 0.5);
        QCOMPARE(ExtraResRemote2(), 0.75);
        QCOMPARE(ExtTemp1().ValueTemp(), 25.25);
        QCOMPARE(IntTemp().ValueTemp(), 25.5);
        QCOMPARE(ExtTemp2().ValueTemp(), 25.75);
        board().setReg(0x26, 0x85);
        // The fraction is added to the signed value, not to its magnitude: 0x85 is -5, and -5 +
        // 0.5 = -4.5.
        QCOMPARE(IntTemp().ValueTemp(), -4.5);
        board().setReg(0x77, 0x00); // kept until the next update
        QCOMPARE(IntTemp().ValueTemp(), -4.5);
    }

    void readUpdateTempRange() {
        board().setReg(0x7C, 0x01);
        // The result is 0 for either range, so callers have to ask ExtendedTempRange for the
        // coding.
        QCOMPARE(IntTemp().ReadUpdateTempRange(), 0);
        QVERIFY(!ExtendedTempRange());
        board().setReg(0x7C, 0x00);
        QCOMPARE(ExtTemp1().ReadUpdateTempRange(), 0);
        QVERIFY(ExtendedTempRange());
        board().setReg(0x7C, 0x01); // kept until the next refresh
        board().setReg(0x26, 0x40);
        // The extended coding still applies, so 0x40 reads as 64 - 64 = 0. Had the getter looked
        // at 0x7C itself, it would have read 64.
        QCOMPARE(IntTemp().ValueTemp(), 0.0);
    }

    void cancelledReadsKeepTheCodingAndQuarterDegrees() {
        useExtendedRange(false);
        board().setReg(0x77, 0xE4);
        IntTemp().UpdateExtraRes();
        // The number after # is how many reads fail. Each failing USB read raises one error box
        // and uses up one of the queued answers below.
        board().faults().parse(QStringLiteral("usb-read@2E:7C#1,usb-read@2E:77#1"));
        bench().messages().answer(winui::MsgResult::Cancel);
        bench().messages().answer(winui::MsgResult::Cancel);
        IntTemp().ReadUpdateTempRange();
        IntTemp().UpdateExtraRes();
        // A cancelled read must leave the last good state. Taken as a zero byte, it would switch
        // to the extended range and drop the half degree.
        QVERIFY(!ExtendedTempRange());
        QCOMPARE(ExtraResLocal(), 0.5);
        QCOMPARE(bench().messages().boxes().size(), 2);
    }

    void unsetChannelTransfersNothing() {
        // Undoes the set-up made by init, so the global objects have no addresses or numbers.
        resetModelState();
        // Bit 1 is preset so that VccpLow has something to find at the end; its register is fixed
        // and needs no channel.
        board().setReg(0x36, 0x02);
        Temperature& t = IntTemp();
        QCOMPARE(t.ValueTemp(), 0.0);
        QCOMPARE(t.Tmin(), 0);
        QCOMPARE(t.OperatingPoint(), 0);
        QCOMPARE(t.THERM(), 0.0f);
        QCOMPARE(t.Trange_(), 0);
        QCOMPARE(t.Thyst(), 0);
        QCOMPARE(t.TminCycleTime(), 0);
        QCOMPARE(t.TemperatureOffset(), 0.0);
        QCOMPARE(t.LowLimitTemp(), 0);
        QCOMPARE(t.HighLimitTemp(), 0);
        QVERIFY(!t.MaskInterrupt());
        QVERIFY(!t.DynamicTminEnabled());
        QVERIFY(!t.CopyTempToOpPt());
        t.SetTmin(40);
        t.SetOperatingPoint(40);
        t.SetTHERM(40);
        t.SetTrange_(3);
        t.SetThyst(3);
        t.SetTminCycleTime(3);
        t.SetTemperatureOffset(3);
        t.SetLowLimitTemp(3);
        t.SetHighLimitTemp(3);
        t.SetMaskInterrupt(true);
        t.SetDynamicTminEnabled(true);
        t.SetCopyTempToOpPt(true);
        QCOMPARE(ops(), QStringList());
        // Fixed registers work all the same.
        QVERIFY(t.VccpLow());
        QCOMPARE(ops(), QStringList({"r36"}));
    }

    // ---- fans ----

    void fanSpeed_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<float>("rpm");
        // RPM is 5400000 divided by the count. A count of 0 is taken as 1, which avoids the
        // division by zero and makes both rows read the same.
        QTest::newRow("count 0") << 0x00 << 0x00 << 5400000.0f;
        QTest::newRow("count 1") << 0x01 << 0x00 << 5400000.0f;
        // The bytes combine to 0x1518 = 5400, and 5400000 / 5400 = 1000.
        QTest::newRow("count 5400") << 0x18 << 0x15 << 1000.0f;
        // 5400000 / 256 = 21093.75; the fraction is cut off, not rounded.
        QTest::newRow("count 256") << 0x00 << 0x01 << 21093.0f;
        QTest::newRow("count 0xFFFF") << 0xFF << 0xFF << 82.0f;
    }
    void fanSpeed() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(float, rpm);
        board().setReg(0x2C, static_cast<uint8_t>(low));
        board().setReg(0x2D, static_cast<uint8_t>(high));
        board().setReg(0x58, static_cast<uint8_t>(low));
        board().setReg(0x59, static_cast<uint8_t>(high));
        QCOMPARE(Fan3().FanSpeed(), rpm);
        QCOMPARE(Fan3().Limit(), rpm);
        // The speed reads its low byte first, the limit its high byte.
        QCOMPARE(ops(), QStringList({"r2C", "r2D", "r59", "r58"}));
    }

    void fanLimit_data() {
        QTest::addColumn<float>("rpm");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<float>("readBack");
        // The RPM loses its fraction before the division: 5400000 / 1000 = 5400 = 0x1518. Dividing
        // by 1000.7 would give 5396, 0x1514.
        QTest::newRow("1000.7") << 1000.7f << "w55=15 w54=18" << 1000.0f;
        // The count is cut too: 5400000 / 7000 = 771.4 becomes 771 = 0x0303, which reads back as
        // 7003, so a limit need not return exactly as set.
        QTest::newRow("7000") << 7000.0f << "w55=03 w54=03" << 7003.0f;
        QTest::newRow("83") << 83.0f << "w55=FE w54=24" << 83.0f;
        // 5400000 / 82 = 65853 does not fit 16 bits, so the top count 0xFFFF is written. Zero, a
        // fraction below 1 and negative speeds end there as well.
        QTest::newRow("82 clamped") << 82.0f << "w55=FF w54=FF" << 82.0f;
        QTest::newRow("0.5 clamped") << 0.5f << "w55=FF w54=FF" << 82.0f;
        QTest::newRow("0 clamped") << 0.0f << "w55=FF w54=FF" << 82.0f;
        QTest::newRow("negative clamped") << -10.0f << "w55=FF w54=FF" << 82.0f;
        // Above 5400000 RPM the count falls to 0, which reads back as 5400000.
        QTest::newRow("6000000") << 6000000.0f << "w55=00 w54=00" << 5400000.0f;
    }
    void fanLimit() {
        QFETCH(float, rpm);
        QFETCH(QString, writes);
        QFETCH(float, readBack);
        Fan1().SetLimit(rpm);
        QCOMPARE(ops(), writes.split(QLatin1Char(' ')));
        QCOMPARE(Fan1().Limit(), readBack);
    }

    void fanBits() {
        board().setReg(0x7B, 0x00);
        // The setter takes a two-bit code while the getter gives pulses, one more than the code:
        // code 1 in fan 3's bits 5:4 is 0x10 and reads as 2.
        Fan3().SetPulsesPerRev(1);
        QCOMPARE(int(board().reg(0x7B)), 0x10);
        QCOMPARE(int(Fan3().PulsesPerRev()), 2);
        QCOMPARE(int(Fan1().PulsesPerRev()), 1);
        board().setReg(0x7B, 0xFF);
        Fan4().SetPulsesPerRev(0);
        // Fan 4 has bits 7:6, so clearing them in 0xFF leaves 0x3F.
        QCOMPARE(int(board().reg(0x7B)), 0x3F);

        board().setReg(0x75, 0x00);
        Fan2().SetMaskInterrupt(true);
        QCOMPARE(int(board().reg(0x75)), 0x08);
        QVERIFY(Fan2().MaskInterrupt());
        QVERIFY(!Fan1().MaskInterrupt());

        board().setReg(0x73, 0xFF);
        Fan1().SetEnable2WireMeasurement(true);
        // This bit is inverted: enabling two-wire measurement for fan 1 clears bit 0. Fan 4's bit
        // is still set and so reads as off.
        QCOMPARE(int(board().reg(0x73)), 0xFE);
        QVERIFY(Fan1().Enable2WireMeasurement());
        QVERIFY(!Fan4().Enable2WireMeasurement());

        board().setReg(0x78, 0x00);
        Fan4().SetEnableContinuousTACHMeasurement(true);
        Fan2().SetEnableFastTachMeasurements(true);
        // 0x80 is fan 4's own continuous bit. 0x08 is the fast measurement bit, shared by the
        // fans: set through Fan2, it is read through Fan1.
        QCOMPARE(int(board().reg(0x78)), 0x88);
        QVERIFY(Fan4().EnableContinuousTACHMeasurement());
        QVERIFY(Fan1().EnableFastTachMeasurements());

        board().setReg(0x7D, 0x0C);
        // This setting is also inverted, on bit 3, which is the upper bit of the two-bit input
        // threshold as well. Setting it true turns 0x0C into 0x04 and with it alters the threshold
        // field.
        QVERIFY(!Fan1().FanSpeedAt100POnTHERM());
        QCOMPARE(Fan1().InputThreshold(), 3);
        Fan1().SetFanSpeedAt100POnTHERM(true);
        QCOMPARE(int(board().reg(0x7D)), 0x04);
        board().setReg(0x7D, 0xF3);
        Fan2().SetInputThreshold(2);
        // Code 2 goes into bits 3:2, so 0xF3 gains 0x08.
        QCOMPARE(int(board().reg(0x7D)), 0xFB);
    }

    void fanNumbersItsOutputs() {
        // The number given to the fan in setUpObjects has to reach its PWM and acoustics objects,
        // which choose their registers and bits by it.
        QCOMPARE(int(Fan3().PWM().FanNumber()), 3);
        QCOMPARE(int(Fan3().Acoustics().FanNumber()), 3);
        // Repeated calls must return the same object; callers may keep the reference.
        QCOMPARE(&Fan3().PWM(), &Fan3().PWM());
        QCOMPARE(&Fan1(), &Fan1());
    }

    void unsetFanTransfersNothing() {
        resetModelState();
        Fan& f = Fan1();
        // These getters fall back to 0 or false without an address or number, so a window can be
        // drawn before start-up has set the objects.
        QCOMPARE(f.FanSpeed(), 0.0f);
        QCOMPARE(f.Limit(), 0.0f);
        QCOMPARE(int(f.PulsesPerRev()), 0);
        QVERIFY(!f.MaskInterrupt());
        QVERIFY(!f.Enable2WireMeasurement());
        QVERIFY(!f.EnableContinuousTACHMeasurement());
        QCOMPARE(int(f.PWM().PWMDutyCycle()), 0);
        QCOMPARE(f.PWM().FanBehavior(), 0);
        QVERIFY(!f.Acoustics().EnablePWMRampup());
        f.SetLimit(1000);
        f.SetPulsesPerRev(2);
        f.SetMaskInterrupt(true);
        f.SetEnable2WireMeasurement(true);
        f.SetEnableContinuousTACHMeasurement(true);
        f.PWM().SetPWMDutyCycle(10);
        f.PWM().SetFanBehavior(3);
        f.PWM().SetFrequency(3);
        f.Acoustics().SetPWMRampup(3);
        // The fixed registers of the pulses and the continuous measurement are still read, but
        // without a fan number there is no field in them: nothing is written.
        QCOMPARE(ops(), QStringList({"r7B", "r78", "r7B", "r78"}));
        board().clearTrace();
        // Chip-wide bits do not depend on the fan number.
        f.SetEnableFastTachMeasurements(true);
        f.Acoustics().SetSyncFanSpeedMeasurements(true);
        QCOMPARE(ops(), QStringList({"r78", "w78=08", "r62", "w62=10"}));
    }

    // ---- PWM outputs ----

    void dutyCycles() {
        Fan2().PWM().SetPWMDutyCycle(128);
        Fan3().PWM().SetMinPWMDutyCycle(0x40);
        Fan1().PWM().SetMaxPWMDutyCycle(0xFF);
        // A duty cycle fills its whole register, so it is written without a read first.
        QCOMPARE(ops(), QStringList({"w31=80", "w66=40", "w38=FF"}));
        QCOMPARE(int(Fan2().PWM().PWMDutyCycle()), 128);
        QCOMPARE(int(Fan3().PWM().MinPWMDutyCycle()), 0x40);
        QCOMPARE(int(Fan1().PWM().MaxPWMDutyCycle()), 0xFF);
    }

    void pwmConfigFields() {
        // 0xB5 is binary 101 1 0 101: behaviour 5 in bits 7:5, inversion in bit 4, the slow bit 3
        // clear and spin-up 5 in bits 2:0.
        board().setReg(0x5C, 0xB5);
        PWM& p = Fan1().PWM();
        QCOMPARE(p.FanBehavior(), 5);
        QVERIFY(p.InvertPWM());
        QCOMPARE(p.FanSpinupTimeout(), 5);
        board().clearTrace();
        p.SetFanSpinupTimeout(2);
        // Even right after the getters the set reads 0x5C afresh, then replaces the low three
        // bits: 0xB5 to 0xB2.
        QCOMPARE(ops(), QStringList({"r5C", "w5C=B2"}));
    }

    // A cancelled read gives 0 like any get side, not the fields an earlier read kept.
    void pwmConfigGetAfterCancelledReadGivesZero() {
        board().setReg(0x5C, 0xB5);
        PWM& p = Fan1().PWM();
        QCOMPARE(p.FanBehavior(), 5);
        // Three failures with three answers, one for each getter below, since each of them reads
        // the register itself.
        board().faults().parse(QStringLiteral("usb-read@2E:5C#3"));
        for (int i = 0; i < 3; ++i)
            bench().messages().answer(winui::MsgResult::Cancel);
        QCOMPARE(p.FanBehavior(), 0);
        QVERIFY(!p.InvertPWM());
        QCOMPARE(p.FanSpinupTimeout(), 0);
        QCOMPARE(bench().messages().boxes().size(), 3);
        // The next set reads the chip again and keeps its other fields.
        board().clearTrace();
        p.SetFanSpinupTimeout(2);
        // The failed reads have left no zeros behind: behaviour 5 and the inversion are still in
        // the byte written.
        QCOMPARE(ops(), QStringList({"r5C", "w5C=B2"}));
    }

    // A fresh object must not clear the chip's other fields (an inverted output could stop a fan).
    void pwmConfigSetKeepsTheChipsOtherFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // 0x1D is 000 1 1 101; behaviour 2 makes the top bits 010, giving 0x5D with the lower five
        // bits untouched.
        QTest::newRow("behaviour") << 0 << 2 << 0x1D << 0x5D;
        QTest::newRow("invert off") << 1 << 0 << 0xFF << 0xEF;
        QTest::newRow("invert on") << 1 << 1 << 0x00 << 0x10;
        QTest::newRow("spin-up") << 2 << 7 << 0xF8 << 0xFF;
    }
    void pwmConfigSetKeepsTheChipsOtherFields() {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(int, before);
        QFETCH(int, after);
        board().setReg(0x5E, static_cast<uint8_t>(before));
        PWM& p = Fan3().PWM();
        if (field == 0)
            p.SetFanBehavior(value);
        else if (field == 1)
            p.SetInvertPWM(value);
        else
            p.SetFanSpinupTimeout(value);
        QCOMPARE(int(board().reg(0x5E)), after);
    }

    void pwmConfigSetKeepsASlowBitWrittenElsewhere() {
        start(ChipModel::XFC5246);
        board().setReg(0x5D, 0x20);
        PWM& p = Fan2().PWM();
        // This read makes the PWM object see 0x20, a byte that is out of date once the slow bit is
        // set through another object.
        QCOMPARE(p.FanBehavior(), 1);
        IntTempEx().SetSlowBit(true);
        p.SetFanSpinupTimeout(4);
        // 0x20 with the slow bit 0x08 and spin-up 4 is 0x2C. Writing from the byte read earlier
        // would give 0x24 and lose the slow bit.
        QCOMPARE(int(board().reg(0x5D)), 0x2C);
        QVERIFY(IntTempEx().SlowBit());
    }

    void frequencyAndHighFrequencyMode() {
        start(ChipModel::XFC5243);
        // 0xC8 holds a range code in the high nibble, the high frequency mode in bit 3 and
        // frequency 0 in bits 2:0. Each setter has to leave the other two parts alone: 0xC8 to
        // 0xCB to 0xC3.
        board().setReg(0x5F, 0xC8);
        Fan1().PWM().SetFrequency(3);
        QCOMPARE(int(board().reg(0x5F)), 0xCB);
        QVERIFY(Fan1().PWM().HighFreqModeEnabled());
        Fan1().PWM().SetHighFreqModeEnabled(false);
        QCOMPARE(int(board().reg(0x5F)), 0xC3);
        QCOMPARE(Fan1().PWM().Frequency(), 3);
    }

    void highFrequencyModeOnlyOnItsModels_data() {
        QTest::addColumn<int>("model");
        QTest::newRow("XFC5231") << int(ChipModel::XFC5231);
        QTest::newRow("XFC5232") << int(ChipModel::XFC5232);
    }
    void highFrequencyModeOnlyOnItsModels() {
        QFETCH(int, model);
        start(ChipModel(model));
        // Bit 3 is set on purpose: on these models the getter must say false without even reading
        // it, and the setter must not clear it.
        board().setReg(0x60, 0x08);
        QVERIFY(!Fan2().PWM().HighFreqModeEnabled());
        Fan2().PWM().SetHighFreqModeEnabled(false);
        QCOMPARE(ops(), QStringList());
        Fan2().PWM().SetFrequency(5);
        // The frequency can still be set, and it carries the unknown bit 3 along: 0x08 with code 5
        // is 0x0D.
        QCOMPARE(ops(), QStringList({"r60", "w60=0D"}));
    }

    void fan4PwmHasNoRegisters() {
        PWM& p = Fan4().PWM();
        QCOMPARE(p.FanSpinupTimeout(), 0);
        p.SetFanSpinupTimeout(3);
        p.SetPWMDutyCycle(3);
        QCOMPARE(int(p.PWMDutyCycle()), 0);
        // ReadPWMConfig reports failure, since there is no register to read for this output; the
        // getters then give 0.
        QVERIFY(!p.ReadPWMConfig());
        QCOMPARE(ops(), QStringList());
    }

    // ---- acoustic enhancement ----

    void acoustics() {
        // The Tmin bits here are inverted: a clear bit means enabled, so disabling it for fan 2
        // sets bit 6, 0x40.
        board().setReg(0x62, 0x00);
        QVERIFY(Fan2().Acoustics().EnableTmin_HystBelow());
        Fan2().Acoustics().SetEnableTmin_HystBelow(false);
        QCOMPARE(int(board().reg(0x62)), 0x40);

        // Fans 2 and 3 share 0x63. Fan 2 has the enable bit 7 and the rate in bits 6:4, fan 3 bit
        // 3 and bits 2:0.
        board().setReg(0x63, 0x80);
        QVERIFY(Fan2().Acoustics().EnablePWMRampup());
        QVERIFY(!Fan3().Acoustics().EnablePWMRampup());
        Fan3().Acoustics().SetEnablePWMRampup(true);
        QCOMPARE(int(board().reg(0x63)), 0x88);

        board().setReg(0x63, 0xFF);
        Fan2().Acoustics().SetPWMRampup(5);
        // Binary 1 111 1 111 with fan 2's rate set to 5 is 1 101 1 111, 0xDF; fan 3 still reads 7.
        QCOMPARE(int(board().reg(0x63)), 0xDF);
        QCOMPARE(Fan2().Acoustics().PWMRampup(), 5);
        QCOMPARE(Fan3().Acoustics().PWMRampup(), 7);

        // Fan 1 has its rate and enable bit in 0x62, next to the Tmin bits and the shared sync
        // bit.
        board().setReg(0x62, 0xFF);
        QCOMPARE(Fan1().Acoustics().PWMRampup(), 7);
        QVERIFY(Fan1().Acoustics().EnablePWMRampup());

        board().clearTrace();
        // Works through fan 4 because the sync bit, bit 4 of 0x62, belongs to the chip and not to
        // a fan.
        Fan4().Acoustics().SetSyncFanSpeedMeasurements(false);
        QCOMPARE(int(board().reg(0x62)), 0xEF);
        QVERIFY(!Fan1().Acoustics().SyncFanSpeedMeasurements());
        board().clearTrace();
        // Fan 4 has no field of its own here. The result is false although the Tmin bits are
        // inverted, so it is a fallback and not a decoded zero.
        QVERIFY(!Fan4().Acoustics().EnableTmin_HystBelow());
        QCOMPARE(Fan4().Acoustics().PWMRampup(), 0);
        Fan4().Acoustics().SetPWMRampup(1);
        Fan4().Acoustics().SetEnablePWMRampup(false);
        QCOMPARE(ops(), QStringList());
    }

    // ---- voltages ----

    void voltageValue_data() {
        QTest::addColumn<int>("input");
        QTest::newRow("Vcc") << 0;
        QTest::newRow("Vccp") << 1;
        QTest::newRow("V25") << 2;
        QTest::newRow("V5") << 3;
        QTest::newRow("V12") << 4;
    }
    void voltageValue() {
        QFETCH(int, input);
        Voltage* inputs[] = {&Vcc(), &Vccp(), &V25(), &V5(), &V12()};
        Voltage& v = *inputs[input];
        const double step = v.MinVoltage();
        // Covers the whole byte range, as a rounding slip could show at a few counts only.
        for (int count = 0; count <= 255; ++count) {
            board().setReg(static_cast<uint8_t>(v.ValueAddrPtr()), static_cast<uint8_t>(count));
            // The value is rounded to millivolts, and count 0 counts as 1: for Vccp that gives
            // 0.0117, shown as 0.012.
            const double expected = std::nearbyint((count ? count : 1) * step * 1000) / 1000;
            QCOMPARE(v.Value(), expected);
        }
    }

    // Every count read as a limit and written back stays the same count.
    void voltageLimitRoundTrips_data() { voltageValue_data(); }
    void voltageLimitRoundTrips() {
        QFETCH(int, input);
        Voltage* inputs[] = {&Vcc(), &Vccp(), &V25(), &V5(), &V12()};
        Voltage& v = *inputs[input];
        for (int count = 0; count <= 255; ++count) {
            board().setReg(static_cast<uint8_t>(v.HighLimitPtr()), static_cast<uint8_t>(count));
            board().setReg(static_cast<uint8_t>(v.LowLimitPtr()), static_cast<uint8_t>(count));
            const double high = v.HighLimit();
            // Unlike the measured value, a limit is neither rounded nor raised from 0. The setter
            // depends on that to find the count again.
            QCOMPARE(high, count * v.MinVoltage());
            // count * step / step can land just below the count in floating point; cutting that
            // off would lower the limit by one at each read and write.
            v.SetHighLimit(high);
            v.SetLowLimit(v.LowLimit());
            QCOMPARE(int(board().reg(static_cast<uint8_t>(v.HighLimitPtr()))), count);
            QCOMPARE(int(board().reg(static_cast<uint8_t>(v.LowLimitPtr()))), count);
        }
    }

    // A limit read and written back writes the count it read, for every count of every input,
    // also when the value went through single precision on the way (the gauges hold floats):
    // exactly one read and one write per limit, and the write carries the count.
    void voltageLimitWritesBackItsCount_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("single");
        // Must keep the order of the inputs array in the test, which is indexed with the same
        // number.
        const char* names[] = {"Vcc", "Vccp", "V25", "V5", "V12"};
        for (int input = 0; input < 5; ++input) {
            QTest::addRow("%s double", names[input]) << input << false;
            QTest::addRow("%s float", names[input]) << input << true;
        }
    }
    void voltageLimitWritesBackItsCount() {
        QFETCH(int, input);
        QFETCH(bool, single);
        Voltage* inputs[] = {&Vcc(), &Vccp(), &V25(), &V5(), &V12()};
        Voltage& v = *inputs[input];
        const QString low = hexByte(v.LowLimitPtr());
        const QString high = hexByte(v.HighLimitPtr());
        for (int count = 0; count <= 255; ++count) {
            board().setReg(static_cast<uint8_t>(v.LowLimitPtr()), static_cast<uint8_t>(count));
            board().setReg(static_cast<uint8_t>(v.HighLimitPtr()), static_cast<uint8_t>(count));
            board().clearTrace();
            if (single) {
                // The cast picks the float overload. The product rounded to single precision can
                // lie further below the true multiple than double rounding does, so that overload
                // has to allow for more.
                v.SetLowLimit(static_cast<float>(v.LowLimit()));
                v.SetHighLimit(static_cast<float>(v.HighLimit()));
            } else {
                v.SetLowLimit(v.LowLimit());
                v.SetHighLimit(v.HighLimit());
            }
            const QString w = "=" + hexByte(count);
            // The read comes from the getter in the argument and the write from the setter. The
            // setter adds no read of its own.
            QCOMPARE(ops(), QStringList({"r" + low, "w" + low + w, "r" + high, "w" + high + w}));
        }
    }

    void voltageLimitCounts_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("count");
        // 3.3 / 0.0171 = 192.98, which is cut to 192: a limit between two counts takes the lower
        // one.
        QTest::newRow("3.3 / 0.0171") << 0.0171 << 3.3 << 192;
        // Count 192 is 3.2832 V. The allowance for rounding errors must stay smaller than this 0.1
        // mV gap, or 191 would turn into 192.
        QTest::newRow("0.1 mV below count 192 / 0.0171") << 0.0171 << 3.2831 << 191;
        QTest::newRow("11.999 / 0.0625") << 0.0625 << 11.999 << 191;
        QTest::newRow("5 / 0.0171 limited") << 0.0171 << 5.0 << 255;
        QTest::newRow("0") << 0.0171 << 0.0 << 0;
        QTest::newRow("rounds to 0.000") << 0.0171 << 0.0004 << 0;
        QTest::newRow("0.01") << 0.0171 << 0.01 << 0;
        QTest::newRow("negative") << 0.0171 << -1.0 << 0;
        // NaN fails ordinary comparisons, so it needs to be caught before it is turned into a
        // count; it ends at 0 like a negative value.
        QTest::newRow("NaN") << 0.0171 << std::nan("") << 0;
        QTest::newRow("12 / 0.0625") << 0.0625 << 12.0 << 192;
        // With a step of 0 the division would have no meaning. The setter puts in 1e-8 as the
        // step, and 1 / 1e-8 is far above 255, so the count is limited to 255.
        QTest::newRow("no scale") << 0.0 << 1.0 << 255;
        QTest::newRow("no scale, rounds to 0") << 0.0 << 0.0004 << 0;
    }
    void voltageLimitCounts() {
        QFETCH(double, step);
        QFETCH(double, volts);
        QFETCH(int, count);
        Vcc().SetMinVoltage(step);
        // 0x77 matches none of the expected counts, so the register starts out different from each
        // result.
        board().setReg(0x49, 0x77);
        Vcc().SetHighLimit(volts);
        QCOMPARE(ops(), QStringList({"w49=" + hexByte(count)}));
        // The replacement step is checked just for the row that reaches the division; volts that
        // round to 0 give count 0 without needing a step.
        if (step == 0 && count)
            QCOMPARE(Vcc().MinVoltage(), 1e-8);
    }

    // The same values in single precision: between two counts the count still rounds down.
    void voltageLimitCountsSingle_data() { voltageLimitCounts_data(); }
    void voltageLimitCountsSingle() {
        QFETCH(double, step);
        QFETCH(double, volts);
        QFETCH(int, count);
        Vcc().SetMinVoltage(step);
        board().setReg(0x48, 0x77);
        // Runs the same table through the float overload, on the other limit register, so both
        // setters see the table.
        Vcc().SetLowLimit(static_cast<float>(volts));
        QCOMPARE(ops(), QStringList({"w48=" + hexByte(count)}));
    }

    // Integers of any width still find an overload: the float one does not make them ambiguous.
    void voltageLimitSettersTakeAnyNumber() {
        // Checked at compile time: an ambiguous call stops the build. The calls below then show
        // that int and unsigned give the right count, 12 / 0.0625 = 192 = 0xC0.
        static_assert(requires(Voltage & v) {
            v.SetLowLimit(1);
            v.SetLowLimit(1u);
            v.SetLowLimit(1L);
            v.SetLowLimit(short(1));
            v.SetLowLimit(1.0f);
            v.SetLowLimit(1.0);
            v.SetHighLimit(1LL);
            v.SetHighLimit(1.0f);
        });
        V12().SetHighLimit(12);
        V12().SetLowLimit(12u);
        QCOMPARE(ops(), QStringList({"w4D=C0", "w4C=C0"}));
    }

    void voltageEdgeCases() {
        board().setReg(0x21, 0);
        QCOMPARE(Vccp().Value(), 0.012);
        board().setReg(0x21, 100);
        QCOMPARE(Vccp().Value(), 1.17);
        Vcc().SetHighLimit(3.3);
        // The limit comes back as 3.2832, the voltage of the count stored, not as the 3.3 asked
        // for.
        QCOMPARE(Vcc().HighLimit(), 192 * 0.0171);
        board().setReg(0x48, 0);
        QCOMPARE(Vcc().LowLimit(), 0.0);
    }

    void unsetVoltageTransfersNothing() {
        resetModelState();
        QCOMPARE(V12().Value(), 0.0);
        QCOMPARE(V12().LowLimit(), 0.0);
        QCOMPARE(V12().HighLimit(), 0.0);
        V12().SetLowLimit(1);
        V12().SetHighLimit(1);
        QCOMPARE(ops(), QStringList());
    }

    // ---- second-family options ----

    void temp46() {
        start(ChipModel::XFC5246);
        // The set side runs the other way: True clears the channel's bit, False sets it.
        board().setReg(0x7C, 0x81);
        ExtTemp2Ex().SetTHERMTempLimitEnabled(true);
        QCOMPARE(int(board().reg(0x7C)), 0x01);
        QVERIFY(!ExtTemp2Ex().THERMTempLimitEnabled());
        ExtTemp2Ex().SetTHERMTempLimitEnabled(false);
        QCOMPARE(int(board().reg(0x7C)), 0x81);
        QVERIFY(ExtTemp2Ex().THERMTempLimitEnabled());
        QVERIFY(!IntTempEx().THERMTempLimitEnabled());
        // Bits 0 and 3 stand for the settings of others in this register. Two channels add their
        // own bits, 0x20 and 0x40 together, and 0x09 becomes 0x69.
        board().setReg(0x7C, 0x09);
        ExtTemp1Ex().SetTHERMTempLimitEnabled(false);
        IntTempEx().SetTHERMTempLimitEnabled(false);
        QCOMPARE(int(board().reg(0x7C)), 0x69);

        board().setReg(0x78, 0xF0);
        IntTempEx().SetTHERMTimerEnabled(true);
        QCOMPARE(int(board().reg(0x78)), 0xF2);

        board().setReg(0x63, 0x8B);
        IntTempEx().SetTempRampupTime(5);
        // 0x8B is 1 000 1 011; time 5 fills bits 6:4 and gives 1 101 1 011, 0xDB. These are the
        // bits that Fan2's acoustics uses for its rate.
        QCOMPARE(int(board().reg(0x63)), 0xDB);
        QCOMPARE(IntTempEx().TempRampupTime(), 5);
        board().setReg(0x62, 0xFF);
        ExtTemp1Ex().SetTempRampupTime(3);
        QCOMPARE(int(board().reg(0x62)), 0xFB);

        board().setReg(0x63, 0x00);
        IntTempEx().SetEnableSlowTempRamp(true);
        // The internal channel has bit 7 and ExtTemp2Ex bit 3, so the second set must add to the
        // first: 0x80, then 0x88.
        QCOMPARE(int(board().reg(0x63)), 0x80);
        ExtTemp2Ex().SetEnableSlowTempRamp(true);
        QCOMPARE(int(board().reg(0x63)), 0x88);

        board().setReg(0x73, 0x10);
        board().clearTrace();
        // A new object has no channel number. What depends on a channel gives false or 0 and
        // transfers nothing, while averaging sits in a fixed register and is still read.
        Temp46 fresh;
        QVERIFY(!fresh.SlowBit());
        QVERIFY(!fresh.THERMTempLimitEnabled());
        QCOMPARE(fresh.TempRampupTime(), 0);
        fresh.SetSlowBit(true);
        QCOMPARE(ops(), QStringList());
        QVERIFY(fresh.AveragingOn());
        QCOMPARE(ops(), QStringList({"r73"}));
    }

    // ---- interrupt status ----

    void interrupts_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("earlier"); // read once before, in the same order; none: a fresh start
        QTest::addColumn<QList<int>>("regs");    // 0x41, 0x42, 0x75, 0x78, 0x7D
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QStringList>("setFlags");
        const auto m5243 = int(ChipModel::XFC5243), m5246 = int(ChipModel::XFC5246),
                   m5231 = int(ChipModel::XFC5231);
        // On this model the timer registers 0x78 and 0x7D are read even when status 1 is clear,
        // and status 2 is left alone although it is full of ones.
        QTest::newRow("5243 quiet") << m5243 << QList<int>{} << QList<int>{0x00, 0xFF, 0xFF, 0x00, 0x00}
                                    << QStringList{"r41", "r78", "r7D"} << QStringList{};
        QTest::newRow("5243 timeout without status 2")
            << m5243 << QList<int>{} << QList<int>{0x08, 0xFF, 0xFF, 0x00, 0x00}
            << QStringList{"r41", "r78", "r7D"} << QStringList{};
        QTest::newRow("5243 timeout")
            << m5243 << QList<int>{} << QList<int>{0x88, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"r41", "r78", "r7D", "r75", "r42", "r78", "r7D"} << QStringList{"IntTHERMTimeout"};
        QTest::newRow("5246 status 1")
            << m5246 << QList<int>{} << QList<int>{0x77, 0x00, 0x00, 0x02, 0x01}
            << QStringList{"r41", "r78", "r7D"} << QStringList{"Int25VTrip", "IntVccpTrip",  "IntVccTrip",
                                                               "IntD1Trip",  "IntLocalTrip", "IntD2Trip"};
        // Bit 7 of 0x41 announces status 2. Then 0x75 is read before 0x42, and the timer registers
        // once more. In 0x42, bit 0 is the 12 V flag and bit 2 fan 1: 0x05 gives both.
        QTest::newRow("5246 12 V") << m5246 << QList<int>{} << QList<int>{0x80, 0x05, 0x01, 0x00, 0x00}
                                   << QStringList{"r41", "r78", "r7D", "r75", "r42", "r78", "r7D"}
                                   << QStringList{"Int12VTrip", "IntFan1Trip"};
        QTest::newRow("5246 fan 1 is not 12 V")
            << m5246 << QList<int>{} << QList<int>{0x80, 0x04, 0x01, 0x00, 0x00}
            << QStringList{"r41", "r78", "r7D", "r75", "r42", "r78", "r7D"} << QStringList{"IntFan1Trip"};
        QTest::newRow("5246 12 V masked off")
            << m5246 << QList<int>{} << QList<int>{0x80, 0x01, 0x00, 0x00, 0x00}
            << QStringList{"r41", "r78", "r7D", "r75", "r42", "r78", "r7D"} << QStringList{};
        // The XFC5231 reads 0x42 straight after 0x41 and does not touch 0x75. Bit 1 of 0x42 is the
        // THERM trip, and the values 0x02 and 0x01 in 0x78 and 0x7D make the timeout.
        QTest::newRow("5231 THERM timeout")
            << m5231 << QList<int>{} << QList<int>{0x80, 0x02, 0xFF, 0x02, 0x01}
            << QStringList{"r41", "r42", "r78", "r7D"} << QStringList{"IntTHERMTrip", "IntTHERMTimeout"};
        // 0xDD has bit 1 clear, so there is no THERM trip. Bit 0 is set in both status registers,
        // yet neither the 12 V nor the 2.5 V flag appears on this model.
        QTest::newRow("5231 status 2")
            << m5231 << QList<int>{} << QList<int>{0xFF, 0xDD, 0xFF, 0x00, 0x00}
            << QStringList{"r41", "r42", "r78", "r7D"}
            << QStringList{"IntVccpTrip", "IntVccTrip",  "IntD1Trip",   "IntLocalTrip", "IntD2Trip",
                           "IntFan1Trip", "IntFan2Trip", "IntFan3Trip", "IntD1Fault",   "IntD2Fault"};
        // Every status-2 flag set by an earlier read goes back to False once status 1 bit 7 reads
        // clear; the status-1 flags are still read.
        QTest::newRow("5231 status 2 flags cleared")
            << m5231 << QList<int>{0xFF, 0xDE, 0xFF, 0x02, 0x01} << QList<int>{0x7F, 0xDE, 0xFF, 0x02, 0x01}
            << QStringList{"r41"}
            << QStringList{"IntVccpTrip", "IntVccTrip", "IntD1Trip", "IntLocalTrip", "IntD2Trip"};
        QTest::newRow("5246 status 2 flags cleared")
            << m5246 << QList<int>{0xFF, 0xDE, 0x00, 0x02, 0x01} << QList<int>{0x77, 0xDE, 0x00, 0x02, 0x02}
            << QStringList{"r41", "r78", "r7D"} << QStringList{"Int25VTrip", "IntVccpTrip",  "IntVccTrip",
                                                               "IntD1Trip",  "IntLocalTrip", "IntD2Trip"};
    }
    void interrupts() {
        QFETCH(int, model);
        QFETCH(QList<int>, earlier);
        QFETCH(QList<int>, regs);
        QFETCH(QStringList, reads);
        QFETCH(QStringList, setFlags);
        start(ChipModel(model));
        // The order matches the columns earlier and regs, so entry i of a list belongs to address
        // i.
        const uint8_t addresses[] = {0x41, 0x42, 0x75, 0x78, 0x7D};
        Interrupt& in = InterruptStatus();
        if (!earlier.isEmpty()) {
            for (int i = 0; i < 5; ++i)
                board().setReg(addresses[i], static_cast<uint8_t>(earlier[i]));
            in.ReadInterrupt();
            // The earlier read set every status-2 flag.
            QVERIFY(in.IntTHERMTrip() && in.IntTHERMTimeout() && in.IntFan1Trip() && in.IntFan2Trip() &&
                    in.IntFan3Trip() && in.IntD1Fault() && in.IntD2Fault());
            // The first read must not count in the list of transfers compared below; the flags it
            // set are meant to stay.
            board().clearTrace();
        }
        for (int i = 0; i < 5; ++i)
            board().setReg(addresses[i], static_cast<uint8_t>(regs[i]));
        in.ReadInterrupt();
        QCOMPARE(ops(), reads);
        // Lists the flags by name, expected or not, so a flag that is set by mistake shows up in
        // the failure text.
        const std::pair<const char*, bool> flags[] = {
            {"IntTHERMTrip", in.IntTHERMTrip()}, {"IntTHERMTimeout", in.IntTHERMTimeout()},
            {"IntVidChange", in.IntVidChange()}, {"IntD1Fault", in.IntD1Fault()},
            {"IntD2Fault", in.IntD2Fault()},     {"IntD1Trip", in.IntD1Trip()},
            {"IntD2Trip", in.IntD2Trip()},       {"IntLocalTrip", in.IntLocalTrip()},
            {"IntFan1Trip", in.IntFan1Trip()},   {"IntFan2Trip", in.IntFan2Trip()},
            {"IntFan3Trip", in.IntFan3Trip()},   {"IntFan4Trip", in.IntFan4Trip()},
            {"Int12VTrip", in.Int12VTrip()},     {"Int5VTrip", in.Int5VTrip()},
            {"IntVccTrip", in.IntVccTrip()},     {"IntVccpTrip", in.IntVccpTrip()},
            {"Int25VTrip", in.Int25VTrip()}};
        QStringList set;
        for (const auto& [name, value] : flags)
            if (value)
                set << QLatin1String(name);
        // Both lists are sorted, so a row may name its flags in whatever order reads best.
        set.sort();
        setFlags.sort();
        QCOMPARE(set, setFlags);
    }

    void interruptFlagsKeepTheirValues() {
        start(ChipModel::XFC5246);
        board().setReg(0x41, 0x80);
        board().setReg(0x75, 0x01);
        board().setReg(0x42, 0x01);
        InterruptStatus().ReadInterrupt();
        QVERIFY(InterruptStatus().Int12VTrip());
        // Bit 7 of 0x41 stays set, so the second read gets to status 2 again. With bit 0 of 0x75
        // clear the 12 V flag is not assigned and keeps the old true.
        board().setReg(0x75, 0x00);
        board().setReg(0x42, 0x00);
        InterruptStatus().ReadInterrupt();
        QVERIFY(InterruptStatus().Int12VTrip()); // not assigned this time
        // Moves on to the timeout flag: bit 3 of 0x41 and the pair 0x02 and 0x01 in 0x78 and 0x7D
        // set it.
        board().setReg(0x41, 0x88);
        board().setReg(0x78, 0x02);
        board().setReg(0x7D, 0x01);
        InterruptStatus().ReadInterrupt();
        QVERIFY(InterruptStatus().IntTHERMTimeout());
        // The timeout condition fails (0x7D bits 1:0 = 10): the flag keeps its value.
        board().setReg(0x41, 0x80);
        board().setReg(0x7D, 0x02);
        InterruptStatus().ReadInterrupt();
        QVERIFY(InterruptStatus().IntTHERMTimeout());
    }

    // ---- failures ----

    // A read cancelled in the adapter's error box must not become a zero byte written back.
    void cancelledReadWritesNothing_data() {
        // The row carries an index because a std::function cannot be stored in a data column
        // without registering a type.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(rmwCases().size()); ++i)
            QTest::newRow(rmwCases()[i].name) << i;
    }
    void cancelledReadWritesNothing() {
        QFETCH(int, index);
        const RmwCase& c = rmwCases()[index];
        // The second family is needed: on an XFC5231 the high frequency setter would transfer
        // nothing, so its read could not fail.
        start(ChipModel::XFC5246);
        // Neither 0x00 nor 0xFF, so a zero byte written back, or one changed bit, would be
        // noticed.
        board().setReg(c.reg, 0xA5);
        board().faults().parse("usb-read@2E:" + hexByte(c.reg) + "#1");
        bench().messages().answer(winui::MsgResult::Cancel);
        c.set();
        // The box proves that the faulty read really took place; without this a setter that did
        // nothing would pass.
        QCOMPARE(bench().messages().texts(), QStringList({"USB Vendor Request Error, close software?"}));
        // Looks at the whole list and not just at c.reg, since some setters write a second
        // register, as the cycle time does with 0x36.
        for (const QString& op : ops())
            QVERIFY2(!op.startsWith(QLatin1Char('w')), qPrintable(op));
        QCOMPARE(int(board().reg(c.reg)), 0xA5);
    }

    void smbusFailureReachesTheCaller() {
        // On this bus the failure comes as an exception instead of an error box, and the setter
        // has to let it pass.
        bench().useSMBus();
        // With no # count the fault lasts until it is cleared.
        board().faults().parse(QStringLiteral("smbus-read@2E:5F"));
        board().setReg(0x5F, 0xA5);
        QVERIFY_THROWS_EXCEPTION(XfcError, Fan1().PWM().SetFrequency(1));
        QCOMPARE(int(board().reg(0x5F)), 0xA5);
        board().faults().clear();
        Fan1().PWM().SetFrequency(1);
        // After the fault is gone the same object works again: 0xA5 with frequency code 1 in bits
        // 2:0 is 0xA1.
        QCOMPARE(int(board().reg(0x5F)), 0xA1);
    }
};

QTEST_MAIN(TestModel)
#include "tst_model.moc"
