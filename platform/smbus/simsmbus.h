#pragma once

#include "platform/evalboard/evalboard.h"
#include "platform/smbus/systemsmbus.h"

namespace smbus {

// The PC's SMBus wired to the simulated board's chip.
class SimSMBus : public SMBusBackend {
public:
    explicit SimSMBus(std::shared_ptr<evalboard::EvalBoard> board) : m_board(std::move(board)) {}
    void writeByteData(uint8_t address, uint8_t pointer, uint8_t value) override;
    uint8_t readByteData(uint8_t address, uint8_t pointer) override;

private:
    std::shared_ptr<evalboard::EvalBoard> m_board;
};

// The errors a backend raises for a transfer that no device acknowledged or that failed.
[[noreturn]] void throwNoDevice(uint8_t address);
[[noreturn]] void throwTransferFailed(uint8_t address, uint8_t pointer, const QString& why);

} // namespace smbus
