#pragma once

#include <array>

// The start-up state that the windows share: the Trange table and the window-activity flags.
// All zero at program start; the program's start fills the table.
struct StartupState {
    std::array<float, 16> TrangeTable{};
    bool ServiceRegisterAccess = false; // the register access window has been loaded
    bool VisualDisplayRequested = false;
    bool VisualDisplayActive = false;
    bool BasicAFCActive = false;
    bool AdvancedAFCActive = false;
    bool DynamicTminRequested = false; // the Dynamic Tmin window reads the chip only while set
};

StartupState& Startup();
void resetStartupState();

// The sixteen temperature ranges, in degrees, indexed by the 4-bit Trange code.
void FillTrangeTable();
