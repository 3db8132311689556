/*
 * Checks the routines that carry register, switch and controller transfers, from the call down to
 * the request on the bus and back to the line in the spy window. Chip().CommsType decides the
 * path: 0 goes over SMBus and 2 through the USB adapter. A test sets up a SimBench, chooses the
 * medium, prepares register values, faults or message answers, and only then makes the transfer,
 * because error boxes are answered inside the call. Results are compared on several sides: return
 * value, failed flag, bus trace and listed lines. The last tests cover Delay, which must keep the
 * event loop running, and the rules for loading firmware.
 */
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/usbadapter/usbfunctions.h"
#include "platform/winui/programfolder.h"
#include "platform/winui/xfcerror.h"
#include "spy/commsfrm.h"
#include "tests/support/simbench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <limits>

using evalboard::ChipModel;
using winui::MsgResult;

namespace {
// Records every vendor request exactly as the adapter library receives it.
class RecordingAdapter : public usbadapter::AdapterBackend {
public:
    struct Request {
        int request, value, index, direction, length;
    };
    QList<Request> requests;
    // Handed back for every request; a read fills its buffer only while this is 0.
    int16_t status = 0;
    // First byte of a read's answer; the bytes after it count up from here, so a test can tell
    // them apart.
    uint8_t answer = 0;
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction, int16_t length,
                          uint8_t* buffer) override {
        // The request code arrives as a signed 16-bit number. The cast keeps a code with its top
        // bit set from being recorded as negative.
        requests.append({static_cast<uint16_t>(request), value, index, direction, length});
        // Only a successful read touches the buffer. With answer 0x42 and length 2 it receives
        // 0x42 and 0x43, which shows that the bytes arrive in order.
        if (direction == 1 && status == 0)
            for (int i = 0; i < length; ++i)
                buffer[i] = static_cast<uint8_t>(answer + i);
        return status;
    }
    int16_t loadFirmware(const QByteArray&) override { return 1; }
};

void setModel(const QString& tag) {
    setChipModel(tag);
}
} // namespace

class TstTransfers : public QObject {
    Q_OBJECT
private slots:
    void registerReadLines_data();
    void registerReadLines();
    void registerWriteLines_data();
    void registerWriteLines();
    void firstModelFlagNamesTheChip();
    void nothingListedWhileSwitchesOff();
    void smbusWaitsBeforeEveryTransfer();
    void smbusSwitchTransfersWaitAndSendNothing();
    void usbRequestsAreEncodedExactly();
    void switchReadBack_data();
    void switchReadBack();
    void switchValueAbove255IsSentAsFF();
    void cancelledReadGivesZero();
    void okInErrorBoxEndsTheProgram();
    void failedWriteIsReportedLikeARead();
    void onlyOneErrorBoxAtATime();
    void generalCallAddressIsNeverUsed();
    void writeValueMustFitAByte();
    void microRequests();
    void microRequestsOnSMBusSendNothing();
    void failedMicroReadGivesZeroWithoutLine();
    void smbusErrorsReachTheCaller();
    void missingAdapterLibraryRaises();
    void delayReturnsAtOnceForZeroOrLess();
    void delayKeepsTheEventLoopRunning();
    void firmwareComesOnlyFromTheProgramFolder();
};

void TstTransfers::registerReadLines_data() {
    QTest::addColumn<int>("medium");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("smbus") << 0 << 0x25 << 0x1A
                           << QStringList{"SMBus byte read from Address 2E, ptr: 25 returned: 1A"};
    // Numbers are listed in hexadecimal without leading zeros, so 0x05 appears as 5 and not as 05.
    QTest::newRow("smbus one digit") << 0 << 0x05 << 0x05
                                     << QStringList{"SMBus byte read from Address 2E, ptr: 5 returned: 5"};
    QTest::newRow("smbus zero") << 0 << 0x40 << 0
                                << QStringList{"SMBus byte read from Address 2E, ptr: 40 returned: 0"};
    // Over USB with a model set, one read leaves two lines: first the adapter's, which names the
    // chip, then the byte routine's. Over SMBus only the byte routine adds one.
    QTest::newRow("usb") << 2 << 0x7F << 0xFF
                         << QStringList{"SMBus byte read (via USB) from '31 at: 2E, ptr: 7F returned: FF",
                                        "USB byte read from Address 2E, ptr: 7F returned: FF"};
}

void TstTransfers::registerReadLines() {
    QFETCH(int, medium);
    QFETCH(int, pointer);
    QFETCH(int, value);
    QFETCH(QStringList, lines);
    SimBench bench;
    // The medium comes from the data row, so it is set directly and not through the bench's useUsb
    // or useSMBus.
    Chip().CommsType = static_cast<uint8_t>(medium);
    Chip().setModel(ChipModel::XFC5231);
    bench.board().setReg(static_cast<uint8_t>(pointer), static_cast<uint8_t>(value));
    CommsFRM::showSpy();
    QCOMPARE(ReadByte(0x2E, static_cast<uint8_t>(pointer)), value);
    QCOMPARE(SimBench::spyLines(), lines);
}

void TstTransfers::registerWriteLines_data() {
    QTest::addColumn<int>("medium");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("smbus") << 0 << QStringList{"SMBus byte write to Address 2E, ptr: 40 value: 5A"};
    QTest::newRow("usb") << 2
                         << QStringList{"SMBus byte write (via USB) to '31 at: 2E, ptr: 40 value: 5A",
                                        "USB byte write to Address 2E, ptr: 40 value: 5A"};
}

void TstTransfers::registerWriteLines() {
    QFETCH(int, medium);
    QFETCH(QStringList, lines);
    SimBench bench;
    Chip().CommsType = static_cast<uint8_t>(medium);
    Chip().setModel(ChipModel::XFC5231);
    CommsFRM::showSpy();
    WriteByte(0x2E, 0x40, 0x5A);
    // The board's register is checked besides the list, since a line alone would not prove that
    // the value arrived.
    QCOMPARE(bench.board().reg(0x40), 0x5A);
    QCOMPARE(SimBench::spyLines(), lines);
}

void TstTransfers::firstModelFlagNamesTheChip() {
    const QList<std::pair<QString, QString>> models = {{"31", "'31"}, {"32", "'32"}, {"43", "'43"},
                                                       {"44", "'44"}, {"46", "'46"}, {"45", "'45"}};
    for (const auto& [flag, tag] : models) {
        // A new bench for each round keeps the flag and the lines of the previous model out of
        // this one.
        SimBench bench;
        bench.useUsb();
        setModel(flag);
        CommsFRM::showSpy();
        ReadByte(0x2E, 0x3E);
        WriteByte(0x2E, 0x40, 1);
        const QStringList lines = SimBench::spyLines();
        // Each transfer adds an adapter line and a byte routine line, so entries 0 and 2 are the
        // ones that carry the model tag.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], "SMBus byte read (via USB) from " + tag + " at: 2E, ptr: 3E returned: D5");
        QCOMPARE(lines[2], "SMBus byte write (via USB) to " + tag + " at: 2E, ptr: 40 value: 1");
    }
    // With no model flag the adapter adds no line, but still selects the last one.
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    ReadByte(0x2E, 0x3E);
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte read from Address 2E, ptr: 3E returned: D5"});
    ReadByte(0x2E, 0x3E);
    // Two lines are listed, yet row 0 is current. The adapter selected the last line before the
    // second read's own line was added, and adding that line does not move the selection.
    QCOMPARE(CommsFRM::loaded()->currentRow(), 0);
}

void TstTransfers::nothingListedWhileSwitchesOff() {
    SimBench bench;
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    ReadByte(0x2E, 0x3E);
    WriteByte(0x2E, 0x40, 1);
    QVERIFY(!CommsFRM::loaded()); // never opened: nothing listed, nothing loaded
    CommsFRM::showSpy();
    // Changing the switch directly leaves the window open, so an empty list now comes from the
    // switch and not from a missing window.
    Chip().LogReads = false;
    ReadByte(0x2E, 0x3E);
    QCOMPARE(SimBench::spyLines().size(), 0);
    Chip().LogWrites = false;
    Chip().LogReads = true;
    // Reads are on at this point, which shows that a write looks only at its own switch.
    WriteByte(0x2E, 0x40, 1);
    QCOMPARE(SimBench::spyLines().size(), 0);
}

void TstTransfers::smbusWaitsBeforeEveryTransfer() {
    SimBench bench;
    bench.useSMBus();
    QElapsedTimer t;
    t.start();
    ReadByte(0x2E, 0x3E);
    WriteByte(0x2E, 0x40, 3);
    // Two transfers wait 20 ms each, 40 ms in all. The limit is 39 because elapsed() counts whole
    // milliseconds and can come out one short.
    QVERIFY2(t.elapsed() >= 39, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(bench.trace(), (QStringList{"smbus-read 2E 3E D5 ok", "smbus-write 2E 40 03 ok"}));

    // Over the adapter a register transfer waits for nothing: the quickest of twenty reads takes
    // far less than the 20 ms that every read over SMBus waits, however busy the machine.
    bench.useUsb();
    // Starts at the largest value so that the first measurement always replaces it.
    qint64 quickest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 20; ++i) {
        t.restart();
        ReadByte(0x2E, 0x3E);
        quickest = std::min(quickest, t.nsecsElapsed());
    }
    // The limit is 10 ms in nanoseconds, half of one SMBus wait, so a single read that skipped the
    // wait is enough to pass and a wait in every read fails.
    QVERIFY2(quickest < 10'000'000, qPrintable(QString::number(quickest)));
}

void TstTransfers::smbusSwitchTransfersWaitAndSendNothing() {
    SimBench bench;
    bench.useSMBus();
    CommsFRM::showSpy();
    QElapsedTimer t;
    t.start();
    // Starts as true, so the check below proves that the routine clears the flag and does not
    // merely leave it alone.
    bool failed = true;
    QCOMPARE(ShortRead(0x4A, &failed), 0);
    QVERIFY(!failed); // 0 by design, not a failure
    ShortWrite(0x4A, 9);
    QVERIFY(t.elapsed() >= 39);
    QVERIFY(bench.trace().isEmpty());
    QVERIFY(SimBench::spyLines().isEmpty());
}

void TstTransfers::usbRequestsAreEncodedExactly() {
    SimBench bench;
    auto adapter = std::make_shared<RecordingAdapter>();
    // From here the recorder takes the adapter's calls in place of the simulated board, so the
    // test sees the raw request fields and decides the answer itself.
    USBFunctions::setBackend(adapter);
    bench.useUsb();
    adapter->answer = 0x42;
    WriteByte(0x2E, 0x40, 0x5A);
    QCOMPARE(ReadByte(0x2E, 0x25), 0x42);
    USBMicroRead();
    int b0 = 0x31, b1 = 0x32;
    USBMicroWrite(b0, b1);
    QCOMPARE(b0, 0x31); // passed by reference, left unchanged
    QCOMPARE(adapter->requests.size(), 4);
    const auto& w = adapter->requests[0];
    QCOMPARE(w.request, 0xDE);
    QCOMPARE(w.value, 0x2E);
    // The index packs two bytes: the data in the high one and the register pointer in the low one,
    // so 0x5A and 0x40 give 0x5A40. The device address travels in the value field.
    QCOMPARE(w.index, 0x5A40);
    QCOMPARE(w.direction, 0);
    QCOMPARE(w.length, 0);
    const auto& r = adapter->requests[1];
    // Reads and writes of a register share one request code. Direction and length tell them apart:
    // 1 and 1 for a read, 0 and 0 for a write.
    QCOMPARE(r.request, 0xDE);
    QCOMPARE(r.value, 0x2E);
    QCOMPARE(r.index, 0x25);
    QCOMPARE(r.direction, 1);
    QCOMPARE(r.length, 1);
    QCOMPARE(adapter->requests[2].request, 0xDD);
    QCOMPARE(adapter->requests[2].length, 2);
    // The controller read delivers its two bytes through this shared buffer, not through its
    // return value.
    QCOMPARE(Chip().USBBuffer[0], 0x42);
    QCOMPARE(Chip().USBBuffer[1], 0x43);
    QCOMPARE(adapter->requests[3].request, 0xDD);
    // Unlike a register write, this request sends its two bytes apart, one in the value field and
    // one in the index.
    QCOMPARE(adapter->requests[3].value, 0x31);
    QCOMPARE(adapter->requests[3].index, 0x32);
}

void TstTransfers::switchReadBack_data() {
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<int>("writes");
    QTest::newRow("takes the value") << false << 1;
    // A switch that never reads back the written value is tried eleven times, the first attempt
    // and ten repeats, before the write is reported as failed.
    QTest::newRow("stuck switch") << true << 11;
}

void TstTransfers::switchReadBack() {
    QFETCH(bool, stuck);
    QFETCH(int, writes);
    SimBench bench;
    bench.useUsb();
    // The stuck switch keeps reading 0, so the 9 written below can never match.
    bench.board().setSwitchStuck(0x4A, stuck);
    CommsFRM::showSpy();
    bool failed = false;
    ShortWrite(0x4A, 0x09, &failed);
    QCOMPARE(failed, stuck);
    const QStringList trace = bench.trace();
    // Every write is followed by one read, so both counts have to agree, whether the first attempt
    // succeeds or all eleven fail.
    QCOMPARE(trace.filter("usb-switch-write").size(), writes);
    QCOMPARE(trace.filter("usb-switch-read").size(), writes);
    QStringList expected;
    // The read-back lines come first and the write's line is added once, after the last attempt.
    // That makes 2 lines for a working switch and 12 for a stuck one.
    for (int i = 0; i < writes; ++i)
        expected << QStringLiteral("Short SMBus read (via USB) from switch at: 4A returned: %1")
                        .arg(stuck ? "0" : "9");
    expected << "Short SMBus write (via USB) to switch at: 4A value: 9";
    QCOMPARE(SimBench::spyLines(), expected);
    QCOMPARE(CommsFRM::loaded()->currentRow(), expected.size() - 1);
    // Once the event loop has run, the list shows every line with the last one selected.
    QListView* view = CommsFRM::loaded()->statusList();
    // The window counts its lines at once but passes them to the view later, hence the wait here
    // and none for currentRow above.
    QTRY_COMPARE(view->model()->rowCount(), expected.size());
    QCOMPARE(view->currentIndex().row(), expected.size() - 1);
    QCOMPARE(view->model()->index(static_cast<int>(expected.size() - 1), 0).data().toString(),
             expected.last());
    QCOMPARE(ShortRead(0x4A), stuck ? 0 : 9);
}

void TstTransfers::switchValueAbove255IsSentAsFF() {
    SimBench bench;
    bench.useUsb();
    CommsFRM::showSpy();
    // The value is limited to 255. Keeping only the low byte would have sent 0x2C for 300.
    // WriteByte treats the same case differently and raises an error.
    ShortWrite(0x4B, 300);
    QCOMPARE(bench.board().switchValue(0x4B), 0xFF);
    QCOMPARE(SimBench::spyLines().last(), "Short SMBus write (via USB) to switch at: 4B value: FF");
}

void TstTransfers::cancelledReadGivesZero() {
    SimBench bench;
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    // A value other than 0 is stored first, so a result of 0 can only come from the cancelled read
    // and not from the register.
    bench.board().setReg(0x25, 0x33);
    // The fault applies to the first matching read only, which is why the second read of the same
    // register succeeds further down.
    QVERIFY(bench.board().faults().parse("usb-read@2E:25#1"));
    CommsFRM::showSpy();
    // The answer has to be set before the read, because the box opens and is answered inside
    // ReadByte.
    bench.messages().answer(MsgResult::Cancel);
    bool failed = false;
    QCOMPARE(ReadByte(0x2E, 0x25, &failed), 0);
    QVERIFY(failed);
    QCOMPARE(bench.messages().boxes().size(), 1);
    const auto& box = bench.messages().boxes().first();
    QCOMPARE(box.text, "USB Vendor Request Error, close software?");
    QCOMPARE(box.title, "Error");
    QCOMPARE(box.buttons, winui::MsgButtons::OKCancel);
    QCOMPARE(bench.messages().ends(), 0);
    // No adapter line; the byte routine's line shows 0.
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte read from Address 2E, ptr: 25 returned: 0"});
    // A caller that does not ask still gets 0 and carries on; the next read works.
    QCOMPARE(ReadByte(0x2E, 0x25, &failed), 0x33);
    QVERIFY(!failed);

    // A switch read cancelled the same way gives 0.
    QVERIFY(bench.board().faults().parse("usb-switch-read#1"));
    bench.board().setSwitchValue(0x4A, 7);
    bench.messages().answer(MsgResult::Cancel);
    QCOMPARE(ShortRead(0x4A, &failed), 0);
    QVERIFY(failed);
}

void TstTransfers::okInErrorBoxEndsTheProgram() {
    SimBench bench;
    bench.useUsb();
    QVERIFY(bench.board().faults().parse("usb-read"));
    bench.messages().answer(MsgResult::OK);
    bool cleaned = false;
    // The cleanup refers to a local variable, so it is removed again before the function returns.
    const int id = winui::addEndCleanup([&] { cleaned = true; });
    bool failed = false;
    ReadByte(0x2E, 0x25, &failed);
    QVERIFY(failed);
    // The bench counts the request to end and does not stop the process, so ReadByte returns here
    // and its failed flag can be checked as well.
    QCOMPARE(bench.messages().ends(), 1);
    QVERIFY(cleaned); // open files are flushed and closed before the end
    winui::removeEndCleanup(id);
}

void TstTransfers::failedWriteIsReportedLikeARead() {
    SimBench bench;
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    QVERIFY(bench.board().faults().parse("usb-write#1"));
    CommsFRM::showSpy();
    bench.messages().answer(MsgResult::Cancel);
    bool failed = false;
    WriteByte(0x2E, 0x40, 0x11, &failed);
    QVERIFY(failed);
    QCOMPARE(bench.messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    // The register still reads 0, so the failed write changed nothing. The byte routine lists its
    // line all the same; only the adapter's line is absent.
    QCOMPARE(bench.board().reg(0x40), 0);
    QCOMPARE(SimBench::spyLines(), QStringList{"USB byte write to Address 2E, ptr: 40 value: 11"});
}

void TstTransfers::onlyOneErrorBoxAtATime() {
    SimBench bench;
    bench.useUsb();
    // The fault has no count, so the outer read and the one made inside the message handler both
    // fail.
    QVERIFY(bench.board().faults().parse("usb-read"));
    // While the first box is up, a timer's read fails too: it takes Cancel without a box.
    int nestedResult = -1;
    bool nestedFailed = false;
    // Stands in for a timer that fires while the box is open. If the nested read asked for a box
    // too, this handler would be entered again and again without end.
    winui::setMessageHandler([&](const winui::MessageRequest&) {
        nestedResult = ReadByte(0x2E, 0x26, &nestedFailed);
        return MsgResult::Cancel;
    });
    bool failed = false;
    QCOMPARE(ReadByte(0x2E, 0x25, &failed), 0);
    QVERIFY(failed);
    QCOMPARE(nestedResult, 0);
    QVERIFY(nestedFailed);
}

void TstTransfers::generalCallAddressIsNeverUsed() {
    for (int medium : {0, 2}) {
        SimBench bench;
        Chip().CommsType = static_cast<uint8_t>(medium);
        Chip().setModel(ChipModel::XFC5231);
        CommsFRM::showSpy();
        // The flag is set back to false before each call, so a routine that forgets to report
        // cannot pass on the result of the one before it.
        bool failed = false;
        QCOMPARE(ReadByte(0, 0x3E, &failed), 0);
        QVERIFY(failed);
        failed = false;
        WriteByte(0, 0x40, 1, &failed);
        QVERIFY(failed);
        failed = false;
        ShortWrite(0, 1, &failed);
        QVERIFY(failed);
        // Address 0 is refused before anything is sent, on either medium, and a refused transfer
        // is not listed.
        QVERIFY(bench.trace().isEmpty());
        QVERIFY(SimBench::spyLines().isEmpty());
    }
}

void TstTransfers::writeValueMustFitAByte() {
    SimBench bench;
    bench.useUsb();
    // The nearest values outside a byte's range of 0 to 255, one on each side.
    for (int bad : {256, -1}) {
        try {
            WriteByte(0x2E, 0x40, bad);
            QFAIL("no error");
        } catch (const XfcError& e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), "Overflow");
        }
    }
    // The range is checked before the request is built, so neither value reaches the bus, not even
    // cut down to a byte.
    QVERIFY(bench.trace().isEmpty());
}

void TstTransfers::microRequests() {
    SimBench bench;
    bench.useUsb();
    bench.board().setMicro(0x0C, 0x03);
    CommsFRM::showSpy();
    bool failed = true;
    // The return value is 0 on success too, so callers have to look at the flag and take the two
    // bytes from USBBuffer.
    QCOMPARE(USBMicroRead(&failed), 0);
    QVERIFY(!failed);
    QCOMPARE(Chip().USBBuffer[0], 0x0C);
    QCOMPARE(Chip().USBBuffer[1], 0x03);
    int b0 = 0x3C, b1 = 0x33;
    QCOMPARE(USBMicroWrite(b0, b1, &failed), 0);
    QVERIFY(!failed);
    QCOMPARE(bench.board().micro()[0], 0x3C);
    QCOMPARE(bench.board().micro()[1], 0x33);
    // Both lines show the first byte only; the second one, 0x03 or 0x33, is not listed.
    QCOMPARE(SimBench::spyLines(), (QStringList{"USB uC read (Heater control), value: C",
                                                "USB uC write (Heater control), value: 3C"}));
}

void TstTransfers::microRequestsOnSMBusSendNothing() {
    SimBench bench;
    bench.useSMBus();
    // A marker value: if it is still there afterwards, the refused read has left the buffer alone.
    Chip().USBBuffer[0] = 0xAB;
    CommsFRM::showSpy();
    bool failed = false;
    QCOMPARE(USBMicroRead(&failed), 0);
    QVERIFY(failed);
    int b0 = 5, b1 = 6;
    failed = false;
    USBMicroWrite(b0, b1, &failed);
    QVERIFY(failed);
    QVERIFY(bench.trace().isEmpty());
    QCOMPARE(Chip().USBBuffer[0], 0xAB);
    // An unsupported medium is listed with a failure note, whereas a failed request over USB adds
    // no line. The read's line shows AB because it prints whatever the buffer holds.
    QCOMPARE(SimBench::spyLines(),
             (QStringList{
                 "** FAILED (unsupported communications type) ** USB uC read (Heater control), value: AB",
                 "** FAILED (unsupported communications type) ** USB uC write (Heater control), value: 5"}));
}

void TstTransfers::failedMicroReadGivesZeroWithoutLine() {
    SimBench bench;
    bench.useUsb();
    // Two faults are set up in one string, separated by a comma, each for the first request of its
    // kind.
    QVERIFY(bench.board().faults().parse("usb-micro-read#1,usb-micro-write#1"));
    CommsFRM::showSpy();
    bool failed = false;
    QCOMPARE(USBMicroRead(&failed), 0);
    QVERIFY(failed);
    int b0 = 1, b1 = 2;
    failed = false;
    // The result is 0 as after a successful write, so only the flag reveals the failure.
    QCOMPARE(USBMicroWrite(b0, b1, &failed), 0);
    QVERIFY(failed);
    QVERIFY(SimBench::spyLines().isEmpty());
    // Unlike a failed register transfer, a failed controller request asks the user nothing;
    // reporting it is left to the caller.
    QVERIFY(bench.messages().boxes().isEmpty());
}

void TstTransfers::smbusErrorsReachTheCaller() {
    SimBench bench;
    bench.useSMBus();
    CommsFRM::showSpy();
    try {
        ReadByte(0x2D, 0x3E); // nobody at 0x2D
        QFAIL("no error");
    } catch (const XfcError& e) {
        // Over SMBus an error is raised to the caller with its own number, while a USB fault
        // becomes an error box and a failed flag.
        QCOMPARE(e.number(), xfcerr::SMBusNoDevice);
    }
    QVERIFY(bench.board().faults().parse("smbus-write"));
    QVERIFY_THROWS_EXCEPTION(XfcError, WriteByte(0x2E, 0x40, 1));
    QVERIFY(SimBench::spyLines().isEmpty()); // a transfer that raised adds no line
}

void TstTransfers::missingAdapterLibraryRaises() {
    SimBench bench;
    // The backend is removed before the first transfer, so the calls below find no adapter library
    // at all.
    USBFunctions::setBackend(nullptr);
    bench.useUsb();
    QVERIFY_THROWS_EXCEPTION(XfcError, ReadByte(0x2E, 0x3E));
    bool failed = false;
    QCOMPARE(ShortRead(0x4A, &failed), 0); // switch routines swallow it
    QVERIFY(failed);
    // Loading firmware reports the absent library with its ordinary failure result of 0 and does
    // not raise.
    QCOMPARE(LoadUSBFirmware(), 0);
}

void TstTransfers::delayReturnsAtOnceForZeroOrLess() {
    bool ran = false;
    // A zero timer fires only once the event loop gets control, so the flag tells whether Delay
    // let events through.
    QTimer::singleShot(0, [&] { ran = true; });
    Delay(0);
    Delay(-1);
    QVERIFY(!ran); // did not yield
    // The argument is in seconds, so this is 5 ms, long enough for the pending timer to be
    // handled.
    Delay(0.005);
    QVERIFY(ran);
}

void TstTransfers::delayKeepsTheEventLoopRunning() {
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A tick every 5 ms allows about twenty within the 100 ms delay; asking for only two leaves
    // room for a slow machine.
    timer.start(5);
    QElapsedTimer t;
    t.start();
    Delay(0.1);
    const qint64 ms = t.elapsed();
    // The lower limit allows for a millisecond lost to rounding. The upper one is wide, since it
    // only has to catch a delay that hangs.
    QVERIFY2(ms >= 99 && ms < 10000, qPrintable(QString::number(ms)));
    // A delay that slept and then let the loop run once would give one tick at most, however
    // fast or slow the machine.
    QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
}

void TstTransfers::firmwareComesOnlyFromTheProgramFolder() {
    SimBench bench;
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    winui::setProgramFolder(folder.path());
    // An Intel HEX file: 4 data bytes at address 0, then the end record. The bytes 04, 01, 02, 03
    // and 04 add up to 0x0E, and the checksum F2 brings the sum to 0x100, whose low byte is 0.
    // With F3 it would be 1.
    const QByteArray good = ":0400000001020304F2\r\n:00000001FF\r\n";
    const auto write = [](const QString& path, const QByteArray& content) {
        // The file is local to the lambda, so it is flushed and closed on return, before the
        // loader opens it. Opening it for writing also drops the content of the previous case.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    QCOMPARE(LoadUSBFirmware(), 0); // missing
    write(folder.filePath("XFC5231FW.hex"), ":0400000001020304F3\r\n:00000001FF\r\n");
    QCOMPARE(LoadUSBFirmware(), 0); // bad checksum
    write(folder.filePath("XFC5231FW.hex"), ":0400000001020304F2\r\n");
    QCOMPARE(LoadUSBFirmware(), 0); // no end record
    write(folder.filePath("XFC5231FW.hex"), good);
    QCOMPARE(LoadUSBFirmware(), 1);
    write(elsewhere.filePath("XFC5231FW.hex"), good);
    // The content is the same that was just accepted, so only the location can be the reason for
    // the refusal. The temporary byte array behind the pointer lives until the call has finished.
    QCOMPARE(USBFunctions::LoadFirmWare(elsewhere.filePath("XFC5231FW.hex").toLocal8Bit().constData()), 0);
    // A link from the program folder to a file elsewhere is not the program's file either.
    QFile::remove(folder.filePath("XFC5231FW.hex"));
    // QFile::link does not replace an existing file, which is why the accepted copy is removed
    // first.
    QVERIFY(QFile::link(elsewhere.filePath("XFC5231FW.hex"), folder.filePath("XFC5231FW.hex")));
    QCOMPARE(LoadUSBFirmware(), 0);
    // Only a path longer than 512 bytes raises.
    winui::setProgramFolder("/" + QString(520, 'a'));
    // The folder alone has 521 characters with its slash, so the path is beyond 512 bytes before
    // the file name is added.
    QVERIFY_THROWS_EXCEPTION(XfcError, LoadUSBFirmware());
    // The program folder is shared by the whole process, so it is set back to empty for whatever
    // runs next.
    winui::setProgramFolder(QString());
}

QTEST_MAIN(TstTransfers)
#include "tst_transfers.moc"
