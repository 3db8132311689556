#pragma once

#include <QString>
#include <optional>

class RegisterMap;

namespace regaccess {

// A chip model as the register access window names it, with the register map that describes it.
struct ChipModelMap {
    QString name; // the tree's model node: "XFC5231", "XFC5232" (also the XFC5244), ...
    RegisterMap* map = nullptr;
};

// The model that the device search found; none when it found none (the search was skipped).
std::optional<ChipModelMap> foundModelMap();

// The model whose registers the tree lists: the found one, or the XFC5232 table when none.
ChipModelMap treeModelMap();

} // namespace regaccess
