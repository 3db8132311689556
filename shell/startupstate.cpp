/*
 * Holds the one start-up state, built on first use, and resets or fills it in place.
 */
#include "shell/startupstate.h"

StartupState& Startup() {
    static StartupState state;
    return state;
}

// Zeroes TrangeTable too, so FillTrangeTable() must run again before the table is used.
void resetStartupState() {
    Startup() = StartupState{};
}

// Code 5, for example, gives 6.67 degrees.
void FillTrangeTable() {
    static constexpr std::array<float, 16> ranges = {2.0f,  2.5f,  3.3f,   4.0f,  5.0f,  6.67f,
                                                     8.0f,  10.0f, 13.33f, 16.0f, 20.0f, 26.67f,
                                                     32.0f, 40.0f, 53.33f, 80.0f};
    for (std::size_t i = 0; i < ranges.size(); ++i)
        Startup().TrangeTable[i] = ranges[i];
}
