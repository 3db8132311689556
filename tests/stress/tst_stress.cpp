#include "app/boardseed.h"
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/program.h"
#include "app/routing.h"
#include "app/settingsfile/settingsfile.h"
#include "bus/chipstate.h"
#include "model/globals.h"
#include "platform/controlmodel/dispatch.h"
#include "regaccess/readwriteform.h"
#include "regaccess/registertree.h"
#include "shell/startupstate.h"
#include "tests/support/simbench.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using evalboard::ChipModel;

namespace {

// The trace's kind, register and status, for the checks below.
struct Request {
    QString kind;
    QString address;
    QString pointer;
    bool failed;
};

Request parse(const QString& line) {
    const QStringList w = line.split(' ');
    return Request{w.value(0), w.value(1), w.value(2), w.value(4) == "fail"};
}

} // namespace

class TstStress : public QObject {
    Q_OBJECT
private slots:
    void faultyBusRun_data();
    void faultyBusRun();
};

void TstStress::faultyBusRun_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<uint>("seed");
    QTest::newRow("1 %") << 1 << 11u;
    QTest::newRow("3 %") << 3 << 12u;
    QTest::newRow("5 %") << 5 << 13u;
}

// 10 000 transfers with requests failing at random: automatic register reading, bit clicks,
// feature-object read-modify-writes, a save and a recall. Nothing may crash, no box may end the
// program, and no register is written right after its read failed.
void TstStress::faultyBusRun() {
    QFETCH(int, percent);
    QFETCH(uint, seed);
    SimBench bench(ChipModel::XFC5231, 0x2E, powerOnRegisters(ChipModel::XFC5231));
    bench.board().setReadOnly(readOnlyRegisters(ChipModel::XFC5231));
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    InitialiseDeviceObjects();
    // The adapter's error box is answered Cancel (carry on), every other box OK.
    int vendorBoxes = 0;
    winui::setMessageHandler([&](const winui::MessageRequest& r) {
        if (r.buttons == winui::MsgButtons::OKCancel) {
            ++vendorBoxes;
            return winui::MsgResult::Cancel;
        }
        return winui::MsgResult::OK;
    });
    bench.board().faults().setSeed(seed);
    QVERIFY(bench.board().faults().parse(QStringLiteral("*%%1").arg(percent)));

    FrmMain main;
    WireMainWindow(main);
    main.show();
    main.router().menuItem("mnuRegAccess");
    auto* window = qobject_cast<regaccess::ReadWriteForm*>(main.router().windows().loaded("ReadWriteForm"));
    QVERIFY(window);
    cm::Dispatch control(window->regInfo());
    const QStringList registers = {"Configuration 1", "PWM 1 Configuration", "Remote 1 temperature",
                                   "Fan Pulses Per Revolution"};

    int transfers = 0;
    const auto count = [&] { return transfers + static_cast<int>(bench.board().trace().size()); };
    QStringList trace;
    const auto keepTrace = [&] {
        trace += bench.board().trace();
        transfers += static_cast<int>(bench.board().trace().size());
        bench.board().clearTrace();
    };
    for (int round = 0; count() < 10000; ++round) {
        // Load a register and read it automatically for a while.
        QTreeWidgetItem* node = window->tree()->node(registers[round % registers.size()]);
        QVERIFY(node);
        window->tree()->setCurrentItem(node);
        emit window->tree()->itemClicked(node, 0);
        control.set("AutoRead", true);
        for (int tick = 0; tick < 200; ++tick)
            main.ServiceRegisterAccessRequest();
        control.set("AutoRead", false);
        // Read-modify-writes of the feature objects.
        Fan1().PWM().SetInvertPWM(round % 2);
        Fan2().PWM().SetMinPWMDutyCycle(round & 0xFF);
        ExtTemp1().SetHighLimitTemp(60 + round % 20);
        Fan1().SetEnable2WireMeasurement(round % 3 == 0);
        QCoreApplication::processEvents();
        keepTrace();
    }

    QTemporaryDir folder;
    const QString file = folder.filePath("stress.dat");
    // A save that meets a failed read saves nothing; after a few tries the bus is let be.
    for (int attempt = 0; attempt < 5 && !QFile::exists(file); ++attempt) {
        bench.messages().chooseFile(file);
        SaveSettings(&main);
    }
    if (!QFile::exists(file)) {
        bench.board().faults().clear();
        bench.messages().chooseFile(file);
        SaveSettings(&main);
        QVERIFY(bench.board().faults().parse(QStringLiteral("*%%1").arg(percent)));
    }
    QVERIFY(QFile::exists(file));
    keepTrace();
    const qsizetype recallStart = trace.size();
    RecallSettings(file, &main);
    keepTrace();

    // What the recall writes comes from the file, whatever its reads for the status text gave.
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QHash<QString, QString> fileValues; // register -> value, upper-case hexadecimal, two digits
    for (const QByteArray& line : saved.readAll().split('\n')) {
        const QStringList w = QString::fromLatin1(line).trimmed().split(' ');
        if (w.size() >= 4 && w[0] == "BYTE_")
            fileValues.insert(w[2].rightJustified(2, '0'), w[3].rightJustified(2, '0'));
    }
    int recallWrites = 0;
    for (qsizetype i = recallStart; i < trace.size(); ++i) {
        const QStringList w = trace[i].split(' ');
        if (w[0] != "usb-write")
            continue;
        ++recallWrites;
        QVERIFY2(fileValues.value(w[2]) == w[3], qPrintable(trace[i]));
    }
    QVERIFY(recallWrites > 50);

    QVERIFY2(transfers >= 10000, qPrintable(QString::number(transfers)));
    const auto kinds = [&](const QString& kind) { return trace.filter(kind).size(); };
    qInfo("%d transfers: %lld register reads, %lld writes, %lld switch and micro requests", transfers,
          qlonglong(kinds("usb-read")), qlonglong(kinds("usb-write")),
          qlonglong(kinds("usb-switch") + kinds("usb-micro")));
    QCOMPARE(bench.messages().ends(), 0);
    int failures = 0;
    // Before the recall every write is a read-modify-write or a request of the user.
    for (int i = 0; i + 1 < recallStart; ++i) {
        const Request r = parse(trace[i]);
        if (!r.failed)
            continue;
        ++failures;
        if (!r.kind.endsWith("-read"))
            continue;
        const Request next = parse(trace[i + 1]);
        const bool writesSame =
            next.kind.endsWith("-write") && next.address == r.address && next.pointer == r.pointer;
        QVERIFY2(
            !writesSame,
            qPrintable(
                QString("write after a failed read at line %1: %2 / %3").arg(i).arg(trace[i], trace[i + 1])));
    }
    QVERIFY(failures > 0);
    QVERIFY(vendorBoxes > 0);
}

QTEST_MAIN(TstStress)
#include "tst_stress.moc"
