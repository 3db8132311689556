#include "bus/chipstate.h"

ChipState& Chip() {
    static ChipState state;
    return state;
}

void resetChipState() {
    Chip() = ChipState{};
}
