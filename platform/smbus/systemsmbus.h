#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace smbus {

// What carries the PC's SMBus transfers. Failures raise XfcError; an address where no device
// acknowledges raises the error numbered xfcerr::SMBusNoDevice.
class SMBusBackend {
public:
    virtual ~SMBusBackend() = default;
    virtual void writeByteData(uint8_t address, uint8_t pointer, uint8_t value) = 0;
    virtual uint8_t readByteData(uint8_t address, uint8_t pointer) = 0;
};

} // namespace smbus

// The PC's SMBus object: byte reads and writes at a 7-bit device address and register pointer.
class SystemSMBusController {
public:
    explicit SystemSMBusController(std::shared_ptr<smbus::SMBusBackend> backend);

    void WriteByteData(uint8_t address, uint8_t pointer, uint8_t value);
    void ReadByteData(uint8_t address, uint8_t pointer, uint8_t& value);

    // The object is created through this factory (set by the program's set-up); with none set,
    // creating it fails as an unregistered component does.
    using Factory = std::function<std::unique_ptr<SystemSMBusController>()>;
    static void setFactory(Factory factory);
    static std::unique_ptr<SystemSMBusController> create();

private:
    std::shared_ptr<smbus::SMBusBackend> m_backend;
};
