#pragma once

#include "platform/evalboard/chipmodel.h"

#include <array>
#include <bitset>
#include <cstdint>

// The simulated chip's power-on register file and read-only set, taken from the model's
// register map so that the board itself needs to know nothing of the tables.
std::array<uint8_t, 256> powerOnRegisters(evalboard::ChipModel model);
std::bitset<256> readOnlyRegisters(evalboard::ChipModel model);
