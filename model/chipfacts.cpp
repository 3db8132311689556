/*
 * Looks up the identified model's facts on each call, caching nothing.
 */
#include "model/chipfacts.h"

#include "bus/chipstate.h"

const ChipFacts& foundChipFacts() {
    return chipFacts(Chip().model());
}
