/*
 * Gives the feature classes bit-level access to chip registers on top of the bus transfers, plus
 * the number checks they share. Field changes go through one read-modify-write in update, which
 * updateBit and the shorter overload both lead to, so a failed read stops them before anything is
 * written.
 */
#include "model/chipio.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "platform/winui/xfcerror.h"

#include <climits>
#include <cmath>

namespace chipio {

uint8_t address() {
    return Chip().DeviceAddress;
}
uint8_t addr() {
    return static_cast<uint8_t>(Chip().DeviceAddr);
}

uint8_t read(uint8_t device, uint8_t reg) {
    return ReadByte(device, reg);
}

bool bitSet(uint8_t device, uint8_t reg, int bit) {
    return (read(device, reg) >> bit) & 1;
}

// With value 0xA5, mask 0x0C and bits 0x08, clearing the masked bits gives 0xA1 and 0xA9 is
// written; anything in bits outside the mask is ignored.
bool update(uint8_t readDevice, uint8_t writeDevice, uint8_t reg, uint8_t mask, uint8_t bits) {
    bool failed = false;
    const uint8_t value = ReadByte(readDevice, reg, &failed);
    if (failed)
        return false;
    WriteByte(writeDevice, reg, (value & ~mask & 0xFF) | (bits & mask));
    return true;
}

bool update(uint8_t device, uint8_t reg, uint8_t mask, uint8_t bits) {
    return update(device, device, reg, mask, bits);
}

bool updateBit(uint8_t device, uint8_t reg, int bit, bool set) {
    const auto mask = static_cast<uint8_t>(1u << bit);
    return update(device, reg, mask, set ? mask : 0);
}

void write(uint8_t device, uint8_t reg, int value) {
    WriteByte(device, reg, value);
}

void checkCode(int code, int max) {
    if (code < 0 || code > max)
        throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
}

int roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // nearbyint follows the default rounding mode, which sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined behaviour.
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

} // namespace chipio
