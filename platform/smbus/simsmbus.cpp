/*
 * Routes SMBus byte transfers to the simulated board and turns the board's status codes into
 * exceptions. The two throw helpers are also shared with other backends, so the same failure reads
 * alike whichever one raised it.
 */
#include "platform/smbus/simsmbus.h"

#include "platform/winui/xfcerror.h"

namespace smbus {

using evalboard::EvalBoard;

namespace {
// Pads to two digits, so 0x0A becomes "0A".
QString hex2(uint8_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }
} // namespace

void throwNoDevice(uint8_t address) {
    throw XfcError(xfcerr::SMBusNoDevice, QStringLiteral("No device answered at SMBus address %1h").arg(hex2(address)));
}

void throwTransferFailed(uint8_t address, uint8_t pointer, const QString& why) {
    throw XfcError(xfcerr::SMBusTransferFailed,
                   QStringLiteral("SMBus transfer to address %1h, register %2h failed%3")
                       .arg(hex2(address), hex2(pointer), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

namespace {
// Returns normally for a status other than NoDevice or Failed.
void check(EvalBoard::Status s, uint8_t address, uint8_t pointer) {
    if (s == EvalBoard::Status::NoDevice)
        throwNoDevice(address);
    if (s == EvalBoard::Status::Failed)
        throwTransferFailed(address, pointer, QString());
}
} // namespace

void SimSMBus::writeByteData(uint8_t address, uint8_t pointer, uint8_t value) {
    check(m_board->chipWrite(EvalBoard::Medium::SMBus, address, pointer, value), address, pointer);
}

uint8_t SimSMBus::readByteData(uint8_t address, uint8_t pointer) {
    uint8_t value = 0;
    // check throws before the return, so the initial 0 is not handed out as a reading when the
    // board reports NoDevice or Failed.
    check(m_board->chipRead(EvalBoard::Medium::SMBus, address, pointer, value), address, pointer);
    return value;
}

} // namespace smbus
