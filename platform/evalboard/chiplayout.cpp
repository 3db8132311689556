/*
 * Describes the simulated chips as constant data and converts their temperature codes. Models with
 * the same registers share one layout, whose voltage span points into the static arrays here. The
 * flag from signMagnitudeCoding() picks the format for encoding, decoding and the limits, so pass
 * the same flag to all of them.
 */
#include "platform/evalboard/chiplayout.h"

#include <algorithm>

namespace evalboard {

namespace {
// Value, low limit, high limit, status register and bit, extra resolution register and shift.
constexpr VoltageInput Vccp{0x21, 0x46, 0x47, reg::Status1, 1, reg::ExtraRes1, 2};
constexpr VoltageInput Vcc{0x22, 0x48, 0x49, reg::Status1, 2, reg::ExtraRes1, 4};
constexpr VoltageInput V25{0x20, 0x44, 0x45, reg::Status1, 0, reg::ExtraRes1, 0};
constexpr VoltageInput V5{0x23, 0x4A, 0x4B, reg::Status1, 3, reg::ExtraRes1, 6};
constexpr VoltageInput V12{0x24, 0x4C, 0x4D, reg::Status2, 0, reg::ExtraRes2, 0};

constexpr VoltageInput TwoSupplies[] = {Vccp, Vcc};
constexpr VoltageInput FiveSupplies[] = {V25, Vccp, Vcc, V5, V12};

const ChipLayout Layout5231{Family::First, TwoSupplies, -1};
const ChipLayout Layout5232{Family::First, FiveSupplies, -1};
const ChipLayout Layout5245{Family::Second, TwoSupplies, 0};
const ChipLayout Layout5246{Family::Second, FiveSupplies, -1};

constexpr double TrangeTable[16] = {2, 2.5, 3.33, 4, 5, 6.67, 8, 10, 13.33, 16, 20, 26.67, 32, 40, 53.33, 80};
} // namespace

const ChipLayout& chipLayout(ChipModel model) {
    switch (model) {
    case ChipModel::XFC5231:
    case ChipModel::XFC5243:
        return Layout5231;
    case ChipModel::XFC5232:
    case ChipModel::XFC5244:
        return Layout5232;
    case ChipModel::XFC5245:
        return Layout5245;
    case ChipModel::XFC5246:
        return Layout5246;
    }
    // A value without a case falls back to the 5231 layout.
    return Layout5231;
}

bool signMagnitudeCoding(const RegisterFile& regs) {
    return regs[reg::Config5] & 0x01;
}

// Code 89 means 25 degrees with offset 64; code 0x85 means -5 in sign and magnitude.
int decodeTemperature(uint8_t code, bool signMagnitude) {
    if (!signMagnitude)
        return code - 64;
    return code < 128 ? code : -(code & 0x7F);
}

uint8_t encodeTemperature(int degrees, bool signMagnitude) {
    if (!signMagnitude)
        return uint8_t(std::clamp(degrees + 64, 0, 255));
    // The limit of 127 leaves bit 7 free for the sign: -5 gives 0x85, and -200 gives 0xFF, which
    // decodes as -127.
    const int magnitude = std::min(degrees < 0 ? -degrees : degrees, 127);
    return uint8_t(degrees < 0 ? (magnitude | 0x80) : magnitude);
}

double lowestTemperature(bool signMagnitude) {
    return signMagnitude ? -127.0 : -64.0;
}

double highestTemperature(bool signMagnitude) {
    // The top code plus three quarter degrees of extra resolution: 127 + 0.75, or 255 - 64 + 0.75.
    return signMagnitude ? 127.75 : 191.75;
}

double trangeDegrees(int code) {
    // The mask keeps the index within the 16 entries; code 5 gives 6.67.
    return TrangeTable[code & 0x0F];
}

} // namespace evalboard
