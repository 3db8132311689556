/*
 * Carries SMBus byte transfers over a Linux i2c-dev node, calling the system through replaceable
 * function objects. The constructor checks the path and opens the descriptor, the destructor
 * closes it, and reads and writes both run through transfer. Failures leave as XfcError, with a
 * missing acknowledge kept apart from other transfer errors.
 */
#include "platform/smbus/i2cdevsmbus.h"

#include "platform/smbus/simsmbus.h"
#include "platform/winui/xfcerror.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace smbus {

I2cSyscalls I2cSyscalls::system() {
    I2cSyscalls s;
    s.open = [](const char* path, int flags) { return ::open(path, flags); };
    s.ioctl = [](int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); };
    s.close = [](int fd) { return ::close(fd); };
    return s;
}

bool I2cDevSMBus::isI2cDevicePath(const QString& path) {
    // One to three digits are accepted: /dev/i2c-12 matches, /dev/i2c-1000 does not.
    static const QRegularExpression re(QStringLiteral("^/dev/i2c-\\d{1,3}$"));
    return re.match(path).hasMatch();
}

I2cDevSMBus::I2cDevSMBus(const QString& devicePath, I2cSyscalls sys)
    : m_path(devicePath), m_sys(std::move(sys)) {
    if (!isI2cDevicePath(devicePath))
        throw XfcError(xfcerr::BadFileNameOrNumber,
                       QStringLiteral("%1 is not an I2C bus device (expected /dev/i2c-N)").arg(devicePath));
    const QByteArray path = devicePath.toLocal8Bit();
    m_fd = m_sys.open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        // errno is copied first because building the message makes further calls that may
        // overwrite it.
        const int err = errno;
        throw XfcError(err == ENOENT ? xfcerr::FileNotFound : xfcerr::PathNotFound,
                       QStringLiteral("Cannot open the SMBus device %1: %2")
                           .arg(devicePath, QString::fromLocal8Bit(std::strerror(err))));
    }
}

I2cDevSMBus::~I2cDevSMBus() {
    if (m_fd >= 0)
        m_sys.close(m_fd);
}

int I2cDevSMBus::transfer(uint8_t address, char readWrite, uint8_t pointer, uint8_t* data) {
    // I2C_SLAVE takes the address itself in the argument slot, not a pointer to it, hence the
    // integer cast to void*. The mask keeps seven bits, so 0xD0 would select 0x50.
    unsigned long slave = address & 0x7F;
    if (m_sys.ioctl(m_fd, I2C_SLAVE, reinterpret_cast<void*>(slave)) < 0)
        throwTransferFailed(address, pointer, QString::fromLocal8Bit(std::strerror(errno)));
    i2c_smbus_data block{};
    // The block serves both directions: it carries the byte out for a write and receives it for a
    // read.
    block.byte = data ? *data : 0;
    i2c_smbus_ioctl_data args{};
    args.read_write = readWrite;
    args.command = pointer;
    args.size = I2C_SMBUS_BYTE_DATA;
    args.data = &block;
    if (m_sys.ioctl(m_fd, I2C_SMBUS, &args) < 0) {
        const int err = errno;
        // A missing acknowledge: nobody lives at this address.
        if (err == ENXIO || err == EREMOTEIO)
            throwNoDevice(address);
        // throwNoDevice does not return, so this line handles the remaining errors, using the
        // saved errno.
        throwTransferFailed(address, pointer, QString::fromLocal8Bit(std::strerror(err)));
    }
    if (data)
        *data = block.byte;
    return 0;
}

void I2cDevSMBus::writeByteData(uint8_t address, uint8_t pointer, uint8_t value) {
    transfer(address, I2C_SMBUS_WRITE, pointer, &value);
}

uint8_t I2cDevSMBus::readByteData(uint8_t address, uint8_t pointer) {
    uint8_t value = 0;
    transfer(address, I2C_SMBUS_READ, pointer, &value);
    return value;
}

} // namespace smbus
