#pragma once

#include "platform/smbus/systemsmbus.h"

#include <QString>
#include <functional>

namespace smbus {

// The system calls the i2c-dev backend makes, replaceable so that it can be tested on a
// machine without an I2C bus.
struct I2cSyscalls {
    std::function<int(const char* path, int flags)> open;
    std::function<int(int fd, unsigned long request, void* arg)> ioctl;
    std::function<int(int fd)> close;
    static I2cSyscalls system();
};

// The PC's SMBus through Linux i2c-dev (/dev/i2c-N), named explicitly by the user.
class I2cDevSMBus : public SMBusBackend {
public:
    // Opens the device; raises XfcError with a clear message when it is missing or cannot be opened.
    explicit I2cDevSMBus(const QString& devicePath, I2cSyscalls sys = I2cSyscalls::system());
    ~I2cDevSMBus() override;
    I2cDevSMBus(const I2cDevSMBus&) = delete;
    I2cDevSMBus& operator=(const I2cDevSMBus&) = delete;

    void writeByteData(uint8_t address, uint8_t pointer, uint8_t value) override;
    uint8_t readByteData(uint8_t address, uint8_t pointer) override;

    // Accepts only /dev/i2c-<number>.
    static bool isI2cDevicePath(const QString& path);

private:
    int transfer(uint8_t address, char readWrite, uint8_t pointer, uint8_t* data);

    QString m_path;
    I2cSyscalls m_sys;
    int m_fd = -1;
};

} // namespace smbus
