/*
 * Serves the requests of a simulated evaluation board and can trace each of them. A request first
 * asks the fault plan, then touches the chip, a switch or the microcontroller bytes, and last
 * records its outcome, so failed requests appear in the trace too. The chip simulation works
 * directly on this object's register array, and advance() hands it the current switch and heater
 * settings. Trace lines for a file collect in a buffer that is emptied by age, size, a timer,
 * application quit or destruction; a write error ends the file trace but not the board.
 */
#include "platform/evalboard/evalboard.h"

#include "platform/filesizesignal/filesizesignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace evalboard {

namespace {
// A trace line is at most "usb-switch-write 4B 00 FFFF nodevice": well under this.
constexpr qsizetype MaxTraceLine = 64;
// The file buffer is written out early once it holds this much.
constexpr qsizetype TraceBufferBytes = 64 * 1024;

// Writes the highest digit first and returns the position after the last one, so calls can be
// chained. No terminator is added, and digits beyond the requested number are dropped.
char* putHex(char* out, unsigned value, int digits) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = Digits[(value >> shift) & 0xF];
    return out;
}

char* putText(char* out, const char* text) {
    while (*text)
        *out++ = *text++;
    return out;
}

const char* statusText(EvalBoard::Status s) {
    switch (s) {
    case EvalBoard::Status::Ok:
        return "ok";
    case EvalBoard::Status::NoDevice:
        return "nodevice";
    case EvalBoard::Status::Failed:
        return "fail";
    }
    return "fail";
}
} // namespace

// The simulation keeps a reference to m_regs, so that array must stay declared before m_sim. The
// identification values replace whatever the power-on contents hold there, and an address such as
// 0xAE is kept as 0x2E.
EvalBoard::EvalBoard(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& powerOn)
    : m_model(model), m_address(address & 0x7F), m_regs(powerOn), m_sim(model, m_regs) {
    m_regs[ManufacturerRegister] = ManufacturerValue;
    m_regs[DeviceRegister] = deviceValue(model);
    m_regs[ProbeRegister] &= probeRegisterMask(model);
    m_readOnly.set(ManufacturerRegister);
    m_readOnly.set(DeviceRegister);
}

EvalBoard::~EvalBoard() {
    flushTrace();
}

// Replaces the whole set, then restores the identification registers, so a caller's set cannot
// make them writable.
void EvalBoard::setReadOnly(const std::bitset<256>& readOnly) {
    m_readOnly = readOnly;
    m_readOnly.set(ManufacturerRegister);
    m_readOnly.set(DeviceRegister);
    m_readOnly.reset(ProbeRegister);
}

uint8_t EvalBoard::switchValue(uint8_t address) const {
    return isSwitch(address) ? m_switches[switchIndex(address)] : 0xFF;
}

// Sets the value even when the switch is stuck; only switchWrite honours that state. Other
// addresses are ignored.
void EvalBoard::setSwitchValue(uint8_t address, uint8_t value) {
    if (isSwitch(address))
        m_switches[switchIndex(address)] = value;
}

void EvalBoard::setSwitchStuck(uint8_t address, bool stuck) {
    if (isSwitch(address))
        m_switchStuck[switchIndex(address)] = stuck;
}

bool EvalBoard::fails(const char* kind, int address, int pointer) {
    return !m_faults.empty() && m_faults.shouldFail(QLatin1String(kind), address, pointer);
}

void EvalBoard::record(const char* kind, int address, int pointer, int value, Status status) {
    // Nobody wants the line: do not make it.
    if (!m_traceInMemory && !m_traceFile)
        return;
    // Not zero-terminated: the length travels with it. The longest line is 36 characters, so a new
    // kind or status text must still fit.
    char line[MaxTraceLine];
    char* end = putText(line, kind);
    *end++ = ' ';
    end = putHex(end, unsigned(address), 2);
    *end++ = ' ';
    end = putHex(end, unsigned(pointer), 2);
    *end++ = ' ';
    // The width follows the value, not the request: microcontroller bytes 01 00 print as 0100, but
    // 00 05 print as 05.
    end = putHex(end, unsigned(value), value > 0xFF ? 4 : 2);
    *end++ = ' ';
    end = putText(end, statusText(status));
    const qsizetype length = end - line;
    if (m_traceInMemory) {
        if (m_trace.size() >= TraceLimit)
            m_trace.removeFirst();
        m_trace.append(QString::fromLatin1(line, length));
    }
    if (m_traceFile)
        writeTraceLine(line, length);
}

void EvalBoard::writeTraceLine(const char* line, qsizetype length) {
    // Later lines do not restart the clock or the timer; otherwise steady traffic could put off
    // the write again and again.
    if (m_traceBuffer.isEmpty()) {
        m_oldestBuffered.start();
        if (m_traceFlushTimer)
            m_traceFlushTimer->start();
    }
    m_traceBuffer.append(line, length);
    m_traceBuffer.append('\n');
    // Also without an event loop (a long bus operation, no application) lines wait no longer.
    if (m_traceBuffer.size() >= TraceBufferBytes || m_oldestBuffered.elapsed() >= TraceFlushInterval)
        flushTrace();
}

void EvalBoard::flushTrace() {
    if (m_traceFlushTimer)
        m_traceFlushTimer->stop();
    if (m_traceBuffer.isEmpty())
        return;
    if (m_traceFile) {
        ignoreFileSizeSignal();
        // Remembers where the whole lines end, since a failing write may already have put part of
        // the buffer into the file.
        const qint64 before = m_traceFile->size();
        if (m_traceFile->write(m_traceBuffer) != m_traceBuffer.size() || !m_traceFile->flush())
            stopTraceFile(before, errno);
    }
    // Emptied after a failure as well, so lines that could not be written are dropped rather than
    // retried.
    m_traceBuffer.clear();
}

// Destroys the file object, so flushTrace must not use m_traceFile after this returns. The size
// passed in is in bytes.
void EvalBoard::stopTraceFile(qint64 wholeLines, int error) {
    // A full disk or a file-size limit: the file keeps its whole lines and no further line is
    // tried, the board itself goes on.
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    m_traceFile->unsetError();
    // Removes everything the failed write added, including lines of that buffer which did get
    // through complete.
    m_traceFile->resize(wholeLines);
    m_traceProblem = QStringLiteral("Cannot write the trace file %1: %2; the trace stops here")
                         .arg(QDir::toNativeSeparators(m_traceFile->fileName()), reason);
    std::fprintf(stderr, "Simulated board: %s\n", qPrintable(m_traceProblem));
    m_traceFile.reset();
}

void EvalBoard::setTraceInMemory(bool keep) {
    m_traceInMemory = keep;
    if (!keep) {
        m_trace.clear();
        // Clearing alone can keep the list's capacity; this gives the memory back after a long
        // trace.
        m_trace.squeeze();
    }
}

EvalBoard::Status EvalBoard::chipRead(Medium medium, uint8_t address, uint8_t pointer, uint8_t& value) {
    const char* kind = medium == Medium::Usb ? "usb-read" : "smbus-read";
    Status status = Status::Ok;
    // Faults come before the chip is touched, so a failed read clears no status bit and latches no
    // tach byte. The caller's value is set on every path.
    if (fails(kind, address, pointer)) {
        status = Status::Failed;
        value = 0xFF;
    } else if ((address & 0x7F) != m_address) {
        // Over the adapter nobody pulls the bus down: the read sees 0xFF and succeeds.
        status = medium == Medium::Usb ? Status::Ok : Status::NoDevice;
        value = 0xFF;
    } else {
        value = m_sim.read(pointer);
    }
    record(kind, address, pointer, value, status);
    return status;
}

// A write the chip ignores, to a read-only register or to a duty under automatic control, still
// returns Ok, and the trace shows the value sent rather than the one kept.
EvalBoard::Status EvalBoard::chipWrite(Medium medium, uint8_t address, uint8_t pointer, uint8_t value) {
    const char* kind = medium == Medium::Usb ? "usb-write" : "smbus-write";
    Status status = Status::Ok;
    if (fails(kind, address, pointer)) {
        status = Status::Failed;
    } else if ((address & 0x7F) != m_address) {
        status = medium == Medium::Usb ? Status::Ok : Status::NoDevice;
    } else if (pointer == ProbeRegister) {
        // Bits outside the model's mask read back as 0: writing 0xFF to an XFC5232 leaves 0xDF, to
        // an XFC5231 0x7F.
        m_regs[pointer] = value & probeRegisterMask(m_model);
    } else if (!m_readOnly.test(pointer) && m_sim.acceptsWrite(pointer)) {
        m_regs[pointer] = value;
    }
    record(kind, address, pointer, value, status);
    return status;
}

EvalBoard::Status EvalBoard::switchRead(uint8_t address, uint8_t& value) {
    Status status = Status::Ok;
    if (fails("usb-switch-read", address, 0)) {
        status = Status::Failed;
        value = 0xFF;
    } else {
        value = isSwitch(address) ? m_switches[switchIndex(address)] : 0xFF;
    }
    record("usb-switch-read", address, 0, value, status);
    return status;
}

// A stuck switch or an unknown address reports Ok and changes nothing, so a caller notices only by
// reading back.
EvalBoard::Status EvalBoard::switchWrite(uint8_t address, uint8_t value) {
    Status status = Status::Ok;
    if (fails("usb-switch-write", address, 0))
        status = Status::Failed;
    else if (isSwitch(address) && !m_switchStuck[switchIndex(address)])
        m_switches[switchIndex(address)] = value;
    record("usb-switch-write", address, 0, value, status);
    return status;
}

EvalBoard::Status EvalBoard::microRead(std::array<uint8_t, 2>& bytes) {
    Status status = Status::Ok;
    if (fails("usb-micro-read", 0, 0))
        status = Status::Failed;
    else
        bytes = m_micro;
    // Traces the board's bytes even when the read failed; in that case the caller's array is left
    // as it was.
    record("usb-micro-read", 0, 0, (m_micro[0] << 8) | m_micro[1], status);
    return status;
}

EvalBoard::Status EvalBoard::microWrite(uint8_t byte0, uint8_t byte1) {
    Status status = Status::Ok;
    if (fails("usb-micro-write", 0, 0))
        status = Status::Failed;
    else
        m_micro = {byte0, byte1};
    record("usb-micro-write", 0, 0, (byte0 << 8) | byte1, status);
    return status;
}

bool EvalBoard::setTraceFile(const QString& path) {
    // Buffered lines go to the old file before it closes. If the new file then cannot be opened,
    // no file trace remains.
    flushTrace();
    m_traceFlushTimer.reset();
    m_traceFile.reset();
    if (path.isEmpty())
        return true;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the board buffers the lines itself, and a failed write leaves nothing behind in
    // the file object to be tried again.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    m_traceFile = std::move(file);
    // The timer writes out lines when no further request comes; it needs an event loop, so there
    // is none without an application (then the next request or the board's end writes them).
    if (QCoreApplication* application = QCoreApplication::instance()) {
        m_traceFlushTimer = std::make_unique<QTimer>();
        m_traceFlushTimer->setSingleShot(true);
        m_traceFlushTimer->setInterval(TraceFlushInterval);
        // The timer is the context object of both connections, so destroying it removes them and
        // neither can call into a board that is gone or flush twice after a change of file.
        QObject::connect(m_traceFlushTimer.get(), &QTimer::timeout, m_traceFlushTimer.get(),
                         [this] { flushTrace(); });
        // Leaves nothing buffered and no timer running once the event loop is over.
        QObject::connect(application, &QCoreApplication::aboutToQuit, m_traceFlushTimer.get(),
                         [this] { flushTrace(); });
    }
    return true;
}

QString EvalBoard::configureFromEnvironment() {
    // Holds one message only: a later problem replaces an earlier one.
    QString message;
    const QString tracePath = qEnvironmentVariable("XFC_SIM_TRACE");
    if (!tracePath.isEmpty() && !setTraceFile(tracePath))
        message = QStringLiteral("Cannot write the trace file %1").arg(tracePath);
    const QString faults = qEnvironmentVariable("XFC_SIM_FAULTS");
    QString error;
    if (!faults.isEmpty() && !m_faults.parse(faults, &error))
        message = error;
    bool ok = true;
    const QString seed = qEnvironmentVariable("XFC_SIM_SEED");
    if (!seed.isEmpty()) {
        const uint value = seed.toUInt(&ok);
        if (ok) {
            // One seed drives both the measurement noise and the fault plan, so a run can be
            // repeated as a whole.
            setNoiseSeed(value);
            m_faults.setSeed(value);
        } else
            message = QStringLiteral("XFC_SIM_SEED must be a whole number from 0 to 4294967295, not \"%1\"")
                          .arg(seed);
    }
    const QString speed = qEnvironmentVariable("XFC_SIM_SPEED");
    if (!speed.isEmpty()) {
        const double rate = speed.toDouble(&ok);
        if (ok && rate >= 0 && rate <= 1000)
            setClockRate(rate);
        else
            message = QStringLiteral("XFC_SIM_SPEED must be a number from 0 to 1000, not \"%1\"").arg(speed);
    }
    return message;
}

// The order must match BoardWiring's fields: U4 is switch4A and U3 is switch4B. The result is a
// copy, so one advance uses the same settings throughout.
BoardWiring EvalBoard::wiring() const {
    return {m_switches[switchIndex(SwitchU4)], m_switches[switchIndex(SwitchU3)], m_micro[0]};
}

void EvalBoard::advance(double seconds) {
    // The test is written so that NaN also becomes 0. Even a zero span starts the chip.
    m_sim.advance(seconds > 0 ? seconds : 0.0, wiring());
}

double EvalBoard::temperature(Channel channel) const {
    return m_sim.physics().temperature(int(channel));
}

void EvalBoard::setTemperature(Channel channel, double degrees) {
    // Starting first matters: a later start would load the temperatures from the registers over
    // the one set here. The registers themselves show the new value only after the next step.
    m_sim.start(wiring());
    m_sim.physics().setTemperature(int(channel), degrees);
}

double EvalBoard::fanRpm(int fan) const {
    // Fans are numbered from 1 here and from 0 in the physics. Fan 4 gives 0 because its tach
    // count is a constant with no modelled speed behind it.
    return fan >= 1 && fan <= 3 ? m_sim.physics().rpm(fan - 1) : 0.0;
}

} // namespace evalboard
