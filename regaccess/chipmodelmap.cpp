/*
 * Translates the chip model held in Chip() into a display name paired with its register map. The
 * two functions differ in what they do without a model: foundModelMap returns nothing, which lets
 * callers refuse to act, while treeModelMap falls back to a default.
 */
#include "regaccess/chipmodelmap.h"

#include "bus/chipstate.h"
#include "regmaps/registermap.h"

namespace regaccess {

std::optional<ChipModelMap> foundModelMap() {
    const std::optional<ChipModel> model = Chip().model();
    if (!model)
        return std::nullopt;
    // There is no default case: a model without a case drops out of the switch and counts as not
    // found.
    switch (*model) {
    case ChipModel::XFC5231:
        return ChipModelMap{QStringLiteral("XFC5231"), &RegisterMap5231()};
    case ChipModel::XFC5232:
        return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5232()};
    case ChipModel::XFC5243:
        return ChipModelMap{QStringLiteral("XFC5243"), &RegisterMap5243()};
    case ChipModel::XFC5244:
        // The XFC5244 has a map object of its own that holds the XFC5232 table.
        return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5244()};
    case ChipModel::XFC5245:
        return ChipModelMap{QStringLiteral("XFC5245"), &RegisterMap5245()};
    case ChipModel::XFC5246:
        return ChipModelMap{QStringLiteral("XFC5246"), &RegisterMap5246()};
    }
    return std::nullopt;
}

// The map pointer in the result is always set, as both branches take the address of a map object.
ChipModelMap treeModelMap() {
    if (auto found = foundModelMap())
        return *found;
    return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5232()};
}

} // namespace regaccess
