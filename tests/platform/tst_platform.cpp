/*
 * Tests the platform layer piece by piece: unit conversion and text for windows, a simulated
 * evaluation board reached over two media, its request trace and fault injection, firmware
 * checking, the Linux I2C bus class and the guards that turn exceptions into reports. The adapter
 * and the simulated bus are thin routes to the same EvalBoard, so what one medium changes the
 * other can see. Each test builds its own objects and no test relies on another having run. System
 * calls are passed in as function objects, so no device has to be attached.
 */
#include "platform/evalboard/evalboard.h"
#include "platform/smbus/i2cdevsmbus.h"
#include "platform/smbus/simsmbus.h"
#include "platform/usbadapter/intelhex.h"
#include "platform/usbadapter/simusbadapter.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"
#include "platform/winui/xfcerror.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/messagescript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <cerrno>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

using evalboard::ChipModel;
using evalboard::EvalBoard;

class TstPlatform : public QObject {
    Q_OBJECT
private slots:
    void twips_data();
    void twips();
    void loneCarriageReturnBreaksTheLine();
    void identification_data();
    void identification();
    void absentAddressOverEachMedium();
    void readOnlyRegistersKeepTheirValue();
    void traceFileGetsEveryRequest();
    void traceFileStopsAtAFileSizeLimit();
    void faultRules_data();
    void faultRules();
    void faultShareIsRoughlyItsPercentAndRepeatable();
    void adapterNeedsItsFirmware();
    void intelHex_data();
    void intelHex();
    void i2cDevOpensOnlyANamedBus();
    void i2cDevTransfers();
    void clickErrorShowsOneBox();
    void tickGuardReportsARunOfFailuresOnce();
};

// A pixel is 15 twips, and the rows pin down rounding to the nearest pixel: 7 / 15 is 0.47 and
// gives 0, 8 / 15 is 0.53 and gives 1. The row -8 shows that negative values round the same way;
// plain integer division would give 0 there.
void TstPlatform::twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("15") << 15 << 1;
    QTest::newRow("7") << 7 << 0;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("5205") << 5205 << 347;
    QTest::newRow("-8") << -8 << -1;
}

void TstPlatform::twips() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(winui::twipsToPixels(twips), pixels);
}

// A carriage return followed by a line feed must come out as one break, not two, while a carriage
// return alone still counts as a break. The input holds one of each kind.
void TstPlatform::loneCarriageReturnBreaksTheLine() {
    QCOMPARE(winui::displayText("a\rb\r\nc\nd"), "a\nb\nc\nd");
}

void TstPlatform::identification_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("device");
    // readBack is what register 0x43 returns after 0xFF was written to it: 0x7F has lost bit 7,
    // 0xDF has lost bit 5, and 0xFF nothing. XFC5232 and XFC5244 share 0xDF, so it is the device
    // byte that tells those two apart.
    QTest::addColumn<int>("readBack");
    QTest::newRow("5231") << "XFC5231" << 0xB1 << 0x7F;
    QTest::newRow("5232") << "XFC5232" << 0xB2 << 0xDF;
    QTest::newRow("5243") << "XFC5243" << 0xC3 << 0xFF;
    QTest::newRow("5244") << "XFC5244" << 0xC4 << 0xDF;
    QTest::newRow("5245") << "XFC5245" << 0xC5 << 0xFF;
    QTest::newRow("5246") << "XFC5246" << 0xC6 << 0xFF;
}

void TstPlatform::identification() {
    QFETCH(QString, model);
    QFETCH(int, device);
    QFETCH(int, readBack);
    const auto m = evalboard::modelFromName(model);
    QVERIFY(m);
    EvalBoard board(*m, 0x2D, {});
    for (auto medium : {EvalBoard::Medium::Usb, EvalBoard::Medium::SMBus}) {
        uint8_t v = 0;
        QCOMPARE(board.chipRead(medium, 0x2D, 0x3E, v), EvalBoard::Status::Ok);
        QCOMPARE(v, 0xD5);
        QCOMPARE(board.chipRead(medium, 0x2D, 0x3D, v), EvalBoard::Status::Ok);
        QCOMPARE(v, device);
        QCOMPARE(board.chipWrite(medium, 0x2D, 0x43, 0xFF), EvalBoard::Status::Ok);
        board.chipRead(medium, 0x2D, 0x43, v);
        QCOMPARE(v, readBack);
        board.chipWrite(medium, 0x2D, 0x3D, 0x00); // identification cannot be overwritten
        board.chipRead(medium, 0x2D, 0x3D, v);
        QCOMPARE(v, device);
    }
}

void TstPlatform::absentAddressOverEachMedium() {
    auto board = std::make_shared<EvalBoard>(ChipModel::XFC5231, 0x2E, std::array<uint8_t, 256>{});
    usbadapter::SimUsbAdapter adapter(board);
    uint8_t buffer[64] = {};
    // A missing chip is no error over the adapter: the request succeeds and hands back 0xFF. A
    // caller on this medium must therefore judge by the data, whereas the bus class below throws
    // SMBusNoDevice for the same address.
    QCOMPARE(adapter.vendorRequest(0xDE, 0x2C, 0x3E, 1, 1, buffer), 0);
    QCOMPARE(buffer[0], 0xFF);
    // 0x5C is 0x2E shifted left by one bit. The board compares plain 7-bit addresses, so even the
    // shifted form of the chip that is present finds nothing.
    QCOMPARE(adapter.vendorRequest(0xDE, 0x5C, 0x3E, 1, 1, buffer), 0); // an 8-bit form: nobody there
    QCOMPARE(buffer[0], 0xFF);
    smbus::SimSMBus bus(board);
    try {
        bus.readByteData(0x2C, 0x3E);
        QFAIL("no error");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), xfcerr::SMBusNoDevice);
    }
    QCOMPARE(bus.readByteData(0x2E, 0x3E), 0xD5);
    // Switches and microcontroller answer only over the adapter.
    QCOMPARE(adapter.vendorRequest(0xDF, 0x4A, 0x09, 0, 0, buffer), 0);
    QCOMPARE(board->switchValue(0x4A), 0x09);
    QVERIFY_THROWS_EXCEPTION(XfcError, bus.readByteData(0x4A, 0));
}

void TstPlatform::readOnlyRegistersKeepTheirValue() {
    std::array<uint8_t, 256> seed{};
    seed[0x25] = 0x59;
    EvalBoard board(ChipModel::XFC5231, 0x2E, seed);
    std::bitset<256> ro;
    ro.set(0x25);
    ro.set(0x43); // the probe register stays writable regardless
    board.setReadOnly(ro);
    board.chipWrite(EvalBoard::Medium::Usb, 0x2E, 0x25, 0x00);
    board.chipWrite(EvalBoard::Medium::Usb, 0x2E, 0x43, 0x12);
    board.chipWrite(EvalBoard::Medium::Usb, 0x2E, 0x40, 0x34);
    QCOMPARE(board.reg(0x25), 0x59);
    QCOMPARE(board.reg(0x43), 0x12);
    QCOMPARE(board.reg(0x40), 0x34);
}

void TstPlatform::traceFileGetsEveryRequest() {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    EvalBoard board(ChipModel::XFC5231, 0x2E, {});
    QVERIFY(board.setTraceFile(path));
    uint8_t v = 0;
    board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
    // The board sits at 0x2E, so this write to 0x2D reaches no chip. It is traced all the same,
    // with nodevice as its outcome: the trace records requests, not just successes.
    board.chipWrite(EvalBoard::Medium::SMBus, 0x2D, 0x40, 0x5A);
    board.switchWrite(0x4B, 0x81);
    board.microWrite(0x30, 0x31);
    board.flushTrace(); // the file is written through a buffer
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(f.readAll()),
             "usb-read 2E 3E D5 ok\nsmbus-write 2D 40 5A nodevice\nusb-switch-write 4B 00 81 ok\n"
             "usb-micro-write 00 00 3031 ok\n");
}

void TstPlatform::traceFileStopsAtAFileSizeLimit() {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    EvalBoard board(ChipModel::XFC5231, 0x2E, {});
    QVERIFY(board.setTraceFile(path));
    uint8_t v = 0;
    board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
    board.flushTrace();
    const QByteArray first("usb-read 2E 3E D5 ok\n");
    {
        // Room for a line and a half more: the board goes on, the file keeps its whole lines.
        const FileSizeLimit limit(first.size() + 30);
        QVERIFY(limit.inForce());
        // Each trace line here is 21 bytes, so the limit stands at 21 + 30 = 51. These two reads
        // need 42 more and would end at 63, so their common flush cannot complete. Neither line is
        // in the file at the end, not even the one that would have fitted.
        board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3F, v);
        board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
        board.flushTrace();
        QCOMPARE(
            board.traceProblem(),
            QStringLiteral("Cannot write the trace file %1: File too large; the trace stops here").arg(path));
        board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
        board.flushTrace();
    }
    QCOMPARE(v, 0xD5);
    // The limit object is gone by now, but a trace that has stopped does not resume: after this
    // read and flush the file still equals the first line.
    board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
    board.flushTrace();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), first);
}

void TstPlatform::faultRules_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<bool>>("readsFail"); // three reads of 0x2E:25, then one of 0x2E:26
    QTest::newRow("every read") << "usb-read" << true << QList<bool>{true, true, true, true};
    QTest::newRow("one register") << "usb-read@2E:25" << true << QList<bool>{true, true, true, false};
    // #2 is a budget of matching reads: the first two fail, and the third succeeds because the
    // budget is spent. Lower-case hex digits name the same device as upper-case ones.
    QTest::newRow("counted") << "usb-read@2e:25#2" << true << QList<bool>{true, true, false, false};
    QTest::newRow("any kind") << "*#1" << true << QList<bool>{true, false, false, false};
    QTest::newRow("other kind") << "smbus-read" << true << QList<bool>{false, false, false, false};
    QTest::newRow("malformed") << "usb-read@XYZ" << false << QList<bool>{false, false, false, false};
    // One bad part rejects the plan as a whole: the valid usb-read before the comma makes no read
    // fail either.
    QTest::newRow("unknown kind") << "usb-read,garbage" << false << QList<bool>{false, false, false, false};
    QTest::newRow("share above 100") << "usb-read%150" << false << QList<bool>{false, false, false, false};
    QTest::newRow("share of 0") << "usb-read%0" << true << QList<bool>{false, false, false, false};
    QTest::newRow("share of 100") << "usb-read%100" << true << QList<bool>{true, true, true, true};
}

void TstPlatform::faultRules() {
    QFETCH(QString, plan);
    QFETCH(bool, valid);
    QFETCH(QList<bool>, readsFail);
    EvalBoard board(ChipModel::XFC5231, 0x2E, {});
    QString error;
    QCOMPARE(board.faults().parse(plan, &error), valid);
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
        QVERIFY2(error.startsWith(QLatin1String("Malformed fault rule")), qPrintable(error));
    QList<bool> got;
    uint8_t v = 0;
    for (int i = 0; i < 3; ++i)
        got << (board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x25, v) == EvalBoard::Status::Failed);
    got << (board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x26, v) == EvalBoard::Status::Failed);
    QCOMPARE(got, readsFail);
}

void TstPlatform::faultShareIsRoughlyItsPercentAndRepeatable() {
    const auto run = [](uint32_t seed) {
        EvalBoard board(ChipModel::XFC5231, 0x2E, {});
        board.faults().setSeed(seed);
        if (!board.faults().parse("usb-read@2E%3"))
            return QList<bool>{};
        QList<bool> fails;
        uint8_t v = 0;
        for (int i = 0; i < 10000; ++i)
            fails << (board.chipRead(EvalBoard::Medium::Usb, 0x2E, 0x25, v) == EvalBoard::Status::Failed);
        return fails;
    };
    const QList<bool> a = run(7);
    const auto failures = a.count(true);
    // Of 10000 reads at 3 percent about 300 should fail, with a standard deviation of roughly 17,
    // so 200 to 400 leaves wide room. The seed is fixed, so the count does not vary from run to
    // run.
    QVERIFY2(failures > 200 && failures < 400, qPrintable(QString::number(failures)));
    QCOMPARE(run(7), a);
    QVERIFY(run(8) != a);
}

void TstPlatform::adapterNeedsItsFirmware() {
    auto board = std::make_shared<EvalBoard>(ChipModel::XFC5231, 0x2E, std::array<uint8_t, 256>{});
    usbadapter::SimUsbAdapter adapter(board, true);
    uint8_t buffer[64] = {};
    // The second constructor argument starts the adapter without firmware, and the request then
    // returns a nonzero code. Mind the opposite conventions: vendorRequest reports success as 0,
    // loadFirmware as 1.
    QVERIFY(adapter.vendorRequest(0xDE, 0x2E, 0x3E, 1, 1, buffer) != 0);
    QCOMPARE(adapter.loadFirmware(":00000001FF"), 1);
    QCOMPARE(adapter.vendorRequest(0xDE, 0x2E, 0x3E, 1, 1, buffer), 0);
    QCOMPARE(buffer[0], 0xD5);
}

void TstPlatform::intelHex_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    // The last byte makes the bytes of a record sum to 0 modulo 256: 04 + 01 + 02 + 03 + 04 is
    // 0x0E, and 0x100 - 0x0E is 0xF2.
    QTest::newRow("good") << QByteArray(":0400000001020304F2\r\n:00000001FF\r\n") << true;
    QTest::newRow("checksum") << QByteArray(":0400000001020304F3\n:00000001FF\n") << false;
    // The checksum agrees with the changed length byte (0x0F + 0xF1 = 0x100), so the wrong length
    // is the one thing to reject here.
    QTest::newRow("length") << QByteArray(":0500000001020304F1\n:00000001FF\n") << false;
    QTest::newRow("no end") << QByteArray(":0400000001020304F2\n") << false;
    QTest::newRow("after end") << QByteArray(":00000001FF\n:0400000001020304F2\n") << false;
    QTest::newRow("not hex") << QByteArray(":04000000010203G4F2\n:00000001FF\n") << false;
    QTest::newRow("no colon") << QByteArray("0400000001020304F2\n:00000001FF\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstPlatform::intelHex() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QCOMPARE(usbadapter::isValidIntelHex(content), valid);
}

void TstPlatform::i2cDevOpensOnlyANamedBus() {
    QVERIFY(smbus::I2cDevSMBus::isI2cDevicePath("/dev/i2c-1"));
    QVERIFY(!smbus::I2cDevSMBus::isI2cDevicePath("/dev/sda"));
    QVERIFY(!smbus::I2cDevSMBus::isI2cDevicePath("/dev/i2c-1/../sda"));
    smbus::I2cSyscalls sys;
    QString opened;
    // Sets errno as the real open does on failure, since -1 and errno are all that the call
    // reports, and notes the path to show that it is passed on unchanged.
    sys.open = [&](const char* path, int) {
        opened = QString::fromLocal8Bit(path);
        errno = ENOENT;
        return -1;
    };
    sys.ioctl = [](int, unsigned long, void*) { return 0; };
    sys.close = [](int) { return 0; };
    try {
        smbus::I2cDevSMBus bus("/dev/i2c-7", sys);
        QFAIL("opened a missing bus");
    } catch (const XfcError& e) {
        QVERIFY2(e.description().startsWith("Cannot open the SMBus device /dev/i2c-7"),
                 qPrintable(e.description()));
    }
    QCOMPARE(opened, "/dev/i2c-7");
    QVERIFY_THROWS_EXCEPTION(XfcError, smbus::I2cDevSMBus("/etc/passwd", sys));
}

void TstPlatform::i2cDevTransfers() {
    // A fake bus with one chip at 0x2E holding 0xD5 in register 0x3E.
    std::array<uint8_t, 256> regs{};
    regs[0x3E] = 0xD5;
    unsigned long slave = 0;
    bool closed = false;
    smbus::I2cSyscalls sys;
    sys.open = [](const char*, int) { return 5; };
    sys.close = [&](int fd) {
        closed = fd == 5;
        return 0;
    };
    sys.ioctl = [&](int, unsigned long request, void* arg) -> int {
        if (request == I2C_SLAVE) {
            // I2C_SLAVE passes the chip address in the pointer argument itself, not in memory it
            // points to. The transfer request carries a structure instead and relies on the
            // address chosen here before.
            slave = reinterpret_cast<unsigned long>(arg);
            return 0;
        }
        auto* a = static_cast<i2c_smbus_ioctl_data*>(arg);
        if (slave != 0x2E) {
            errno = ENXIO;
            return -1;
        }
        if (a->read_write == I2C_SMBUS_READ)
            a->data->byte = regs[a->command];
        else
            regs[a->command] = a->data->byte;
        return 0;
    };
    {
        smbus::I2cDevSMBus bus("/dev/i2c-0", sys);
        QCOMPARE(bus.readByteData(0x2E, 0x3E), 0xD5);
        bus.writeByteData(0x2E, 0x40, 0x5A);
        QCOMPARE(regs[0x40], 0x5A);
        try {
            bus.readByteData(0x2C, 0x3E);
            QFAIL("no error");
        } catch (const XfcError& e) {
            QCOMPARE(e.number(), xfcerr::SMBusNoDevice);
        }
    }
    QVERIFY(closed);
}

void TstPlatform::clickErrorShowsOneBox() {
    MessageScript script;
    QWidget window;
    window.setWindowTitle("Fan Settings");
    // An exception must not escape from an event handler into Qt's event loop, so the guard
    // catches it and shows number and description in a box titled after the window it was given.
    winui::guardClick(&window, [] { throw XfcError(6, "Overflow"); });
    QCOMPARE(script.texts(), QStringList{"Error:6, Overflow"});
    QCOMPARE(script.boxes().first().title, "Fan Settings");
}

void TstPlatform::tickGuardReportsARunOfFailuresOnce() {
    QStringList reports;
    winui::TickGuard guard([&](const XfcError& e) { reports << e.description(); });
    const auto failing = [] { throw XfcError(1, "bus"); };
    guard.run(failing);
    guard.run(failing);
    // A successful tick ends the run of failures. The four ticks go fail, fail, success, fail and
    // give two reports: the second failure is quiet, the last one starts a new run.
    guard.run([] {});
    guard.run(failing);
    QCOMPARE(reports, (QStringList{"bus", "bus"}));
    // A tick that comes while an earlier one still runs does nothing.
    int runs = 0;
    guard.run([&] {
        ++runs;
        guard.run([&] { ++runs; });
    });
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
