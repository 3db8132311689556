#include "regaccess/chipmodelmap.h"

#include "bus/chipstate.h"
#include "regmaps/registermap.h"

namespace regaccess {

std::optional<ChipModelMap> foundModelMap() {
    const ChipState& c = Chip();
    if (c.Is5231)
        return ChipModelMap{QStringLiteral("XFC5231"), &RegisterMap5231()};
    if (c.Is5245)
        return ChipModelMap{QStringLiteral("XFC5245"), &RegisterMap5245()};
    if (c.Is5243)
        return ChipModelMap{QStringLiteral("XFC5243"), &RegisterMap5243()};
    // The XFC5244 has a map object of its own that holds the XFC5232 table.
    if (c.Is5244)
        return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5244()};
    if (c.Is5246)
        return ChipModelMap{QStringLiteral("XFC5246"), &RegisterMap5246()};
    if (c.Is5232)
        return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5232()};
    return std::nullopt;
}

ChipModelMap treeModelMap() {
    if (auto found = foundModelMap())
        return *found;
    return ChipModelMap{QStringLiteral("XFC5232"), &RegisterMap5232()};
}

} // namespace regaccess
