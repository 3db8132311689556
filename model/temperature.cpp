/*
 * Reads and writes one temperature channel's settings, limits and value on the chip. The address
 * of the value register identifies the channel, and from it the registers, bit positions and
 * fields are picked; the two limits use addresses of their own. Whole temperatures pass through
 * readTemp and writeTemp, which convert by the shared coding flag. ReadUpdateTempRange must
 * therefore run before temperatures are converted, and UpdateExtraRes before ValueTemp, which adds
 * the quarter degrees last stored.
 */
#include "model/temperature.h"

#include "bus/transfers.h"
#include "model/chipfacts.h"
#include "model/chipio.h"
#include "model/globals.h"
#include "model/sharedstate.h"

#include <algorithm>
#include <cstdlib>

using chipio::addr;
using chipio::address;

namespace {
constexpr uint8_t MaskRegister = 0x74;
constexpr uint8_t Config5 = 0x7C;
constexpr uint8_t ExtraResRegister = 0x77;
constexpr uint8_t DynamicTminControl1 = 0x36;
constexpr uint8_t DynamicTminControl2 = 0x37;
constexpr uint8_t HysteresisLocalRemote1 = 0x6D;
constexpr uint8_t HysteresisRemote2 = 0x6E;
} // namespace

// Byte 0x99 (153) is 89 degrees in the offset form but -25 in sign and magnitude, so a stale flag
// gives a plausible but false temperature.
int Temperature::RegisterToTemp(int code) {
    if (ExtendedTempRange())
        return code - 64;
    return code < 128 ? code : -(code & 0x7F);
}

int Temperature::TempToRegister(int degrees) {
    int code = 0;
    if (ExtendedTempRange())
        code = degrees + 64;
    else
        code = degrees >= 0 ? degrees : (std::abs(degrees) | 0x80);
    // Caps only the top: in the offset form a value below -64 would stay negative, so callers
    // clamp first.
    return std::min(code, 255);
}

// Sign and magnitude leaves seven bits for the size: 128 would be coded 0x80, which reads back as
// 0.
int Temperature::ClampTemp(int degrees) {
    return ExtendedTempRange() ? std::clamp(degrees, -64, 191) : std::clamp(degrees, -127, 127);
}

int Temperature::channel() const {
    switch (m_valueAddress) {
    case Remote1:
        return 1;
    case Local:
        return 2;
    case Remote2:
        return 3;
    default:
        return 0;
    }
}

uint8_t Temperature::channelRegister(uint8_t remote1, uint8_t local, uint8_t remote2) const {
    switch (channel()) {
    case 1:
        return remote1;
    case 2:
        return local;
    case 3:
        return remote2;
    default:
        return 0;
    }
}

int Temperature::readTemp(uint8_t reg) {
    return reg ? RegisterToTemp(chipio::read(addr(), reg)) : 0;
}

// Register 0 stands for no register. Out-of-range input is limited, not refused: 200 is written as
// 127 (0x7F) or, in the offset form, as 191 (0xFF).
void Temperature::writeTemp(uint8_t reg, int degrees) {
    if (reg)
        chipio::write(addr(), reg, TempToRegister(ClampTemp(degrees)));
}

bool Temperature::MaskInterrupt() {
    const int ch = channel();
    // Channels 1 to 3 use bits 4 to 6.
    return ch && chipio::bitSet(address(), MaskRegister, 3 + ch);
}

void Temperature::SetMaskInterrupt(bool masked) {
    if (const int ch = channel()) {
        const auto mask = static_cast<uint8_t>(1u << (3 + ch));
        chipio::update(address(), addr(), MaskRegister, mask, masked ? mask : 0);
    }
}

double Temperature::OffsetResolution() {
    return chipio::bitSet(address(), Config5, 1) ? 1.0 : 0.5;
}

void Temperature::SetOffsetResolution(double resolution) {
    // Any value other than exactly 1.0 selects the 0.5 step.
    chipio::updateBit(address(), Config5, 1, resolution == 1.0);
}

double Temperature::TemperatureOffset() {
    const uint8_t reg = channelRegister(0x70, 0x71, 0x72);
    if (!reg)
        return 0;
    // In the second family the register counts steps: in sign and magnitude 0x8A is -10 steps,
    // which is -5.0 degrees at 0.5 a step.
    const int degrees = RegisterToTemp(chipio::read(address(), reg));
    return foundChipFacts().secondFamily ? degrees * OffsetResolution() : degrees;
}

void Temperature::SetTemperatureOffset(double degrees) {
    const uint8_t reg = channelRegister(0x70, 0x71, 0x72);
    if (!reg)
        return;
    if (foundChipFacts().secondFamily) {
        // The step comes from the chip; without it the offset would be scaled wrongly.
        bool failed = false;
        const double resolution = (ReadByte(address(), Config5, &failed) & 0x02) ? 1.0 : 0.5;
        if (failed)
            return;
        degrees /= resolution;
    }
    // For the second family the value now counts steps, so the clamp limits steps, not degrees: at
    // 0.5 a step in sign and magnitude the offset ends at 63.5 either way.
    chipio::write(addr(), reg, TempToRegister(ClampTemp(chipio::roundHalfEven(degrees))));
}

void Temperature::UpdateExtraRes() {
    bool failed = false;
    const uint8_t value = ReadByte(address(), ExtraResRegister, &failed);
    if (failed)
        return;
    // One read serves all three channels: 0xB4 gives remote 1 0.25, local 0.75 and remote 2 0.5.
    modelstate::setExtraRes(((value & 0x0C) >> 2) * 0.25, ((value & 0x30) >> 4) * 0.25,
                            ((value & 0xC0) >> 6) * 0.25);
}

// A chip-wide bit, so no channel is asked for. Register 0x36 is shared: bit 0 belongs to remote
// 2's cycle time, bits 2 to 4 to CopyTempToOpPt and bits 5 to 7 to DynamicTminEnabled, so a setter
// must change its own bit alone.
bool Temperature::VccpLow() {
    return chipio::bitSet(address(), DynamicTminControl1, 1);
}

void Temperature::SetVccpLow(bool low) {
    chipio::updateBit(address(), DynamicTminControl1, 1, low);
}

bool Temperature::CopyTempToOpPt() {
    const int ch = channel();
    return ch && chipio::bitSet(address(), DynamicTminControl1, 1 + ch);
}

void Temperature::SetCopyTempToOpPt(bool copy) {
    if (const int ch = channel())
        chipio::updateBit(address(), DynamicTminControl1, 1 + ch, copy);
}

int Temperature::TminCycleTime() {
    switch (channel()) {
    case 1:
        return chipio::read(address(), DynamicTminControl2) & 0x07;
    case 2:
        return (chipio::read(address(), DynamicTminControl2) & 0x38) >> 3;
    case 3: {
        // Remote 2's code is split: 5 (binary 101) has its low bits 01 in 0x37 bits 7:6 and its
        // top bit in 0x36 bit 0.
        const int low = (chipio::read(address(), DynamicTminControl2) & 0xC0) >> 6;
        return low | (chipio::read(address(), DynamicTminControl1) & 0x01) << 2;
    }
    default:
        return 0;
    }
}

void Temperature::SetTminCycleTime(int code) {
    const int ch = channel();
    if (!ch)
        return;
    chipio::checkCode(code, 7);
    switch (ch) {
    case 1:
        chipio::update(address(), DynamicTminControl2, 0x07, static_cast<uint8_t>(code));
        break;
    case 2:
        chipio::update(address(), DynamicTminControl2, 0x38, static_cast<uint8_t>(code << 3));
        break;
    // Only channel 3 gets here, as 0 has already returned. The second register is touched only if
    // the first update reports success.
    default:
        // Remote 2 keeps its code's bit 2 in the other register.
        if (chipio::update(address(), DynamicTminControl2, 0xC0, static_cast<uint8_t>((code & 3) << 6)))
            chipio::update(address(), DynamicTminControl1, 0x01, static_cast<uint8_t>(code >> 2));
        break;
    }
}

bool Temperature::DynamicTminEnabled() {
    const int ch = channel();
    return ch && chipio::bitSet(address(), DynamicTminControl1, 4 + ch);
}

void Temperature::SetDynamicTminEnabled(bool enabled) {
    if (const int ch = channel())
        chipio::updateBit(address(), DynamicTminControl1, 4 + ch, enabled);
}

int Temperature::Thyst() {
    switch (channel()) {
    case 1:
        return (chipio::read(address(), HysteresisLocalRemote1) & 0xF0) >> 4;
    case 2:
        return chipio::read(address(), HysteresisLocalRemote1) & 0x0F;
    case 3:
        return (chipio::read(address(), HysteresisRemote2) & 0xF0) >> 4;
    default:
        return 0;
    }
}

void Temperature::SetThyst(int degrees) {
    const int ch = channel();
    if (!ch)
        return;
    // Each channel has one nibble: for local, 16 would spill into remote 1's half of 0x6D.
    chipio::checkCode(degrees, 15);
    switch (ch) {
    case 1:
        chipio::update(address(), HysteresisLocalRemote1, 0xF0, static_cast<uint8_t>(degrees << 4));
        break;
    case 2:
        chipio::update(address(), HysteresisLocalRemote1, 0x0F, static_cast<uint8_t>(degrees));
        break;
    default:
        // The low nibble of this register is not used: it is written as 0.
        chipio::write(address(), HysteresisRemote2, degrees << 4);
        break;
    }
}

int Temperature::Tmin() {
    return readTemp(channelRegister(0x67, 0x68, 0x69));
}

void Temperature::SetTmin(int degrees) {
    writeTemp(channelRegister(0x67, 0x68, 0x69), degrees);
}

int Temperature::OperatingPoint() {
    return readTemp(channelRegister(0x33, 0x34, 0x35));
}

void Temperature::SetOperatingPoint(int degrees) {
    writeTemp(channelRegister(0x33, 0x34, 0x35), degrees);
}

float Temperature::THERM() {
    return static_cast<float>(readTemp(channelRegister(0x6A, 0x6B, 0x6C)));
}

void Temperature::SetTHERM(float degrees) {
    writeTemp(channelRegister(0x6A, 0x6B, 0x6C), chipio::roundHalfEven(degrees));
}

int Temperature::Trange_() {
    const uint8_t reg = channelRegister(0x5F, 0x60, 0x61);
    return reg ? (chipio::read(addr(), reg) & 0xF0) >> 4 : 0;
}

void Temperature::SetTrange_(int code) {
    // The low nibble holds the PWM output's frequency fields.
    if (const uint8_t reg = channelRegister(0x5F, 0x60, 0x61)) {
        chipio::checkCode(code, 15);
        chipio::update(addr(), reg, 0xF0, static_cast<uint8_t>(code << 4));
    }
}

// The limits go by their own addresses, not by the channel: while an address is 0, the get gives 0
// and the set writes nothing.
int Temperature::LowLimitTemp() {
    return readTemp(m_lowLimitAddress);
}

void Temperature::SetLowLimitTemp(int degrees) {
    writeTemp(m_lowLimitAddress, degrees);
}

int Temperature::HighLimitTemp() {
    return readTemp(m_highLimitAddress);
}

void Temperature::SetHighLimitTemp(int degrees) {
    writeTemp(m_highLimitAddress, degrees);
}

double Temperature::ValueTemp() {
    double extra = 0;
    switch (channel()) {
    case 1:
        extra = ExtraResRemote1();
        break;
    case 2:
        extra = ExtraResLocal();
        break;
    case 3:
        extra = ExtraResRemote2();
        break;
    default:
        return 0;
    }
    // The quarters are not refreshed here: byte 0x59 in the offset form with a stored 0.25 gives
    // 25.25.
    return readTemp(m_valueAddress) + extra;
}

// Bit 0 works inverted: clear means the offset form. Only the conversion switches; no register is
// rewritten here, so an unchanged limit byte then reads as a different temperature.
int Temperature::ReadUpdateTempRange() {
    bool failed = false;
    const uint8_t value = ReadByte(addr(), Config5, &failed);
    // A cancelled read must not switch every temperature to the other coding.
    if (!failed)
        modelstate::setExtendedTempRange((value & 0x01) == 0);
    return 0;
}
