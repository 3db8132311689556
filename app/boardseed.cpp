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

std::array<uint8_t, 256> powerOnRegisters(ChipModel model) {
    std::array<uint8_t, 256> regs{};
    for (const DefaultValue& d : defaults(model))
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
