/*
 * Moves single bytes to and from the chip and the switches over the medium that CommsType names
 * when the transfer starts. Each public routine runs an inner one between two calls of the
 * wait-end check, which may throw and so end the caller's operation. Waits run a Qt event loop
 * where an application exists, so other program code can run in the middle of a transfer. Failed
 * reads go into a shared counter, for callers that have no flag to look at.
 */
#include "bus/transfers.h"

#include "bus/chipstate.h"
#include "bus/commsspy.h"
#include "bus/usbcomms.h"
#include "platform/smbus/systemsmbus.h"
#include "platform/winui/xfcerror.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <thread>

namespace {

void sleepInLoop(double seconds);

constexpr double SMBusWait = 0.02;

std::unique_ptr<SystemSMBusController>& smbusObject() {
    static std::unique_ptr<SystemSMBusController> object;
    return object;
}

void setFailed(bool* failed, bool value) {
    if (failed)
        *failed = value;
}

unsigned& readFailures() {
    static unsigned count = 0;
    return count;
}

WaitEndCheck& waitEndCheck() {
    static WaitEndCheck check = nullptr;
    return check;
}

// Lets whatever the check throws pass to the caller. If the inner transfer itself throws, the
// closing check of the public routine is skipped.
void waitEnded() {
    if (WaitEndCheck check = waitEndCheck())
        check();
}

// Counts the read as failed when it says so or leaves with an error.
class ReadOutcome {
public:
    // Without a caller's flag m_own takes its place, so the destructor can still see a failure.
    // The reads clear the flag right after construction, because a caller's bool may hold an old
    // value.
    explicit ReadOutcome(bool* failed) : m_failed(failed ? failed : &m_own) {}
    ~ReadOutcome() {
        // Comparing with the count taken at construction, not with zero, tells an exception
        // leaving this read from one that was already unwinding when the read began.
        if (*m_failed || std::uncaught_exceptions() > m_exceptions)
            noteReadFailure();
    }
    ReadOutcome(const ReadOutcome&) = delete;
    ReadOutcome& operator=(const ReadOutcome&) = delete;
    bool* flag() { return m_failed; }

private:
    bool m_own = false;
    bool* m_failed;
    int m_exceptions = std::uncaught_exceptions();
};

QString registerLine(const char* prefix, uint8_t address, uint8_t pointer, const char* what, int value) {
    using commsspy::hex;
    return QLatin1String(prefix) + hex(address) + QLatin1String(", ptr: ") + hex(pointer) +
           QLatin1String(what) + hex(value);
}

} // namespace

unsigned ReadFailures() {
    return readFailures();
}

void noteReadFailure() {
    ++readFailures();
}

void setWaitEndCheck(WaitEndCheck check) {
    waitEndCheck() = check;
}

SystemSMBusController& SystemSMBus() {
    // If create() throws, the pointer stays empty and the next call tries again.
    if (!smbusObject())
        smbusObject() = SystemSMBusController::create();
    return *smbusObject();
}

// Destroys the object, so a reference obtained from SystemSMBus() earlier must not be used after
// this.
void resetSystemSMBus() {
    smbusObject().reset();
}

namespace {

uint8_t readByte(uint8_t address, uint8_t pointer, bool* failedOut) {
    ReadOutcome outcome(failedOut);
    bool* failed = outcome.flag();
    setFailed(failed, false);
    // Taken once, because the wait below runs events that could change CommsType before the spy
    // line is chosen.
    const uint8_t medium = Chip().CommsType;
    // Nothing ever goes to the general-call address.
    if (address == 0 || (medium != ChipState::CommsSMBus && medium != ChipState::CommsUSB)) {
        setFailed(failed, true);
        return 0;
    }
    uint8_t value = 0;
    if (medium == ChipState::CommsUSB) {
        bool usbFailed = false;
        value = static_cast<uint8_t>(USBReadByte(address, pointer, &usbFailed));
        setFailed(failed, usbFailed);
    } else {
        sleepInLoop(SMBusWait);
        SystemSMBus().ReadByteData(address, pointer, value);
    }
    // A failed USB read still gets this line, with the value 0, while USBReadByte leaves its own
    // line out.
    if (Chip().LogReads)
        commsspy::addLine(registerLine(medium == ChipState::CommsUSB ? "USB byte read from Address "
                                                                     : "SMBus byte read from Address ",
                                       address, pointer, " returned: ", value));
    return value;
}

void writeByte(uint8_t address, uint8_t pointer, int value, bool* failed) {
    setFailed(failed, false);
    // Tested before the address and the medium, so 256 throws even for address 0, where no
    // transfer would follow.
    if (value < 0 || value > 255)
        throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
    const uint8_t medium = Chip().CommsType;
    if (address == 0 || (medium != ChipState::CommsSMBus && medium != ChipState::CommsUSB)) {
        setFailed(failed, true);
        return;
    }
    if (medium == ChipState::CommsUSB) {
        bool usbFailed = false;
        USBWriteByte(address, pointer, value, &usbFailed);
        setFailed(failed, usbFailed);
    } else {
        sleepInLoop(SMBusWait);
        SystemSMBus().WriteByteData(address, pointer, static_cast<uint8_t>(value));
    }
    if (Chip().LogWrites)
        commsspy::addLine(registerLine(medium == ChipState::CommsUSB ? "USB byte write to Address "
                                                                     : "SMBus byte write to Address ",
                                       address, pointer, " value: ", value));
}

uint8_t shortRead(uint8_t address, bool* failedOut) {
    ReadOutcome outcome(failedOut);
    bool* failed = outcome.flag();
    setFailed(failed, false);
    const uint8_t medium = Chip().CommsType;
    if (address == 0) {
        setFailed(failed, true);
        return 0;
    }
    // The USB routine's Delay runs the wait-end check, so an XfcError or std::exception raised
    // there is swallowed here too. The closing check in ShortRead then runs again and can still
    // end the operation.
    try {
        if (medium == ChipState::CommsUSB)
            return static_cast<uint8_t>(USBReceiveByte(address, failed));
        if (medium == ChipState::CommsSMBus) {
            sleepInLoop(SMBusWait);
            return 0;
        }
    } catch (const XfcError&) {
        // Switch transfers carry on whatever the bus does.
    } catch (const std::exception&) {
    }
    // Reached for an unknown medium or after a caught exception; the outcome object counts either
    // as one failed read.
    setFailed(failed, true);
    return 0;
}

void shortWrite(int address, int value, bool* failed) {
    setFailed(failed, false);
    const uint8_t medium = Chip().CommsType;
    if (address == 0) {
        setFailed(failed, true);
        return;
    }
    try {
        if (medium == ChipState::CommsUSB) {
            // There is no range check as in writeByte: USBSendByte lowers a larger value to 255.
            USBSendByte(address, value, failed);
            return;
        }
        if (medium == ChipState::CommsSMBus) {
            sleepInLoop(SMBusWait);
            return;
        }
    } catch (const XfcError&) {
    } catch (const std::exception&) {
    }
    setFailed(failed, true);
}

} // namespace

// Each transfer starts and ends with the wait-end check: an operation ended by a close during an
// earlier wait sends nothing more, and the adapter's error box waits too.
uint8_t ReadByte(uint8_t address, uint8_t pointer, bool* failed) {
    waitEnded();
    const uint8_t value = readByte(address, pointer, failed);
    waitEnded();
    return value;
}

void WriteByte(uint8_t address, uint8_t pointer, int value, bool* failed) {
    waitEnded();
    writeByte(address, pointer, value, failed);
    waitEnded();
}

uint8_t ShortRead(uint8_t address, bool* failed) {
    waitEnded();
    const uint8_t value = shortRead(address, failed);
    waitEnded();
    return value;
}

void ShortWrite(int address, int value, bool* failed) {
    waitEnded();
    shortWrite(address, value, failed);
    waitEnded();
}

double GetSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
// Delay without the wait-end check: the wait inside a transfer, which the transfer ends.
void sleepInLoop(double seconds) {
    // Written as a negation so that NaN returns at once too.
    if (!(seconds > 0))
        return;
    const double end = GetSeconds() + seconds;
    // The time left is measured again after each sleep, so waking early only leads to another,
    // shorter one.
    for (;;) {
        const double remaining = end - GetSeconds();
        if (remaining <= 0)
            break;
        // An event loop needs an application object; without one the thread simply sleeps.
        if (!QCoreApplication::instance()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
            continue;
        }
        // Sleep in the event loop until the deadline; events and timers run meanwhile.
        QEventLoop loop;
        // The interval is rounded up to whole milliseconds, 20.3 becoming 21, so the last fraction
        // does not spin through zero-length timers. The cap of 1.0e9 ms fits an int.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Long waits go in steps a timer can hold; the loop above runs the rest.
        deadline.start(static_cast<int>(std::min(std::ceil(remaining * 1000.0), 1.0e9)));
        loop.exec();
    }
}
} // namespace

// The check runs even when the delay is zero or negative.
void Delay(double seconds) {
    sleepInLoop(seconds);
    waitEnded();
}
