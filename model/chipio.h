#pragma once

#include <cstdint>

// Register access shared by the feature classes. Get sides read once and take a failed read as 0;
// set sides change only their own bits and write nothing when their read failed.
namespace chipio {

// The chip's address as the byte and as its integer copy (both always hold the same address).
uint8_t address();
uint8_t addr();

// One read; a read that failed without raising gives 0.
uint8_t read(uint8_t device, uint8_t reg);
bool bitSet(uint8_t device, uint8_t reg, int bit);

// Reads the register, replaces the bits of `mask` with `bits` and writes it back to `writeDevice`.
// Gives false, having written nothing, when the read failed.
bool update(uint8_t device, uint8_t reg, uint8_t mask, uint8_t bits);
bool update(uint8_t readDevice, uint8_t writeDevice, uint8_t reg, uint8_t mask, uint8_t bits);
bool updateBit(uint8_t device, uint8_t reg, int bit, bool set);

void write(uint8_t device, uint8_t reg, int value);

// Raises the overflow error for a field code outside 0..max, before anything is transferred.
void checkCode(int code, int max);

// Rounds to the nearest whole number, a half to the even neighbour, within the range of int.
int roundHalfEven(double value);

} // namespace chipio
