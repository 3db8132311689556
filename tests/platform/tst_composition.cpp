/*
 * Checks how the program is put together: parsing the backend options, installing a simulated
 * board or a named bus, the command line as seen from outside, and writing out the board trace
 * when the program ends. Most tests call the parser and installBackends in this process, while the
 * command line test starts the built program as a child. The adapter backend, the SMBus factory
 * and the chip state are shared by the whole process. So the tests that install a board reset what
 * they depend on first and take the hooks down again at the end.
 */
#include "app/boardseed.h"
#include "app/composition.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/evalboard/evalboard.h"
#include "platform/smbus/systemsmbus.h"
#include "platform/usbadapter/usbfunctions.h"
#include "platform/winui/programend.h"
#include "platform/winui/xfcerror.h"

#include <QProcess>
#include <QtTest>

class TstComposition : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void simulatedBoardIsTheDefault();
    void secondFamilyPowersUpLikeItsSibling();
    void namedBusOffersNoAdapter();
    void commandLineNeedsNoDisplay_data();
    void commandLineNeedsNoDisplay();
    void boardTraceAtTheProgramsEnd();
};

void TstComposition::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::newRow("none") << QStringList{} << true << "XFC5231" << 0x2E;
    // Lower case is accepted on input, and the name comes back in upper case.
    QTest::newRow("model") << QStringList{"--sim-model", "xfc5246"} << true << "XFC5246" << 0x2E;
    // Addresses are read as hex without a prefix, so "2C" gives 0x2C.
    QTest::newRow("address") << QStringList{"--sim-address", "2C"} << true << "XFC5231" << 0x2C;
    QTest::newRow("bad model") << QStringList{"--sim-model", "XFC9999"} << false << "" << 0;
    // 0x5C0 is far above 0x7F, the highest 7-bit address.
    QTest::newRow("8-bit address") << QStringList{"--sim-address", "5C0"} << false << "" << 0;
    QTest::newRow("general call") << QStringList{"--sim-address", "0"} << false << "" << 0;
    QTest::newRow("not a bus") << QStringList{"--smbus", "/dev/sda"} << false << "" << 0;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << false << "" << 0;
    // Qt's own options are its application object's to take.
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen",   "-style=fusion",
                                                 "-reverse",  "--sim-model", "XFC5243"}
                                  << true << "XFC5243" << 0x2E;
}

void TstComposition::options() {
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, model);
    QFETCH(int, address);
    BackendOptions o;
    QString error;
    // The program name goes first, as in a real argument list, so the parser doesn't take the
    // first option for it.
    QCOMPARE(parseBackendOptions(QStringList{"xfc52xx-eval"} + args, o, error), ok);
    // Rows that fail leave model and address as fillers, which are not compared; such a row must
    // give an error text instead.
    if (ok) {
        QCOMPARE(evalboard::modelName(o.simModel), model);
        QCOMPARE(o.simAddress, address);
    } else {
        QVERIFY(!error.isEmpty());
    }
}

void TstComposition::simulatedBoardIsTheDefault() {
    resetChipState();
    resetSystemSMBus();
    BackendOptions o;
    o.simModel = evalboard::ChipModel::XFC5243;
    auto board = installBackends(o);
    QVERIFY(board);
    // Powered up with the model's defaults; the adapter answers once its firmware is loaded.
    QCOMPARE(board->reg(0x76), 0x30);
    QCOMPARE(board->reg(0x3D), 0xC3);
    // Plausible readings: 25 degrees on remote 1 in offset-64 coding, 2000 RPM on fan 1.
    QCOMPARE(board->reg(0x25), 25 + 64);
    // The count is low byte first: 2700 is 0x0A8C, so 0x28 holds 8C and 0x29 holds 0A, and 5400000
    // / 2700 is 2000. The shift binds tighter than the OR, so no inner brackets are needed.
    QCOMPARE(5400000 / (board->reg(0x28) | board->reg(0x29) << 8), 2000);
    QVERIFY(!readOnlyRegisters(o.simModel).test(0x40));
    QVERIFY(readOnlyRegisters(o.simModel).test(0x25));
    uint8_t buffer[64] = {};
    QVERIFY(USBFunctions::VendorIORequest(0xDE, 0x2E, 0x3E, 1, 1, buffer) != 0);
    Chip().CommsType = 0;
    QCOMPARE(ReadByte(0x2E, 0x3E), 0xD5);
    // Takes down the process-wide hooks while the board still exists, so later tests start without
    // them.
    USBFunctions::setBackend(nullptr);
    SystemSMBusController::setFactory({});
    resetSystemSMBus();
}

void TstComposition::secondFamilyPowersUpLikeItsSibling() {
    // The second family's maps list no defaults; the simulated chip still starts monitoring.
    for (auto model : {evalboard::ChipModel::XFC5245, evalboard::ChipModel::XFC5246}) {
        const auto regs = powerOnRegisters(model);
        QCOMPARE(regs[0x40], 0x05); // Configuration 1: monitoring started
        QCOMPARE(regs[0x38], 0xFF); // Max PWM 1 duty cycle
        QCOMPARE(regs[0x3D], 0x00); // identification is the board's own, not seeded
    }
}

void TstComposition::namedBusOffersNoAdapter() {
    BackendOptions o;
    o.smbusDevice = "/dev/i2c-99";
    // A bus that can't be opened must throw, not fall back to the simulated board. The test relies
    // on the machine having no bus 99.
    QVERIFY_THROWS_EXCEPTION(XfcError, installBackends(o)); // no such bus on this machine
}

void TstComposition::commandLineNeedsNoDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Help names the program by the path it was started with, so the expected text is built from
    // the same macro that launches it.
    const QString usage = QStringLiteral("Usage: %1 [options]\n").arg(QStringLiteral(XFC_PROGRAM));
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << "Unknown option 'bogus'.\n";
    QTest::newRow("bad model") << QStringList{"--sim-model", "XFC9999"} << 2 << QString()
                               << "Unknown model \"XFC9999\"\n";
}

void TstComposition::commandLineNeedsNoDisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display to reach: an application object would end the program at once.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Overrides an inherited setting such as offscreen, under which an application object would
    // start without a display and the test would prove nothing.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(XFC_PROGRAM), args);
    // Also false if the program could not be started.
    QVERIFY(run.waitForFinished(60000));
    const QString stdOut = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(run.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), exitCode);
    // Compared in full, so even a stray warning from Qt fails the row.
    QCOMPARE(stdErr, err);
    if (out.isEmpty()) {
        QCOMPARE(stdOut, QString());
    } else {
        // Only the start is fixed; the option list follows it.
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        for (const char* option : {"--sim-model <model>", "--sim-address <hex>", "--smbus <device>"})
            QVERIFY2(stdOut.contains(QLatin1String(option)), qPrintable(stdOut));
        // Qt's own options are accepted but must not be listed in the help.
        QVERIFY2(!stdOut.contains(QLatin1String("platform")), qPrintable(stdOut));
    }
}

void TstComposition::boardTraceAtTheProgramsEnd() {
    resetSystemSMBus();
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    const auto board = installBackends(BackendOptions{});
    QVERIFY(!board->traceInMemory()); // the program keeps no trace in memory
    QVERIFY(board->setTraceFile(path));
    uint8_t v = 0;
    board->chipRead(evalboard::EvalBoard::Medium::Usb, 0x2E, 0x3E, v);
    board->chipWrite(evalboard::EvalBoard::Medium::SMBus, 0x2E, 0x40, 0x01);
    // Opens the file afresh on each call. The marker text keeps a file that can't be opened from
    // passing as an empty one.
    const auto contents = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    QCOMPARE(contents(), QByteArray()); // still buffered
    // Ending at once skips destructors; the buffered lines are written out all the same.
    int exitCode = -1;
    // With this handler in place endProgram returns here with the code recorded, instead of ending
    // the test run.
    const winui::EndHandler previous = winui::setEndHandler([&exitCode](int code) { exitCode = code; });
    winui::endProgram(3);
    // Put back before the comparisons: a failed one returns at once and would leave a handler that
    // refers to a local variable.
    winui::setEndHandler(previous);
    QCOMPARE(exitCode, 3);
    // One line per access, in call order: medium and direction, address, register, value, result,
    // with the numbers in hex.
    QCOMPARE(contents(), QByteArray("usb-read 2E 3E D5 ok\nsmbus-write 2E 40 01 ok\n"));
    QVERIFY(board->trace().isEmpty());
    USBFunctions::setBackend(nullptr);
    SystemSMBusController::setFactory({});
    resetSystemSMBus();
}

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is declared in a source file, not a header.
QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
