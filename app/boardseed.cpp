#include "app/boardseed.h"

#include "regmaps/registermap.h"

#include <QLatin1String>
#include <vector>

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

// The second family's maps list no default values, but its chips do not power up with every
// limit and configuration at 0 (Configuration 1 would leave monitoring stopped). The simulated
// chip takes the power-on value of the same register of its first-family sibling (XFC5245 from
// the XFC5243, XFC5246 from the XFC5232) wherever both tables name that register alike and it
// is writable.
std::vector<DefaultValue> siblingDefaults(ChipModel model) {
    std::span<const RegisterRow> own;
    std::span<const RegisterRow> sibling;
    std::span<const DefaultValue> values;
    if (model == ChipModel::XFC5245) {
        own = table5245();
        sibling = table5231();
        values = defaults5243();
    } else if (model == ChipModel::XFC5246) {
        own = table5246();
        sibling = table5232();
        values = defaults5232();
    } else {
        return {};
    }
    const auto find = [](std::span<const RegisterRow> rows, uint8_t address) -> const RegisterRow* {
        for (const RegisterRow& r : rows)
            if (r.address == address)
                return &r;
        return nullptr;
    };
    std::vector<DefaultValue> out;
    for (const DefaultValue& d : values) {
        const RegisterRow* mine = find(own, d.address);
        const RegisterRow* theirs = find(sibling, d.address);
        if (mine && theirs && !mine->readOnly && QLatin1String(mine->name) == QLatin1String(theirs->name))
            out.push_back(d);
    }
    return out;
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
    for (const DefaultValue& d : siblingDefaults(model))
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
