#pragma once

#include "platform/evalboard/chipmodel.h"
#include "platform/evalboard/chipsimulation.h"
#include "platform/evalboard/faultplan.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

class QFile;
class QTimer;

namespace evalboard {

// The simulated evaluation board: one chip of a chosen model at a chosen 7-bit address, the two
// analog switch chips at 0x4A and 0x4B, and the board microcontroller's two control and status
// bytes. Its creator seeds the chip's register file. Every request it serves can be traced; requests
// can be made to fail. The chip answers on both media; switches and microcontroller only over USB.
//
// Time follows a clock that only advance() moves. Until its first advance the chip is a plain
// register file; from then on it measures the board (a thermal model warmed by the heaters and
// cooled by the fans), runs its automatic fan control and latches its status bits.
class EvalBoard {
public:
    enum class Medium { Usb, SMBus };
    enum class Status { Ok, NoDevice, Failed };

    // U4 connects the heater transistors to the remote diode pins, U3 the other circuits.
    static constexpr uint8_t SwitchU4 = 0x4A;
    static constexpr uint8_t SwitchU3 = 0x4B;

    EvalBoard(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& powerOn);
    ~EvalBoard();
    EvalBoard(const EvalBoard&) = delete;
    EvalBoard& operator=(const EvalBoard&) = delete;

    ChipModel model() const { return m_model; }
    uint8_t chipAddress() const { return m_address; }

    // Registers the chip ignores writes to (its read-only ones); 0x43 stays writable for the probe.
    void setReadOnly(const std::bitset<256>& readOnly);

    // Direct access for tests and tools: not traced, never fails.
    uint8_t reg(uint8_t pointer) const { return m_regs[pointer]; }
    void setReg(uint8_t pointer, uint8_t value) { m_regs[pointer] = value; }
    uint8_t switchValue(uint8_t address) const;
    void setSwitchValue(uint8_t address, uint8_t value);
    // A stuck switch keeps its value whatever is written to it.
    void setSwitchStuck(uint8_t address, bool stuck);
    std::array<uint8_t, 2> micro() const { return m_micro; }
    void setMicro(uint8_t byte0, uint8_t byte1) { m_micro = {byte0, byte1}; }
    bool firmwareLoaded() const { return m_firmwareLoaded; }
    void setFirmwareLoaded(bool loaded) { m_firmwareLoaded = loaded; }

    // Served requests.
    Status chipRead(Medium medium, uint8_t address, uint8_t pointer, uint8_t& value);
    Status chipWrite(Medium medium, uint8_t address, uint8_t pointer, uint8_t value);
    Status switchRead(uint8_t address, uint8_t& value);
    Status switchWrite(uint8_t address, uint8_t value);
    Status microRead(std::array<uint8_t, 2>& bytes);
    Status microWrite(uint8_t byte0, uint8_t byte1);

    // Trace: one line per request, "kind address pointer value status" in hexadecimal. Lines are
    // made only for whoever wants them: the in-memory store and the trace file.
    //
    // The store keeps lines only while switched on (off by default, as the program runs; the test
    // bench switches it on to read trace()), and then only the most recent TraceLimit lines, the
    // oldest dropped first, so that a long run cannot grow without bound. Switching it off drops
    // the kept lines.
    static constexpr qsizetype TraceLimit = 100000;
    void setTraceInMemory(bool keep);
    bool traceInMemory() const { return m_traceInMemory; }
    QStringList trace() const { return m_trace; }
    void clearTrace() { m_trace.clear(); }
    // Also appends every line to this file through a buffer, written out once its oldest line is
    // TraceFlushInterval old (by a timer while an event loop runs, and at the next request),
    // when the application quits, by flushTrace() and when the board goes. An empty name stops
    // it (after writing out what is buffered).
    static constexpr int TraceFlushInterval = 500; // milliseconds
    bool setTraceFile(const QString& path);
    // Writes the buffered lines to the trace file now: for an end that skips destructors.
    void flushTrace();
    // Why the trace file stopped (it could not be written), empty while it is written.
    QString traceProblem() const { return m_traceProblem; }

    FaultPlan& faults() { return m_faults; }

    // Reads XFC_SIM_TRACE, XFC_SIM_FAULTS, XFC_SIM_SEED and XFC_SIM_SPEED; gives a message for a
    // malformed value (the others still apply).
    QString configureFromEnvironment();

    // The clock: moves simulated time on by this many seconds (negative counts as none).
    void advance(double seconds);
    double elapsed() const { return m_sim.elapsed(); }
    // Whether the chip runs: from the first advance or the first setTemperature on.
    bool running() const { return m_sim.running(); }
    // Simulated seconds per real second for RealTimeDriver (XFC_SIM_SPEED; 1 by default).
    double clockRate() const { return m_clockRate; }
    void setClockRate(double rate) { m_clockRate = rate > 0 ? rate : 0; }

    // The board's physical state, for tests and tools. Degrees Celsius before the chip's
    // quantisation; setting one starts the chip.
    double temperature(Channel channel) const;
    void setTemperature(Channel channel, double degrees);
    // Held temperatures stay where set (no thermal model, no measurement noise).
    void holdTemperatures(bool held) { m_sim.physics().setHeld(held); }
    double ambient() const { return m_sim.physics().ambient(); }
    void setAmbient(double degrees) { m_sim.physics().setAmbient(degrees); }
    double fanRpm(int fan) const; // fan 1 to 3
    void setNoiseSeed(uint32_t seed) { m_sim.setNoiseSeed(seed); }
    void setNoiseEnabled(bool enabled) { m_sim.setNoiseEnabled(enabled); }

private:
    void record(const char* kind, int address, int pointer, int value, Status status);
    void writeTraceLine(const char* line, qsizetype length);
    void stopTraceFile(qint64 wholeLines, int error);
    bool fails(const char* kind, int address, int pointer);
    bool isSwitch(uint8_t address) const { return address == SwitchU3 || address == SwitchU4; }
    static int switchIndex(uint8_t address) { return address - SwitchU4; }
    BoardWiring wiring() const;

    ChipModel m_model;
    uint8_t m_address;
    std::array<uint8_t, 256> m_regs{};
    std::bitset<256> m_readOnly;
    std::array<uint8_t, 2> m_switches{};
    std::array<bool, 2> m_switchStuck{};
    std::array<uint8_t, 2> m_micro{};
    bool m_firmwareLoaded = false;
    bool m_traceInMemory = false;
    QStringList m_trace;
    std::unique_ptr<QFile> m_traceFile;
    QString m_traceProblem;
    QByteArray m_traceBuffer;
    QElapsedTimer m_oldestBuffered; // started with the first line of a non-empty buffer
    std::unique_ptr<QTimer> m_traceFlushTimer;
    FaultPlan m_faults;
    ChipSimulation m_sim;
    double m_clockRate = 1.0;
};

} // namespace evalboard
