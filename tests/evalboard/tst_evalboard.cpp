/*
 * Exercises a simulated evaluation board and checks what its chip shows in its registers: fan
 * duty, tach counts, temperatures, status bits, supplies and the bus trace. Most tests start from
 * the register file of benchSeed, change the few registers they care about, build an EvalBoard
 * from it, move simulated time with advance and read the result back. readReg and writeReg go over
 * the bus and so have the side effects of a bus access, while reg and setReg look at or change a
 * register directly. Registers stay as seeded until the clock first runs, so a test has to advance
 * before it can expect a computed value. Real time matters only to the RealTimeDriver test and the
 * trace file test.
 */
#include "platform/evalboard/evalboard.h"
#include "platform/evalboard/realtimedriver.h"

#include <QtTest>

#include <memory>

using evalboard::Channel;
using evalboard::ChipModel;
using evalboard::EvalBoard;
using RegisterFile = std::array<uint8_t, 256>;

// Lets ChipModel travel through the QVariant storage behind addColumn and QFETCH in the
// data-driven tests.
Q_DECLARE_METATYPE(ChipModel)

namespace {
constexpr auto Usb = EvalBoard::Medium::Usb;

// A chip as it comes up on the bench: 25, 32 and 45 degrees in offset-64 coding, fans at 2000,
// 1500 and 2500 RPM, supplies at their nominal count, wide limits, the power-on fan settings.
RegisterFile benchSeed() {
    // Value-initialised, so a register not named below starts at 0. Tests that need another start
    // value set it on their own copy.
    RegisterFile r{};
    // 0xC0 is 192, the middle of the 190 to 194 band that suppliesSitNearNominal accepts.
    r[0x21] = r[0x22] = 0xC0;
    r[0x25] = 0x59;
    r[0x26] = 0x60;
    r[0x27] = 0x6D;
    // A count is 5400000 / RPM: 2700 gives 2000 RPM, 3600 gives 1500, 2160 gives 2500, and the
    // fourth fan's 5400 gives 1000. The loop stores the low byte at the even address.
    const uint16_t counts[] = {2700, 3600, 2160, 5400};
    for (int f = 0; f < 4; ++f) {
        r[0x28 + 2 * f] = static_cast<uint8_t>(counts[f] & 0xFF);
        r[0x29 + 2 * f] = static_cast<uint8_t>(counts[f] >> 8);
        // A limit of 0xFFFF is the largest count there is, so no fan counts as too slow until a
        // test lowers it.
        r[0x54 + 2 * f] = r[0x55 + 2 * f] = 0xFF;
    }
    // Pairs of low and high limit at their extremes, so that a reading causes no violation unless
    // a test moves a limit.
    for (uint8_t p = 0x44; p <= 0x4C; p += 2) {
        r[p] = 0x00;
        r[p + 1] = 0xFF;
    }
    for (uint8_t p = 0x4E; p <= 0x52; p += 2) {
        r[p] = 0x01;
        r[p + 1] = 0xFF;
    }
    r[0x38] = r[0x39] = r[0x3A] = 0xFF;
    // The top three bits select the behaviour code. 0x82 is code 4, disabled, so these outputs
    // drop to duty 0 once the clock runs unless a test selects another code.
    r[0x5C] = r[0x5D] = r[0x5E] = 0x82;
    r[0x5F] = r[0x60] = r[0x61] = 0xC4;
    r[0x64] = r[0x65] = r[0x66] = 0x80;
    // Offset-64 values: 0x9A is a Tmin of 90 degrees and the 0xA4 below is a THERM limit of 100,
    // both far above the starting temperatures.
    r[0x67] = r[0x68] = r[0x69] = 0x9A;
    r[0x6A] = r[0x6B] = r[0x6C] = 0xA4;
    r[0x6D] = 0x44;
    r[0x6E] = 0x40;
    r[0x7B] = 0x55;
    return r;
}

// Reads over the bus, so the call can change the chip: it clears latched status bits and the THERM
// timer, and a tach low byte latches its high byte. The returned status is dropped.
uint8_t readReg(EvalBoard& b, uint8_t pointer) {
    uint8_t v = 0;
    b.chipRead(Usb, b.chipAddress(), pointer, v);
    return v;
}

void writeReg(EvalBoard& b, uint8_t pointer, uint8_t value) {
    b.chipWrite(Usb, b.chipAddress(), pointer, value);
}

// The fan number starts at 1: fan 1 is at 0x28/0x29, fan 4 at 0x2E/0x2F.
int tachCount(EvalBoard& b, int fan) {
    // The low byte is read in a statement of its own because that read latches the matching high
    // byte. Within one expression the order of the two reads would be unspecified.
    const int lo = readReg(b, uint8_t(0x28 + 2 * (fan - 1)));
    return lo | readReg(b, uint8_t(0x29 + 2 * (fan - 1))) << 8;
}

// The temperature the chip shows, in offset-64 coding, with its quarter degrees.
double shownTemperature(const EvalBoard& b, Channel c) {
    // The channel's number selects both its register and its two bits in 0x77: bits 3:2 for
    // Remote1, 5:4 for Local, 7:6 for Remote2. With 0x59 and quarter bits 2 the result is 89 - 64
    // + 0.5 = 25.5. It holds only while bit 0 of 0x7C is clear.
    const int ch = int(c);
    return b.reg(uint8_t(0x25 + ch)) - 64 + ((b.reg(0x77) >> (2 + 2 * ch)) & 3) * 0.25;
}

// Puts the three outputs in manual mode (0xE2 has code 7 in its top bits) at one duty. Afterwards
// a test can change the duty with writeReg, which the chip ignores in the other modes.
void setManual(EvalBoard& b, uint8_t duty) {
    for (uint8_t out = 0; out < 3; ++out) {
        b.setReg(0x5C + out, 0xE2);
        b.setReg(0x30 + out, duty);
    }
}
} // namespace

// Qt Test finds the private slots through the meta-object. A slot with a _data partner runs once
// for each row of that table, and builds a new board each time, so rows share no chip state.
class TstEvalBoard : public QObject {
    Q_OBJECT

private slots:
    void stoppedClockKeepsTheRegisterFile();
    void heaterWarmsItsRemote_data();
    void heaterWarmsItsRemote();
    void fasterFansCool();
    void tachFollowsEffectiveDuty_data();
    void tachFollowsEffectiveDuty();
    void fan4_data();
    void fan4();
    void automaticDuty_data();
    void automaticDuty();
    void belowTmin_data();
    void belowTmin();
    void thermReleasesBelowItsHysteresis();
    void behaviourCodes_data();
    void behaviourCodes();
    void dutyWritableOnlyInManualMode();
    void temperatureCodes_data();
    void temperatureCodes();
    void statusLatchesUntilRead_data();
    void statusLatchesUntilRead();
    void tachLowByteLatchesHighByte();
    void thermTimerCounts();
    void suppliesSitNearNominal_data();
    void suppliesSitNearNominal();
    void seededNoiseRepeats();
    void realTimeDriverRunsTheClock();
    void environment_data();
    void environment();
    void traceStore_data();
    void traceStore();
    void traceFileBuffered_data();
    void traceFileBuffered();
};

void TstEvalBoard::stoppedClockKeepsTheRegisterFile() {
    RegisterFile seed = benchSeed();
    seed[0x41] = 0x90;
    seed[0x42] = 0x04;
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    // Written over the bus although the output is not in manual mode. With the clock stopped there
    // is no control loop to own the duty register, so the value sticks.
    writeReg(board, 0x30, 0x33); // automatic mode, but the chip is not running yet
    // Two equal reads show that a status read clears nothing while the clock is stopped.
    QCOMPARE(readReg(board, 0x41), 0x90);
    QCOMPARE(readReg(board, 0x41), 0x90);
    QCOMPARE(readReg(board, 0x42), 0x04);
    QCOMPARE(readReg(board, 0x30), 0x33);
    QCOMPARE(tachCount(board, 1), 2700);
    QVERIFY(!board.running());
    QCOMPARE(board.elapsed(), 0.0);
    // Runs after the bus reads above, so it also shows that they left 0x41 and 0x42 alone. 0x30
    // was written on purpose, and 0x3D and 0x3E are not held to the seed.
    for (int p = 0; p < 256; ++p)
        if (p != 0x30 && p != 0x3D && p != 0x3E)
            QCOMPARE(board.reg(uint8_t(p)), seed[p]);
}

void TstEvalBoard::heaterWarmsItsRemote_data() {
    QTest::addColumn<uint8_t>("heaters");  // microcontroller byte 0
    QTest::addColumn<uint8_t>("switchU4"); // 0x4A
    // A positive rise is the least the channel must gain in 120 seconds. 0 means that it must stay
    // within 1 degree of its settled value.
    QTest::addColumn<double>("riseRemote1");
    QTest::addColumn<double>("riseRemote2");
    QTest::newRow("Q1 connected") << uint8_t(0x01) << uint8_t(0x09) << 15.0 << 0.0;
    QTest::newRow("Q2 connected") << uint8_t(0x02) << uint8_t(0x09) << 0.0 << 15.0;
    // Bit 0 of the switch byte connects Q1: with 0x08 instead of 0x09 the heater bit is on but the
    // remote must not warm.
    QTest::newRow("Q1 not connected") << uint8_t(0x01) << uint8_t(0x08) << 0.0 << 0.0;
    QTest::newRow("both off") << uint8_t(0x00) << uint8_t(0x09) << 0.0 << 0.0;
}

void TstEvalBoard::heaterWarmsItsRemote() {
    QFETCH(uint8_t, heaters);
    QFETCH(uint8_t, switchU4);
    QFETCH(double, riseRemote1);
    QFETCH(double, riseRemote2);
    EvalBoard board(ChipModel::XFC5232, 0x2E, benchSeed());
    setManual(board, 0x80);
    // The baselines are taken after this, so that the drift from the seeded temperatures towards
    // balance is not mistaken for heating.
    board.advance(300); // settle with the fans at half speed
    const double r1 = shownTemperature(board, Channel::Remote1);
    const double r2 = shownTemperature(board, Channel::Remote2);
    const double local = shownTemperature(board, Channel::Local);
    QCOMPARE(board.switchWrite(0x4A, switchU4), EvalBoard::Status::Ok);
    QCOMPARE(board.microWrite(heaters, 0x30), EvalBoard::Status::Ok);
    board.advance(120);
    const double d1 = shownTemperature(board, Channel::Remote1) - r1;
    const double d2 = shownTemperature(board, Channel::Remote2) - r2;
    QVERIFY2(riseRemote1 > 0 ? d1 >= riseRemote1 : qAbs(d1) < 1.0, qPrintable(QString::number(d1)));
    QVERIFY2(riseRemote2 > 0 ? d2 >= riseRemote2 : qAbs(d2) < 1.0, qPrintable(QString::number(d2)));
    // The heaters act on the remote sensors, so the local reading must hold in each row.
    QVERIFY(qAbs(shownTemperature(board, Channel::Local) - local) < 1.0);
}

void TstEvalBoard::fasterFansCool() {
    EvalBoard board(ChipModel::XFC5231, 0x2E, benchSeed());
    board.switchWrite(0x4A, 0x09);
    board.microWrite(0x01, 0x30);
    // 0x40 is a quarter of full duty (64 / 255), enough airflow to settle but much warmer than
    // full speed.
    setManual(board, 0x40);
    board.advance(300);
    const double slow = shownTemperature(board, Channel::Remote1);
    // Bus writes take effect here because setManual has already put the outputs in manual mode.
    for (uint8_t p = 0x30; p <= 0x32; ++p)
        writeReg(board, p, 0xFF);
    board.advance(300);
    const double fast = shownTemperature(board, Channel::Remote1);
    QVERIFY2(fast < slow - 10, qPrintable(QStringLiteral("%1 -> %2").arg(slow).arg(fast)));
    QVERIFY(shownTemperature(board, Channel::Local) < 32);
}

void TstEvalBoard::tachFollowsEffectiveDuty_data() {
    QTest::addColumn<uint8_t>("config");
    QTest::addColumn<uint8_t>("duty");
    QTest::addColumn<uint8_t>("switchU3");
    QTest::addColumn<int>("rpm"); // 0: a stopped fan, count 0xFFFF
    // Expected speed is 5000 * duty / 255, with duty replaced by 255 - duty when bit 4 of the
    // configuration inverts the output. 0x80 gives 2510; inverted 0x40 gives 191 / 255 of 5000, or
    // 3745; inverted 0xFF gives 0.
    QTest::newRow("full") << uint8_t(0xE0) << uint8_t(255) << uint8_t(0) << 5000;
    QTest::newRow("half") << uint8_t(0xE0) << uint8_t(0x80) << uint8_t(0) << 2510;
    QTest::newRow("inverted") << uint8_t(0xF0) << uint8_t(0x40) << uint8_t(0) << 3745;
    QTest::newRow("inverted full") << uint8_t(0xF0) << uint8_t(0xFF) << uint8_t(0) << 0;
    QTest::newRow("off") << uint8_t(0xE0) << uint8_t(0) << uint8_t(0) << 0;
    QTest::newRow("PWM 2 drive cut") << uint8_t(0xE0) << uint8_t(255) << uint8_t(0x02) << 0;
}

void TstEvalBoard::tachFollowsEffectiveDuty() {
    QFETCH(uint8_t, config);
    QFETCH(uint8_t, duty);
    QFETCH(uint8_t, switchU3);
    QFETCH(int, rpm);
    EvalBoard board(ChipModel::XFC5231, 0x2E, benchSeed());
    board.setReg(0x5D, config);
    board.setReg(0x31, duty);
    board.switchWrite(0x4B, switchU3);
    // Fan 2 starts at the seeded 1500 RPM and needs time to reach the speed of the new duty.
    board.advance(30);
    const int count = tachCount(board, 2);
    // A stopped fan is compared by its count, since 0xFFFF would convert to about 82 RPM and not
    // to 0.
    if (rpm == 0) {
        QCOMPARE(count, 0xFFFF);
    } else {
        const double shown = 5400000.0 / count;
        // Two percent leaves room for the rounding of the count and the last of the spin-up. At
        // 2510 RPM that is about 50 RPM.
        QVERIFY2(qAbs(shown - rpm) < rpm * 0.02, qPrintable(QString::number(shown)));
    }
}

void TstEvalBoard::fan4_data() {
    QTest::addColumn<uint8_t>("config4"); // 0x7D: bits 1:0 pin 9 function
    QTest::addColumn<uint8_t>("switchU3");
    QTest::addColumn<int>("count");
    // Bit 7 of the switch byte connects the circuit. 5400 is also the seeded count, so this row
    // checks that a connected fan keeps its 1000 RPM, and the other rows that the chip replaces
    // the count with 0xFFFF.
    QTest::newRow("TACH 4 connected") << uint8_t(0x00) << uint8_t(0x80) << 5400;
    QTest::newRow("circuit not connected") << uint8_t(0x00) << uint8_t(0x40) << 0xFFFF;
    QTest::newRow("pin 9 is THERM") << uint8_t(0x01) << uint8_t(0x80) << 0xFFFF;
    QTest::newRow("pin 9 is GPIO") << uint8_t(0x03) << uint8_t(0x80) << 0xFFFF;
}

void TstEvalBoard::fan4() {
    QFETCH(uint8_t, config4);
    QFETCH(uint8_t, switchU3);
    QFETCH(int, count);
    EvalBoard board(ChipModel::XFC5246, 0x2E, benchSeed());
    board.setReg(0x7D, config4);
    board.switchWrite(0x4B, switchU3);
    board.advance(1);
    QCOMPARE(tachCount(board, 4), count);
}

void TstEvalBoard::automaticDuty_data() {
    // Local channel drives output 2: Tmin 40, Trange 10 (code 7), THERM 70, Thyst 4,
    // Min PWM 55, Max PWM 240.
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<uint8_t>("config4");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<int>("duty");
    // These two models climb 16 steps per degree: 45.25 gives 55 + 16 * 5.25 = 139. At 60 the ramp
    // would reach 375 and is held at Max PWM, which also applies at THERM.
    for (auto m : {ChipModel::XFC5231, ChipModel::XFC5244}) {
        const QByteArray n = evalboard::modelName(m).toLatin1();
        QTest::newRow(n + " at Tmin") << m << uint8_t(0) << 40.0 << 55;
        QTest::newRow(n + " mid-ramp") << m << uint8_t(0) << 45.0 << 135; // 160 steps over 10 degrees
        QTest::newRow(n + " quarter degrees") << m << uint8_t(0) << 45.25 << 139;
        QTest::newRow(n + " at Tmin + Trange") << m << uint8_t(0) << 50.0 << 215;
        QTest::newRow(n + " held at Max PWM") << m << uint8_t(0) << 60.0 << 240;
        QTest::newRow(n + " at THERM") << m << uint8_t(0) << 70.0 << 240;
    }
    // These models climb from Min PWM to 255 across Trange, 20 steps per degree here, then cap at
    // Max PWM: at 50 degrees 255 becomes 240. At THERM they go to 255, past Max PWM, unless bit 3
    // of 0x7D is set.
    for (auto m : {ChipModel::XFC5245, ChipModel::XFC5246}) {
        const QByteArray n = evalboard::modelName(m).toLatin1();
        QTest::newRow(n + " at Tmin") << m << uint8_t(0) << 40.0 << 55;
        QTest::newRow(n + " mid-ramp") << m << uint8_t(0) << 45.0 << 155; // (255 - 55) / 10 per degree
        QTest::newRow(n + " at Tmin + Trange") << m << uint8_t(0) << 50.0 << 240;
        QTest::newRow(n + " at THERM, full speed") << m << uint8_t(0) << 70.0 << 255;
        QTest::newRow(n + " at THERM, Max PWM") << m << uint8_t(0x08) << 70.0 << 240;
        QTest::newRow(n + " above THERM") << m << uint8_t(0) << 90.0 << 255;
    }
}

void TstEvalBoard::automaticDuty() {
    QFETCH(ChipModel, model);
    QFETCH(uint8_t, config4);
    QFETCH(double, temperature);
    QFETCH(int, duty);
    RegisterFile seed = benchSeed();
    seed[0x5D] = 0x20; // local temperature drives output 2
    seed[0x68] = 40 + 64;
    // Trange is the upper four bits, so 0x74 selects code 7.
    seed[0x60] = 0x74;
    seed[0x6B] = 70 + 64;
    seed[0x6D] = 0x44;
    seed[0x65] = 55;
    seed[0x39] = 240;
    seed[0x7D] = config4;
    EvalBoard board(model, 0x2E, seed);
    // Stops the thermal model from moving the temperature under test. Without it the fans and the
    // surroundings would pull the value away while time advances.
    board.holdTemperatures(true);
    board.setTemperature(Channel::Local, temperature);
    // A tenth of a second is enough for the control loop to compute the duty from the temperature
    // just set.
    board.advance(0.1);
    QCOMPARE(int(readReg(board, 0x31)), duty);
    // The fan follows: faster duty, shorter tach count.
    board.advance(10);
    QCOMPARE(int(readReg(board, 0x31)), duty);
    // Checked after 10 seconds because the fan lags behind its duty. A duty of 55 must give about
    // 1078 RPM.
    QVERIFY(qAbs(board.fanRpm(2) - 5000.0 * duty / 255) < 50);
}

void TstEvalBoard::belowTmin_data() {
    QTest::addColumn<uint8_t>("acoustics"); // 0x62: bit 6 holds output 2 at Min PWM below Tmin
    QTest::addColumn<QList<double>>("temperatures");
    QTest::addColumn<QList<int>>("duties");
    // Tmin 40, Thyst 4: off below 36, on again at 40.
    QTest::newRow("switches off") << uint8_t(0x00) << QList<double>{41, 38, 35.75, 38, 39.75, 40}
                                  << QList<int>{71, 55, 0, 0, 0, 55};
    QTest::newRow("holds Min PWM") << uint8_t(0x40) << QList<double>{41, 38, 30, -10, 40}
                                   << QList<int>{71, 55, 55, 55, 55};
    // 0xA0 sets bits 7 and 5 but not bit 6, so output 2 must still switch off. The last 38 stays
    // at 0 because the band between 36 and 40 keeps the earlier state.
    QTest::newRow("other output's bit") << uint8_t(0xA0) << QList<double>{41, 30, 38} << QList<int>{71, 0, 0};
}

void TstEvalBoard::belowTmin() {
    QFETCH(uint8_t, acoustics);
    QFETCH(QList<double>, temperatures);
    QFETCH(QList<int>, duties);
    RegisterFile seed = benchSeed();
    seed[0x5D] = 0x20;
    seed[0x68] = 40 + 64;
    seed[0x60] = 0x74;
    seed[0x6D] = 0x44;
    seed[0x65] = 55;
    seed[0x62] = acoustics;
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    board.holdTemperatures(true);
    QList<int> got;
    // One board goes through all the temperatures in order. The duty inside the hysteresis band
    // depends on the step before, so reordering a row changes its expected duties.
    for (double t : temperatures) {
        board.setTemperature(Channel::Local, t);
        board.advance(0.1);
        got << readReg(board, 0x31);
    }
    QCOMPARE(got, duties);
}

void TstEvalBoard::thermReleasesBelowItsHysteresis() {
    RegisterFile seed = benchSeed();
    seed[0x5C] = 0x00; // remote 1 drives output 1
    seed[0x67] = 40 + 64;
    seed[0x5F] = 0x74;
    seed[0x6A] = 50 + 64;
    seed[0x6D] = 0x34; // remote 1 Thyst 3
    seed[0x64] = 50;
    // At 50 degrees the ramp alone would give 210 and be capped to 200, so that step cannot tell
    // THERM from the ramp. At 48 the ramp gives only 178, so 200 there shows that THERM is still
    // holding.
    seed[0x38] = 200;
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    board.holdTemperatures(true);
    QList<int> got;
    QList<bool> ovt;
    // 49 comes last, below the limit but reached from the released state, so the ramp applies: 50
    // + 16 * 9 = 194.
    for (double t : {45.0, 50.0, 48.0, 47.0, 49.0}) {
        board.setTemperature(Channel::Remote1, t);
        board.advance(0.1);
        got << readReg(board, 0x30);
        // This read clears the bit, so a true value at the next temperature means that the
        // condition was still present after the read.
        ovt << bool(readReg(board, 0x42) & 0x02);
    }
    // 45: ramp 50 + 16 * 5 = 130; THERM at 50 gives Max PWM until 47 = 50 - 3. OVT read at 50
    // sets again (the condition holds) and clears with the next read.
    QCOMPARE(got, (QList<int>{130, 200, 200, 162, 194}));
    // At 48 THERM still holds and sets the bit; that read clears it, and at 47 nothing sets it
    // again.
    QCOMPARE(ovt, (QList<bool>{false, true, true, false, false}));
}

void TstEvalBoard::behaviourCodes_data() {
    QTest::addColumn<uint8_t>("config");
    QTest::addColumn<int>("duty");
    // Remote 1 at 47 (ramp 50 + 16 * 7 = 162), local at 45 (130), remote 2 at 41 (66).
    QTest::newRow("0 remote 1") << uint8_t(0x00) << 162;
    QTest::newRow("1 local") << uint8_t(0x20) << 130;
    QTest::newRow("2 remote 2") << uint8_t(0x40) << 66;
    QTest::newRow("3 full speed") << uint8_t(0x60) << 255;
    QTest::newRow("4 disabled") << uint8_t(0x80) << 0;
    QTest::newRow("5 local and remote 2") << uint8_t(0xA0) << 130;
    QTest::newRow("6 all three") << uint8_t(0xC0) << 162;
    QTest::newRow("7 manual") << uint8_t(0xE0) << 0x11;
    // Bit 4 inverts the pin and not the register: it must read 162, not 93.
    QTest::newRow("inversion keeps the register") << uint8_t(0x10) << 162;
}

void TstEvalBoard::behaviourCodes() {
    QFETCH(uint8_t, config);
    QFETCH(int, duty);
    RegisterFile seed = benchSeed();
    seed[0x5E] = config;
    // 0x11 is 17, below the Min PWM of 50 and neither 0 nor 255, so only manual mode, which leaves
    // the seeded duty alone, can show it.
    seed[0x32] = 0x11;
    // The three channels share Tmin and Trange, so a duty depends only on which channel's
    // temperature was used.
    seed[0x67] = seed[0x68] = seed[0x69] = 40 + 64;
    seed[0x5F] = seed[0x60] = seed[0x61] = 0x74;
    seed[0x66] = 50;
    EvalBoard board(ChipModel::XFC5232, 0x2E, seed);
    board.holdTemperatures(true);
    board.setTemperature(Channel::Remote1, 47);
    board.setTemperature(Channel::Local, 45);
    board.setTemperature(Channel::Remote2, 41);
    board.advance(0.1);
    QCOMPARE(int(readReg(board, 0x32)), duty);
}

void TstEvalBoard::dutyWritableOnlyInManualMode() {
    RegisterFile seed = benchSeed();
    seed[0x5C] = 0x60; // full speed
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    // The loop has to run once to replace the seeded duty of 0 with 255.
    board.advance(0.1);
    QCOMPARE(int(readReg(board, 0x30)), 255);
    QCOMPARE(board.chipWrite(Usb, 0x2E, 0x30, 0x40), EvalBoard::Status::Ok); // the chip acknowledges
    QCOMPARE(int(readReg(board, 0x30)), 255);
    writeReg(board, 0x5C, 0xE0); // manual: the register keeps the loop's last duty until written
    QCOMPARE(int(readReg(board, 0x30)), 255);
    writeReg(board, 0x30, 0x40);
    // Five seconds give the control loop ample chance to overwrite the duty, which it must not do
    // in manual mode.
    board.advance(5);
    QCOMPARE(int(readReg(board, 0x30)), 0x40);
    writeReg(board, 0x5C, 0x80); // disabled
    board.advance(0.1);
    QCOMPARE(int(readReg(board, 0x30)), 0);
}

void TstEvalBoard::temperatureCodes_data() {
    QTest::addColumn<uint8_t>("config5"); // 0x7C bit 0: sign and magnitude
    QTest::addColumn<double>("temperature");
    QTest::addColumn<uint8_t>("code");
    QTest::addColumn<int>("quarters");
    QTest::newRow("offset 64") << uint8_t(0x00) << 25.5 << uint8_t(0x59) << 2;
    // The whole degrees round down and the quarters count up from there: -4.25 is -5 + 0.75, so
    // the code is 64 - 5 = 59 with 3 quarters.
    QTest::newRow("offset 64 negative") << uint8_t(0x00) << -4.25 << uint8_t(59) << 3;
    // Out-of-range values clamp, quarters included: the top reads 191.75 (255 - 64 plus 3
    // quarters), the bottom -64 with none.
    QTest::newRow("offset 64 top") << uint8_t(0x00) << 250.0 << uint8_t(0xFF) << 3;
    QTest::newRow("offset 64 bottom") << uint8_t(0x00) << -80.0 << uint8_t(0x00) << 0;
    QTest::newRow("sign and magnitude") << uint8_t(0x01) << 25.75 << uint8_t(0x19) << 3;
    // 0x85 is the sign bit with magnitude 5. The quarters still add upwards: -5 + 0.75 = -4.25.
    QTest::newRow("sign and magnitude negative") << uint8_t(0x01) << -4.25 << uint8_t(0x85) << 3;
    QTest::newRow("sign and magnitude top") << uint8_t(0x01) << 150.0 << uint8_t(0x7F) << 3;
}

void TstEvalBoard::temperatureCodes() {
    QFETCH(uint8_t, config5);
    QFETCH(double, temperature);
    QFETCH(uint8_t, code);
    QFETCH(int, quarters);
    RegisterFile seed = benchSeed();
    seed[0x7C] = config5;
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    board.holdTemperatures(true);
    board.setTemperature(Channel::Remote2, temperature);
    board.advance(0.1);
    QCOMPARE(readReg(board, 0x27), code);
    QCOMPARE((readReg(board, 0x77) >> 6) & 3, quarters);
}

// Each row writes one limit that the steady board then violates, and names the status bit that
// must report it.
void TstEvalBoard::statusLatchesUntilRead_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<uint8_t>("limit"); // register written to cause the violation
    QTest::addColumn<uint8_t>("bad");
    QTest::addColumn<uint8_t>("statusRegister");
    QTest::addColumn<uint8_t>("bit");
    QTest::newRow("local high limit")
        << ChipModel::XFC5231 << uint8_t(0x51) << uint8_t(25 + 64) << uint8_t(0x41) << uint8_t(0x20);
    QTest::newRow("remote 2 low limit")
        << ChipModel::XFC5231 << uint8_t(0x52) << uint8_t(60 + 64) << uint8_t(0x41) << uint8_t(0x40);
    QTest::newRow("Vcc high limit") << ChipModel::XFC5231 << uint8_t(0x49) << uint8_t(0x80) << uint8_t(0x41)
                                    << uint8_t(0x04);
    QTest::newRow("12 V low limit") << ChipModel::XFC5246 << uint8_t(0x4C) << uint8_t(0xF0) << uint8_t(0x42)
                                    << uint8_t(0x01);
    // Writing the high byte leaves the low byte at 0xFF, so the limit becomes 0x01FF, or 511. The
    // fan's count is far larger, since a larger count means a slower fan.
    QTest::newRow("fan 1 too slow") << ChipModel::XFC5231 << uint8_t(0x55) << uint8_t(0x01) << uint8_t(0x42)
                                    << uint8_t(0x04);
    QTest::newRow("remote 1 at THERM")
        << ChipModel::XFC5245 << uint8_t(0x6A) << uint8_t(20 + 64) << uint8_t(0x42) << uint8_t(0x02);
    // The same violation as the row before: this model also reports THERM in bit 0 of 0x41.
    QTest::newRow("XFC5245 THERM") << ChipModel::XFC5245 << uint8_t(0x6A) << uint8_t(20 + 64) << uint8_t(0x41)
                                   << uint8_t(0x01);
}

void TstEvalBoard::statusLatchesUntilRead() {
    QFETCH(ChipModel, model);
    QFETCH(uint8_t, limit);
    QFETCH(uint8_t, bad);
    QFETCH(uint8_t, statusRegister);
    QFETCH(uint8_t, bit);
    RegisterFile seed = benchSeed();
    seed[0x24] = 0xC0;
    EvalBoard board(model, 0x2E, seed);
    setManual(board, 0x80);
    // Without noise, readings cannot wander across a limit, so a status bit can come only from the
    // write under test.
    board.setNoiseEnabled(false);
    board.advance(1);
    // Starting from zero in both registers matters, because a bit latched earlier would pass for
    // the violation below.
    QCOMPARE(int(readReg(board, 0x41)), 0);
    QCOMPARE(int(readReg(board, 0x42)), 0);

    // Taken with reg so that saving the old limit is not a bus access.
    const uint8_t good = board.reg(limit);
    writeReg(board, limit, bad);
    board.advance(0.5);
    // No time passes between these two reads, so the bit's return shows that a lasting violation
    // is set again by the read and does not wait for the next clock step.
    QCOMPARE(readReg(board, statusRegister) & bit, bit);
    QCOMPARE(readReg(board, statusRegister) & bit, bit); // set again while the violation persists
    // Bit 7 of 0x41 sums up 0x42, so a violation reported there must show in both.
    if (statusRegister == 0x42)
        QCOMPARE(readReg(board, 0x41) & 0x80, 0x80); // status 2 has a bit set
    writeReg(board, limit, good);
    board.advance(0.5);
    QCOMPARE(readReg(board, statusRegister) & bit, bit); // latched until read
    QCOMPARE(readReg(board, statusRegister) & bit, 0);
    // A passing violation is latched as well.
    writeReg(board, limit, bad);
    board.advance(0.5);
    writeReg(board, limit, good);
    board.advance(0.5);
    QCOMPARE(readReg(board, statusRegister) & bit, bit);
    QCOMPARE(readReg(board, statusRegister) & bit, 0);
    if (statusRegister == 0x42)
        QCOMPARE(readReg(board, 0x41) & 0x80, 0); // nothing left in status 2
}

void TstEvalBoard::tachLowByteLatchesHighByte() {
    EvalBoard board(ChipModel::XFC5231, 0x2E, benchSeed());
    // Starts the clock, so that the reads below meet a running chip and not the frozen register
    // file.
    board.advance(0.1);
    // The two setReg pairs stand for measurements 0x0AFF and 0x0B00. Without the latch the reads
    // would combine into 0x0BFF, which is neither. The clock must not advance in between, or the
    // model would write its own count.
    board.setReg(0x28, 0xFF);
    board.setReg(0x29, 0x0A);
    QCOMPARE(int(readReg(board, 0x28)), 0xFF);
    board.setReg(0x28, 0x00); // a new measurement between the two reads
    board.setReg(0x29, 0x0B);
    QCOMPARE(int(readReg(board, 0x29)), 0x0A); // the high byte that belongs to the low byte read
    QCOMPARE(int(readReg(board, 0x29)), 0x0B); // the latch is used once
    // A high byte read without its low byte first shows the current register.
    QCOMPARE(int(readReg(board, 0x2D)), board.reg(0x2D));
}

void TstEvalBoard::thermTimerCounts() {
    RegisterFile seed = benchSeed();
    seed[0x6B] = 50 + 64;
    // The low four bits are the local channel's Thyst, 2 here, so THERM set at 50 releases at 48.
    seed[0x6D] = 0x42;
    EvalBoard board(ChipModel::XFC5232, 0x2E, seed);
    board.holdTemperatures(true);
    board.setTemperature(Channel::Local, 55);
    board.advance(1.0);
    // 1000 / 22.76 is 43.9, and only whole steps count.
    QCOMPARE(int(readReg(board, 0x79)), 43); // 1 s in steps of 22.76 ms
    QCOMPARE(int(readReg(board, 0x79)), 1);  // cleared by the read; still asserted
    board.advance(10.0);
    // Ten seconds would be about 439 steps, so the counter must stop at 255 and not wrap.
    QCOMPARE(int(readReg(board, 0x79)), 255);
    board.setTemperature(Channel::Local, 48); // THERM - Thyst releases it
    board.advance(0.1);
    // The result is thrown away: this read clears what was counted before the release, so that the
    // next second starts from 0.
    readReg(board, 0x79);
    board.advance(1.0);
    QCOMPARE(int(readReg(board, 0x79)), 0);
}

void TstEvalBoard::suppliesSitNearNominal_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<QList<int>>("inputs");
    QTest::addColumn<QList<int>>("absent");
    QTest::newRow("XFC5231") << ChipModel::XFC5231 << QList<int>{0x21, 0x22} << QList<int>{0x20, 0x23, 0x24};
    QTest::newRow("XFC5245") << ChipModel::XFC5245 << QList<int>{0x21, 0x22} << QList<int>{0x20, 0x23, 0x24};
    QTest::newRow("XFC5246") << ChipModel::XFC5246 << QList<int>{0x20, 0x21, 0x22, 0x23, 0x24}
                             << QList<int>{};
}

void TstEvalBoard::suppliesSitNearNominal() {
    QFETCH(ChipModel, model);
    QFETCH(QList<int>, inputs);
    QFETCH(QList<int>, absent);
    RegisterFile seed = benchSeed();
    // 0x12 is far from the nominal 192. An input the model has must leave it at the first advance,
    // and one it lacks must keep it for the whole run.
    seed[0x20] = seed[0x23] = seed[0x24] = 0x12;
    EvalBoard board(model, 0x2E, seed);
    QSet<int> seen;
    for (int i = 0; i < 50; ++i) {
        board.advance(0.5);
        for (int p : inputs) {
            const int v = readReg(board, uint8_t(p));
            QVERIFY2(v >= 190 && v <= 194, qPrintable(QString::number(v)));
            seen << v;
        }
        for (int p : absent)
            QCOMPARE(int(readReg(board, uint8_t(p))), 0x12);
    }
    // Samples from all inputs go into one set, so this asks for at least two different values over
    // the run.
    QVERIFY(seen.size() > 1); // a little noise
}

void TstEvalBoard::seededNoiseRepeats() {
    const auto run = [](uint32_t seed) {
        EvalBoard board(ChipModel::XFC5246, 0x2E, benchSeed());
        // Seeded before the clock advances, so that all noise in the run comes from this seed.
        board.setNoiseSeed(seed);
        board.microWrite(0x01, 0x30);
        board.switchWrite(0x4A, 0x09);
        board.advance(60);
        std::array<uint8_t, 256> regs{};
        for (int p = 0; p < 256; ++p)
            regs[p] = board.reg(uint8_t(p));
        return regs;
    };
    // Compares the whole register file after a minute on two new boards, so anything in the
    // simulation that depended on something other than the seed would show here.
    QVERIFY(run(7) == run(7));
    QVERIFY(run(7) != run(8));
}

void TstEvalBoard::realTimeDriverRunsTheClock() {
    auto board = std::make_shared<EvalBoard>(ChipModel::XFC5231, 0x2E, benchSeed());
    // At rate 20 one simulated second takes about 50 ms of real time. The 20-second timeout below
    // is only room for a slow machine.
    board->setClockRate(20);
    evalboard::RealTimeDriver driver(board);
    driver.setInterval(10);
    driver.start();
    QVERIFY(driver.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(board->elapsed() > 1.0, 20000);
    driver.stop();
    const double stopped = board->elapsed();
    // Waits five timer intervals with the event loop running, so a timer that was still active
    // would move the clock.
    QTest::qWait(50);
    QCOMPARE(board->elapsed(), stopped);

    auto frozen = std::make_shared<EvalBoard>(ChipModel::XFC5231, 0x2E, benchSeed());
    // At rate 0 the driver's ticks still arrive but must not start the clock, which leaves the
    // chip frozen as seeded.
    frozen->setClockRate(0);
    evalboard::RealTimeDriver still(frozen);
    still.setInterval(5);
    still.start();
    QTest::qWait(50);
    QVERIFY(!frozen->running());
}

void TstEvalBoard::environment_data() {
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<QByteArray>("speed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("rate");
    QTest::newRow("none") << QByteArray() << QByteArray() << QString() << 1.0;
    QTest::newRow("both") << QByteArray("42") << QByteArray("10") << QString() << 10.0;
    QTest::newRow("stopped") << QByteArray() << QByteArray("0") << QString() << 0.0;
    // A rejected value leaves its setting at the default, here a rate of 1.
    QTest::newRow("bad speed") << QByteArray() << QByteArray("fast")
                               << "XFC_SIM_SPEED must be a number from 0 to 1000, not \"fast\"" << 1.0;
    QTest::newRow("negative speed") << QByteArray() << QByteArray("-2")
                                    << "XFC_SIM_SPEED must be a number from 0 to 1000, not \"-2\"" << 1.0;
    // The two variables are judged separately: the bad seed is reported, yet the good speed of 5
    // still applies.
    QTest::newRow("bad seed") << QByteArray("x1") << QByteArray("5")
                              << "XFC_SIM_SEED must be a whole number from 0 to 4294967295, not \"x1\""
                              << 5.0;
}

void TstEvalBoard::environment() {
    QFETCH(QByteArray, seed);
    QFETCH(QByteArray, speed);
    QFETCH(QString, message);
    QFETCH(double, rate);
    // Both variables are set for each row, so a value left behind when a comparison ends an
    // earlier row cannot carry over.
    qputenv("XFC_SIM_SEED", seed);
    qputenv("XFC_SIM_SPEED", speed);
    EvalBoard board(ChipModel::XFC5231, 0x2E, benchSeed());
    QCOMPARE(board.configureFromEnvironment(), message);
    QCOMPARE(board.clockRate(), rate);
    qunsetenv("XFC_SIM_SEED");
    qunsetenv("XFC_SIM_SPEED");
}

namespace {
// Request i writes (i >> 8) & 0xFF to register i & 0xFF: its trace line tells which it was.
void writeNumbered(EvalBoard& b, int from, int to) {
    // Covers from up to but not including to. Request 10000 is 0x2710, so it writes 0x27 to
    // register 0x10. The numbering repeats after 65536 requests.
    for (int i = from; i < to; ++i)
        writeReg(b, uint8_t(i & 0xFF), uint8_t((i >> 8) & 0xFF));
}

QString hexByte(int v) {
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Has to match the board's trace format exactly. For request 10000 it gives "usb-write 2E 10 27
// ok".
QString numberedLine(int i) {
    return QStringLiteral("usb-write 2E %1 %2 ok").arg(hexByte(i), hexByte(i >> 8));
}

// A file that cannot be opened gives a marker and not an empty result, because one check expects
// an existing, empty file.
QByteArray fileContents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
} // namespace

void TstEvalBoard::traceStore_data() {
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("offAtTheEnd"); // switched off after the requests
    QTest::addColumn<int>("kept");         // lines kept; the last one is the last request's
    // As the program runs: no line made, none kept.
    QTest::newRow("off by default") << false << 10000 << false << 0;
    QTest::newRow("on") << true << 10000 << false << 10000;
    QTest::newRow("on up to the limit")
        << true << int(EvalBoard::TraceLimit) << false << int(EvalBoard::TraceLimit);
    // 1234 requests beyond the limit push out numbers 0 to 1233, so the first line kept must be
    // number 1234.
    QTest::newRow("oldest dropped past the limit")
        << true << int(EvalBoard::TraceLimit) + 1234 << false << int(EvalBoard::TraceLimit);
    QTest::newRow("switched off drops the lines") << true << 10000 << true << 0;
}

void TstEvalBoard::traceStore() {
    QFETCH(bool, keep);
    QFETCH(int, requests);
    QFETCH(bool, offAtTheEnd);
    QFETCH(int, kept);
    EvalBoard board(ChipModel::XFC5231, 0x2E, {});
    QVERIFY(!board.traceInMemory());
    if (keep)
        board.setTraceInMemory(true);
    QCOMPARE(board.traceInMemory(), keep);
    writeNumbered(board, 0, requests);
    if (offAtTheEnd) {
        board.setTraceInMemory(false);
        writeNumbered(board, requests, requests + 100); // and stays empty
    }
    const QStringList trace = board.trace();
    QCOMPARE(trace.size(), kept);
    // first and last must not be called on an empty list.
    if (kept > 0) {
        QCOMPARE(trace.first(), numberedLine(requests - kept));
        QCOMPARE(trace.last(), numberedLine(requests - 1));
    }
}

void TstEvalBoard::traceFileBuffered_data() {
    QTest::addColumn<QString>("writtenOutBy");
    QTest::newRow("interval, no further request") << "timer";
    QTest::newRow("next request after the interval, no event loop") << "request";
    QTest::newRow("board destroyed") << "destroyed";
    QTest::newRow("explicit flush") << "flush";
    QTest::newRow("trace file stopped") << "stopped";
}

void TstEvalBoard::traceFileBuffered() {
    QFETCH(QString, writtenOutBy);
    // Declared before the board, so it is destroyed after it: the board can still write its
    // buffered lines before the directory goes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    auto board = std::make_unique<EvalBoard>(ChipModel::XFC5231, 0x2E, RegisterFile{});
    QVERIFY(board->setTraceFile(path));
    writeNumbered(*board, 0, 3);
    QByteArray expected;
    for (int i = 0; i < 3; ++i)
        expected += numberedLine(i).toLatin1() + '\n';
    // Must follow the requests at once, before the flush interval can pass.
    QCOMPARE(fileContents(path), QByteArray()); // buffered, not written per line
    QElapsedTimer waited;
    waited.start();
    if (writtenOutBy == QLatin1String("timer")) {
        // The retry loop runs the event loop, which lets the board's timer fire without another
        // request.
        QTRY_COMPARE_WITH_TIMEOUT(fileContents(path), expected, 3000);
        QVERIFY2(waited.elapsed() < 1500, qPrintable(QString::number(waited.elapsed())));
    } else if (writtenOutBy == QLatin1String("request")) {
        // qSleep blocks without handling events, so the timer cannot fire. Request 3 itself has to
        // notice that the interval has passed and write out its own line with the three waiting
        // ones.
        QTest::qSleep(EvalBoard::TraceFlushInterval + 50);
        writeNumbered(*board, 3, 4);
        expected += numberedLine(3).toLatin1() + '\n';
    } else if (writtenOutBy == QLatin1String("destroyed")) {
        board.reset();
    } else if (writtenOutBy == QLatin1String("flush")) {
        board->flushTrace();
    } else {
        // Ending the trace file must write out the three buffered lines. Request 3 comes
        // afterwards and is therefore not added to expected.
        QVERIFY(board->setTraceFile(QString()));
        writeNumbered(*board, 3, 4); // no longer written
    }
    // Shared by all the branches. The board pointer is null after the "destroyed" branch, hence
    // the test before its trace is read.
    QCOMPARE(fileContents(path), expected);
    // Nothing is kept in memory for a file.
    if (board)
        QVERIFY(board->trace().isEmpty());
}

// Runs the tests under a QCoreApplication, which supplies the event loop for the timers and needs
// no display.
QTEST_GUILESS_MAIN(TstEvalBoard)
#include "tst_evalboard.moc"
