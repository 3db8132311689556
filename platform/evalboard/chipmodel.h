#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace evalboard {

enum class ChipModel { XFC5231, XFC5232, XFC5243, XFC5244, XFC5245, XFC5246 };

QString modelName(ChipModel model); // "XFC5231" ...
std::optional<ChipModel> modelFromName(const QString& name);

// What the chip answers in its identification registers.
constexpr uint8_t ManufacturerRegister = 0x3E;
constexpr uint8_t ManufacturerValue = 0xD5;
constexpr uint8_t DeviceRegister = 0x3D;
constexpr uint8_t ProbeRegister = 0x43;
uint8_t deviceValue(ChipModel model);
// The bits of register 0x43 that the chip keeps when written.
uint8_t probeRegisterMask(ChipModel model);

} // namespace evalboard
