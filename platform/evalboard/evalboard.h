#pragma once

#include "platform/evalboard/chipmodel.h"
#include "platform/evalboard/faultplan.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

class QFile;

namespace evalboard {

// The simulated evaluation board: one chip of a chosen model at a chosen 7-bit address, the two
// analog switch chips at 0x4A and 0x4B, and the board microcontroller's two control and status
// bytes. Its creator seeds the chip's register file. Every request it serves is traced; requests
// can be made to fail. The chip answers on both media; switches and microcontroller only over USB.
class EvalBoard {
public:
    enum class Medium { Usb, SMBus };
    enum class Status { Ok, NoDevice, Failed };

    static constexpr uint8_t SwitchU3 = 0x4A;
    static constexpr uint8_t SwitchU4 = 0x4B;

    EvalBoard(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& powerOn);
    ~EvalBoard();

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

    // Trace: one line per request, "kind address pointer value status" in hexadecimal.
    QStringList trace() const { return m_trace; }
    void clearTrace() { m_trace.clear(); }
    // Also appends every line to this file (flushed per line); empty name stops it.
    bool setTraceFile(const QString& path);

    FaultPlan& faults() { return m_faults; }

    // Reads XFC_SIM_TRACE and XFC_SIM_FAULTS; gives a message for a malformed fault list.
    QString configureFromEnvironment();

private:
    void record(const char* kind, int address, int pointer, int value, Status status);
    bool fails(const char* kind, int address, int pointer);
    bool isSwitch(uint8_t address) const { return address == SwitchU3 || address == SwitchU4; }

    ChipModel m_model;
    uint8_t m_address;
    std::array<uint8_t, 256> m_regs{};
    std::bitset<256> m_readOnly;
    std::array<uint8_t, 2> m_switches{};
    std::array<bool, 2> m_switchStuck{};
    std::array<uint8_t, 2> m_micro{};
    bool m_firmwareLoaded = false;
    QStringList m_trace;
    std::unique_ptr<QFile> m_traceFile;
    FaultPlan m_faults;
};

} // namespace evalboard
