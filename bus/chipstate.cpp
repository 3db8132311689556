/*
 * Holds the one program-wide chip state, built on first use.
 */
#include "bus/chipstate.h"

ChipState& Chip() {
    static ChipState state;
    return state;
}

void resetChipState() {
    Chip() = ChipState{};
}

void ChipState::setModel(std::optional<ChipModel> model) {
    m_model = model;
}
