#include "app/boardseed.h"

#include "regmaps/registermap.h"

using evalboard::ChipModel;

namespace {
std::span<const RegisterRow> table(ChipModel model) {
    switch (model) {
    case ChipModel::XFC5231:
    case ChipModel::XFC5243:
        return table5231();
    case ChipModel::XFC5232:
    case ChipModel::XFC5244:
        return table5232();
    case ChipModel::XFC5245:
        return table5245();
    case ChipModel::XFC5246:
        return table5246();
    }
    return table5231();
}

std::span<const DefaultValue> defaults(ChipModel model) {
    switch (model) {
    case ChipModel::XFC5231:
        return defaults5231();
    case ChipModel::XFC5243:
        return defaults5243();
    case ChipModel::XFC5232:
    case ChipModel::XFC5244:
        return defaults5232();
    default:
        return {};
    }
}
} // namespace

// What the simulated chip measures at power-on: temperatures of 25 to 45 degrees in the
// offset-64 coding the chip powers up in, tach counts of 1000 to 3000 RPM (5400000 / RPM, low
// byte first) and supplies near three quarters of full scale, the nominal count.
constexpr DefaultValue PowerOnReadings[] = {
    {0x20, 0xC0},               // 2.5 V
    {0x21, 0xC0},               // Vccp
    {0x22, 0xC0},               // Vcc
    {0x23, 0xC0},               // 5 V
    {0x24, 0xC0},               // 12 V
    {0x25, 0x59},               // remote 1: 25 degrees
    {0x26, 0x60},               // local: 32 degrees
    {0x27, 0x6D},               // remote 2: 45 degrees
    {0x28, 0x8C}, {0x29, 0x0A}, // fan 1: 2700 counts, 2000 RPM
    {0x2A, 0x10}, {0x2B, 0x0E}, // fan 2: 3600 counts, 1500 RPM
    {0x2C, 0x70}, {0x2D, 0x08}, // fan 3: 2160 counts, 2500 RPM
    {0x2E, 0x18}, {0x2F, 0x15}, // fan 4: 5400 counts, 1000 RPM
};

std::array<uint8_t, 256> powerOnRegisters(ChipModel model) {
    std::array<uint8_t, 256> regs{};
    for (const DefaultValue& d : defaults(model))
        regs[d.address] = d.value;
    for (const DefaultValue& d : PowerOnReadings)
        regs[d.address] = d.value;
    return regs;
}

std::bitset<256> readOnlyRegisters(ChipModel model) {
    std::bitset<256> ro;
    for (const RegisterRow& row : table(model))
        if (row.readOnly)
            ro.set(row.address);
    return ro;
}
