#pragma once

#include <QString>
#include <cstdint>

namespace board {

// The board microcontroller's two bytes. Byte 0: bit 0 heater Q1, bit 1 heater Q2, bit 2 the
// 12 V supply present, bit 3 the 5 V supply present. Byte 1 belongs to the firmware.
struct MicroBytes {
    uint8_t byte0 = 0;
    uint8_t byte1 = 0;
    bool operator==(const MicroBytes&) const = default;
};

constexpr bool heaterQ1On(uint8_t byte0) {
    return (byte0 & 0x01) != 0;
}
constexpr bool heaterQ2On(uint8_t byte0) {
    return (byte0 & 0x02) != 0;
}

// What a heater update sends: the heater bits as requested, every other bit as read, and bits 4
// and 5 of byte 1 set as every write of the program sets them.
constexpr MicroBytes heaterUpdateBytes(MicroBytes read, bool q1, bool q2) {
    const auto heaters = static_cast<uint8_t>((q1 ? 0x01 : 0) | (q2 ? 0x02 : 0));
    return {static_cast<uint8_t>((read.byte0 & 0xFC) | heaters), static_cast<uint8_t>(read.byte1 | 0x30)};
}

// The supply labels of the diagnostics window.
QString supply12VText(uint8_t byte0);
QString supply5VText(uint8_t byte0);

} // namespace board
