/*
 * Turns register, switch and microcontroller accesses into vendor requests of the USB adapter, and
 * decides when a failure is put to the user. A nonzero status means failure. Failed register
 * requests and switch reads go into a shared log and then raise a question, unless a
 * QuietVendorErrors object is alive. PollFailures holds the question back during a poll and
 * afterwards compares the log's counter with its earlier value. Reads leave their bytes in the
 * shared USBBuffer, where the next read overwrites them.
 */
#include "bus/usbcomms.h"

#include "bus/chipstate.h"
#include "bus/commsspy.h"
#include "bus/transfers.h"
#include "platform/usbadapter/usbfunctions.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/programend.h"
#include "platform/winui/programfolder.h"
#include "platform/winui/xfcerror.h"

#include <QDir>

namespace {

constexpr int16_t DirIn = 1;
constexpr int16_t DirOut = 0;

void setFailed(bool* failed, bool value) {
    if (failed)
        *failed = value;
}

// The chip's short name for the adapter's register lines; null before a model is known.
QString chipTag() {
    const std::optional<ChipModel> model = Chip().model();
    return model ? modelTag(*model) : QString();
}

// Adds an adapter line (when there is one) and moves the selection to the last line.
void listAndSelect(const QString& line) {
    if (!line.isNull())
        commsspy::addLine(line);
    commsspy::selectLast();
}

// Gives a null string while no model is known, which listAndSelect takes as no line to add.
QString registerLine(const char* verb, int address, int pointer, const char* what, int value) {
    const QString tag = chipTag();
    if (tag.isNull())
        return QString();
    using commsspy::hex;
    return QLatin1String("SMBus byte ") + QLatin1String(verb) + QLatin1String(" (via USB) ") +
           QLatin1String(verb[0] == 'r' ? "from '" : "to '") + tag + QLatin1String(" at: ") + hex(address) +
           QLatin1String(", ptr: ") + hex(pointer) + QLatin1String(what) + hex(value);
}

int clipByte(int value) {
    return value > 255 ? 255 : value;
}

} // namespace

namespace {
int& quietDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

QuietVendorErrors::QuietVendorErrors() {
    ++quietDepth();
}

// Runs during unwinding as well, so a poll that throws does not leave the question switched off.
QuietVendorErrors::~QuietVendorErrors() {
    --quietDepth();
}

bool QuietVendorErrors::active() {
    return quietDepth() > 0;
}

// The box itself, shown whoever asks.
static bool askAboutVendorError() {
    static winui::SingleFlight box;
    winui::SingleFlight::Scope open(box);
    // A failure that arrives while the box is open gets the same false as Cancel. PollFailures
    // then calls its cancelled callback although no second box was shown.
    if (!open)
        return false;
    const auto answer =
        winui::msgBox(QStringLiteral("USB Vendor Request Error, close software?"),
                      winui::MsgButtons::OKCancel, winui::MsgIcon::None, QStringLiteral("Error"));
    if (answer == winui::MsgResult::OK) {
        winui::endProgram(0);
        return true;
    }
    return false;
}

bool ReportVendorRequestError() {
    if (QuietVendorErrors::active())
        return false;
    return askAboutVendorError();
}

namespace {
struct FailureLog {
    unsigned count = 0;
    FailedRequest last{};
};
FailureLog& failures() {
    static FailureLog log;
    return log;
}
} // namespace

// Called even while the question is held back, since this log is how PollFailures learns of a
// failure. The count shows that something failed; only the last request is kept.
void recordFailure(const FailedRequest& request) {
    ++failures().count;
    failures().last = request;
}

// Example: a register request fails in the first poll, so the count differs and the user is asked.
// If it fails again in the second poll, the answer is Quiet. A clean third poll clears m_failing,
// and a failure in the fourth asks again. When several requests fail in one poll, only the last is
// compared.
PollFailures::Answer PollFailures::settle(unsigned before, const Cancelled& cancelled) {
    if (failures().count == before) {
        m_failing.reset(); // a poll without failure ends the run
        return Answer::None;
    }
    const FailedRequest request = failures().last;
    if (m_failing == request)
        return Answer::Quiet; // the same trouble: asked about once
    // Stored before the box opens, so a poll on this object that runs meanwhile and fails on the
    // same request stays quiet.
    m_failing = request;
    if (askAboutVendorError())
        return Answer::End;
    if (cancelled)
        cancelled();
    return Answer::Cancel;
}

unsigned PollFailures::mark() {
    return failures().count;
}

int USBReadByte(int address, int pointer, bool* failed) {
    setFailed(failed, false);
    ChipState& c = Chip();
    c.USBStatus = USBFunctions::VendorIORequest(USBFunctions::RequestRegister, address, pointer, DirIn, 1,
                                                c.USBBuffer.data());
    if (c.USBStatus != 0) {
        recordFailure({FailedRequest::Register, address, pointer});
        // The answer is not used: after OK or Cancel alike the read gives 0 with the flag set, so
        // 0 alone does not prove a good read.
        ReportVendorRequestError();
        setFailed(failed, true);
        return 0;
    }
    const int value = c.USBBuffer[0];
    if (c.LogReads)
        listAndSelect(registerLine("read", address, pointer, " returned: ", value));
    return value;
}

int USBWriteByte(int address, int pointer, int value, bool* failed) {
    setFailed(failed, false);
    value = clipByte(value);
    // The data travels in the request's parameters and the length is 0; this byte only supplies a
    // valid pointer.
    uint8_t zero[1] = {0};
    // The value goes in the high byte and the pointer in the low one: value 0x12 at pointer 0x05
    // gives 0x1205. The status stays local, so a register write leaves Chip().USBStatus alone.
    const int16_t status = USBFunctions::VendorIORequest(USBFunctions::RequestRegister, address,
                                                         value * 256 + pointer, DirOut, 0, zero);
    if (status != 0) {
        // A write that did not reach the chip is as serious as a read that did not.
        recordFailure({FailedRequest::Register, address, pointer});
        ReportVendorRequestError();
        setFailed(failed, true);
        return status;
    }
    if (Chip().LogWrites)
        listAndSelect(registerLine("write", address, pointer, " value: ", value));
    return status;
}

int USBReceiveByte(int address, bool* failed) {
    setFailed(failed, false);
    // Delay runs the wait-end check, so an abandoned operation can end here before the request is
    // sent.
    Delay(0.04);
    ChipState& c = Chip();
    c.USBStatus =
        USBFunctions::VendorIORequest(USBFunctions::RequestSwitch, address, 0, DirIn, 1, c.USBBuffer.data());
    if (c.USBStatus != 0) {
        recordFailure({FailedRequest::Switch, address, 0});
        ReportVendorRequestError();
        setFailed(failed, true);
        return 0;
    }
    const int value = c.USBBuffer[0];
    if (c.LogReads)
        listAndSelect(QLatin1String("Short SMBus read (via USB) from switch at: ") + commsspy::hex(address) +
                      QLatin1String(" returned: ") + commsspy::hex(value));
    return value;
}

int USBSendByte(int address, int value, bool* failed) {
    setFailed(failed, false);
    // Clipping comes before the loop so that the read-back, which is one byte, can match: 300 is
    // sent and compared as 255.
    value = clipByte(value);
    uint8_t zero[1] = {0};
    const auto send = [&] {
        Delay(0.004);
        const int16_t status =
            USBFunctions::VendorIORequest(USBFunctions::RequestSwitch, address, value, DirOut, 0, zero);
        Delay(0.004);
        return status;
    };
    int status = send();
    bool readFailed = false;
    // The read-back comes first in the loop condition, so the last rewrite is verified too. A
    // switch that never takes the value gets 11 writes and 11 reads: the first write plus ten
    // rewrites.
    int rewrites = 0;
    // A read-back the user cancelled ends the retries: the switch is not answering.
    while (USBReceiveByte(address, &readFailed) != value && !readFailed && rewrites < 10) {
        status = send();
        ++rewrites;
    }
    // USBBuffer[0] still holds the byte of the last read-back, so no further request is needed.
    const bool holds = !readFailed && Chip().USBBuffer[0] == value;
    // The status is that of the last write only; if it is nonzero the call counts as failed even
    // when the value reads back correctly.
    setFailed(failed, !holds || status != 0);
    if (Chip().LogWrites)
        listAndSelect(QLatin1String("Short SMBus write (via USB) to switch at: ") + commsspy::hex(address) +
                      QLatin1String(" value: ") + commsspy::hex(value));
    return status;
}

int USBMicroRead(bool* failed) {
    setFailed(failed, false);
    ChipState& c = Chip();
    const bool supported = c.CommsType != ChipState::CommsSMBus;
    if (supported) {
        Delay(0.01);
        c.USBStatus =
            USBFunctions::VendorIORequest(USBFunctions::RequestMicro, 0, 0, DirIn, 2, c.USBBuffer.data());
        if (c.USBStatus != 0) {
            // No box is shown and nothing is recorded for PollFailures. The read failure is
            // counted by hand because no ReadOutcome surrounds this request.
            setFailed(failed, true);
            noteReadFailure();
            return 0;
        }
    } else {
        setFailed(failed, true);
        noteReadFailure();
    }
    // On the unsupported medium no request was made, so the value shown is whatever the buffer
    // already held.
    if (c.LogReads)
        listAndSelect(QLatin1String(supported ? "" : "** FAILED (unsupported communications type) ** ") +
                      QLatin1String("USB uC read (Heater control), value: ") + commsspy::hex(c.USBBuffer[0]));
    return 0;
}

int USBMicroWrite(int& controlByte0, int& controlByte1, bool* failed) {
    setFailed(failed, false);
    ChipState& c = Chip();
    const bool supported = c.CommsType != ChipState::CommsSMBus;
    if (supported) {
        Delay(0.01);
        uint8_t zero[1] = {0};
        c.USBStatus = USBFunctions::VendorIORequest(USBFunctions::RequestMicro, controlByte0, controlByte1,
                                                    DirOut, 0, zero);
        if (c.USBStatus != 0) {
            setFailed(failed, true);
            return 0;
        }
    } else {
        setFailed(failed, true);
    }
    if (c.LogWrites)
        listAndSelect(QLatin1String(supported ? "" : "** FAILED (unsupported communications type) ** ") +
                      QLatin1String("USB uC write (Heater control), value: ") + commsspy::hex(controlByte0));
    return static_cast<int16_t>(c.USBStatus);
}

QString FirmwarePath() {
    return QDir(winui::programFolder()).filePath(QStringLiteral("XFC5231FW.hex"));
}

int LoadUSBFirmware() {
    // The adapter library takes the path as a zero-terminated 8-bit string of at most 512 bytes.
    const QByteArray path = FirmwarePath().toLocal8Bit();
    // The limit applies to the encoded bytes, not to the characters of the path.
    if (path.size() > USBFunctions::MaxPathBytes)
        throw XfcError(xfcerr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    // The extra byte keeps a terminating zero even behind a path of exactly MaxPathBytes.
    char buffer[USBFunctions::MaxPathBytes + 1] = {};
    std::copy(path.begin(), path.end(), buffer);
    return USBFunctions::LoadFirmWare(buffer);
}
