#pragma once

#include <QString>
#include <optional>

// The chip models of the family, and the groups whose windows and routes they share.
enum class ChipModel { XFC5231, XFC5232, XFC5243, XFC5244, XFC5245, XFC5246 };

enum class ModelGroup {
    FirstFamily, // XFC5231, XFC5232
    XFC5243,
    XFC5244,
    SecondFamily, // XFC5245, XFC5246
    None          // no chip identified yet
};

constexpr ModelGroup groupOf(std::optional<ChipModel> model) {
    if (!model)
        return ModelGroup::None;
    switch (*model) {
    case ChipModel::XFC5231:
    case ChipModel::XFC5232:
        return ModelGroup::FirstFamily;
    case ChipModel::XFC5243:
        return ModelGroup::XFC5243;
    case ChipModel::XFC5244:
        return ModelGroup::XFC5244;
    case ChipModel::XFC5245:
    case ChipModel::XFC5246:
        return ModelGroup::SecondFamily;
    }
    return ModelGroup::None;
}

inline constexpr ChipModel AllChipModels[] = {ChipModel::XFC5231, ChipModel::XFC5232, ChipModel::XFC5243,
                                              ChipModel::XFC5244, ChipModel::XFC5245, ChipModel::XFC5246};
inline constexpr ModelGroup AllModelGroups[] = {ModelGroup::FirstFamily, ModelGroup::XFC5243,
                                                ModelGroup::XFC5244, ModelGroup::SecondFamily,
                                                ModelGroup::None};

QString modelName(ChipModel model); // "XFC5231" ...
std::optional<ChipModel> modelFromName(const QString& name);
// The model's two last digits, as the spy's adapter lines name it ("31" ...).
QString modelTag(ChipModel model);
