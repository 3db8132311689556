#include "platform/evalboard/chipmodel.h"

namespace evalboard {

namespace {
struct ModelInfo {
    ChipModel model;
    uint8_t device;
    uint8_t probeMask;
};
// The XFC5231 and XFC5232 share their device value's family and differ in register 0x43:
// the XFC5231 keeps bit 7 clear, the XFC5232 (and XFC5244) bit 5.
constexpr ModelInfo models[] = {
    {ChipModel::XFC5231, 0xB1, 0x7F}, {ChipModel::XFC5232, 0xB2, 0xDF}, {ChipModel::XFC5243, 0xC3, 0xFF},
    {ChipModel::XFC5244, 0xC4, 0xDF}, {ChipModel::XFC5245, 0xC5, 0xFF}, {ChipModel::XFC5246, 0xC6, 0xFF},
};

const ModelInfo& info(ChipModel m) {
    for (const auto& i : models)
        if (i.model == m)
            return i;
    return models[0];
}
} // namespace

uint8_t deviceValue(ChipModel model) {
    return info(model).device;
}
uint8_t probeRegisterMask(ChipModel model) {
    return info(model).probeMask;
}

} // namespace evalboard
