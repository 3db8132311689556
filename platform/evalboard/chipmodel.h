#pragma once

#include "platform/chipmodel/chipmodel.h"

#include <cstdint>

namespace evalboard {

// The board's chip is one of the program's chip models.
using ::ChipModel;
using ::modelFromName;
using ::modelName;

// What the chip answers in its identification registers.
constexpr uint8_t ManufacturerRegister = 0x3E;
constexpr uint8_t ManufacturerValue = 0xD5;
constexpr uint8_t DeviceRegister = 0x3D;
constexpr uint8_t ProbeRegister = 0x43;
uint8_t deviceValue(ChipModel model);
// The bits of register 0x43 that the chip keeps when written.
uint8_t probeRegisterMask(ChipModel model);

} // namespace evalboard
