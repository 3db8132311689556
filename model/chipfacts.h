#pragma once

#include "platform/chipmodel/chipmodel.h"

#include <iterator>
#include <optional>

// What sets the chip models apart, for every window and feature class to read in one place.
struct ChipFacts {
    // The XFC5245 and XFC5246: no Tmin or operating points, an offset resolution, and the
    // per-channel options of Temp46.
    bool secondFamily = false;
    // The 2.5 V, 5 V and 12 V inputs are on the chip: start-up gives V25, V5 and V12 their
    // registers, and the windows show them.
    bool extraVoltages = true;
    // Bit 3 of the PWM frequency registers selects the high-frequency mode.
    bool highFrequencyMode = false;
    // The interrupt status is read in the first of its two forms.
    bool firstStatusForm = false;
    // The smaller pin-out: pins 9 and 5 where the others have 14 and 10, and the board's first
    // drawing.
    bool firstPinOut = false;
    // The THERM directions are bits of 0x7C rather than of the Trange registers.
    bool thermDirectionInConfig5 = false;

    constexpr bool hasTmin() const { return !secondFamily; }
};

// No model identified: every fact at its default.
inline constexpr ChipFacts NoModelFacts{};

// One row per model, in the order of ChipModel.
inline constexpr ChipFacts ChipFactsTable[] = {
    // XFC5231
    {.secondFamily = false,
     .extraVoltages = false,
     .highFrequencyMode = false,
     .firstStatusForm = true,
     .firstPinOut = true,
     .thermDirectionInConfig5 = false},
    // XFC5232
    {.secondFamily = false,
     .extraVoltages = true,
     .highFrequencyMode = false,
     .firstStatusForm = false,
     .firstPinOut = false,
     .thermDirectionInConfig5 = false},
    // XFC5243
    {.secondFamily = false,
     .extraVoltages = false,
     .highFrequencyMode = true,
     .firstStatusForm = false,
     .firstPinOut = true,
     .thermDirectionInConfig5 = true},
    // XFC5244
    {.secondFamily = false,
     .extraVoltages = true,
     .highFrequencyMode = true,
     .firstStatusForm = false,
     .firstPinOut = false,
     .thermDirectionInConfig5 = false},
    // XFC5245
    {.secondFamily = true,
     .extraVoltages = false,
     .highFrequencyMode = true,
     .firstStatusForm = true,
     .firstPinOut = true,
     .thermDirectionInConfig5 = false},
    // XFC5246
    {.secondFamily = true,
     .extraVoltages = true,
     .highFrequencyMode = true,
     .firstStatusForm = false,
     .firstPinOut = false,
     .thermDirectionInConfig5 = false},
};

constexpr const ChipFacts& chipFacts(std::optional<ChipModel> model) {
    return model ? ChipFactsTable[static_cast<int>(*model)] : NoModelFacts;
}

static_assert(std::size(ChipFactsTable) == std::size(AllChipModels));
static_assert([] {
    for (ChipModel m : AllChipModels)
        if (chipFacts(m).secondFamily != (groupOf(m) == ModelGroup::SecondFamily))
            return false;
    return true;
}());

// The facts of the chip the device search identified.
const ChipFacts& foundChipFacts();
