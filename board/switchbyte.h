#pragma once

#include <cstdint>

namespace board {

// The board's two analog switch chips, each set and read as one byte without register pointer.
inline constexpr uint8_t SwitchU3 = 0x4B;
inline constexpr uint8_t SwitchU4 = 0x4A;

// Switch i (1 to 8) of a chip is bit i-1 of its byte; a set bit is a closed switch.
constexpr bool switchOn(uint8_t byte, int item) {
    return item >= 1 && item <= 8 && ((byte >> (item - 1)) & 1) != 0;
}

constexpr uint8_t withSwitch(uint8_t byte, int item, bool on) {
    if (item < 1 || item > 8)
        return byte;
    const auto bit = static_cast<uint8_t>(1u << (item - 1));
    return on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

} // namespace board
