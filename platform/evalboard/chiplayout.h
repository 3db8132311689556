#pragma once

#include "platform/evalboard/chipmodel.h"

#include <array>
#include <cstdint>
#include <span>

namespace evalboard {

using RegisterFile = std::array<uint8_t, 256>;

// The register layout the simulated chip works with, kept here so that the board needs
// nothing from the program's register tables.
namespace reg {
constexpr uint8_t TempValue = 0x25; // + channel: remote 1, local, remote 2
constexpr uint8_t TachLow = 0x28;   // + 2 * fan; high byte one above
constexpr uint8_t Duty = 0x30;      // + output
constexpr uint8_t MaxDuty = 0x38;   // + output
constexpr uint8_t Status1 = 0x41;
constexpr uint8_t Status2 = 0x42;
constexpr uint8_t TempLowLimit = 0x4E; // + 2 * channel; high limit one above
constexpr uint8_t TachLimitLow = 0x54; // + 2 * fan; high byte one above
constexpr uint8_t PwmConfig = 0x5C;    // + output
constexpr uint8_t Trange = 0x5F;       // + channel, bits 7:4
constexpr uint8_t Acoustics1 = 0x62;   // bit 5 + output: hold Min PWM below Tmin
constexpr uint8_t MinDuty = 0x64;      // + output
constexpr uint8_t Tmin = 0x67;         // + channel
constexpr uint8_t Therm = 0x6A;        // + channel
constexpr uint8_t Hyst12 = 0x6D;       // remote 1 bits 7:4, local bits 3:0
constexpr uint8_t Hyst3 = 0x6E;        // remote 2 bits 7:4
constexpr uint8_t ExtraRes1 = 0x76;
constexpr uint8_t ExtraRes2 = 0x77; // quarter degrees of channel c in bits 2c+3:2c+2
constexpr uint8_t ThermTimer = 0x79;
constexpr uint8_t Config5 = 0x7C; // bit 0 set: sign-and-magnitude temperature codes
constexpr uint8_t Config4 = 0x7D; // bits 1:0 pin 9 function (0: TACH 4); bit 3 Max PWM on THERM
} // namespace reg

// Temperature channels in register order; the fan behaviour codes 0 to 2 use the same order.
enum class Channel { Remote1 = 0, Local = 1, Remote2 = 2 };

enum class Family { First, Second }; // XFC5231/32/43/44, XFC5245/46

// One supply input: its registers, its status bit and where its two extra resolution bits sit.
struct VoltageInput {
    uint8_t value;
    uint8_t lowLimit;
    uint8_t highLimit;
    uint8_t statusRegister;
    uint8_t statusBit;
    uint8_t extraRegister;
    uint8_t extraShift;
};

struct ChipLayout {
    Family family;
    std::span<const VoltageInput> voltages;
    int thermStatus1Bit; // status 1 bit that shows THERM asserted, -1 for none
};

const ChipLayout& chipLayout(ChipModel model);

// Temperature codes as register 0x7C bit 0 selects them: offset 64 (clear) or sign and magnitude.
bool signMagnitudeCoding(const RegisterFile& regs);
int decodeTemperature(uint8_t code, bool signMagnitude);
uint8_t encodeTemperature(int degrees, bool signMagnitude); // clamped to the code's range
double lowestTemperature(bool signMagnitude);
double highestTemperature(bool signMagnitude); // below the next whole degree

// The 4-bit Trange code in degrees.
double trangeDegrees(int code);

} // namespace evalboard
