#pragma once

#include "shell/progresssteps.h"

namespace settings {

// The main window's progress display during a fan refresh: Max 15, then 0 and at once 1, then
// up one at a time to each step's value (advanceTo), and 15 at the end however the refresh ends
// (which clears "Please wait...").
class RefreshProgress : public shell::ProgressSteps {
public:
    static constexpr int Max = 15;

    RefreshProgress();
};

// Shared by the fan settings windows: the progress display at `value` of 7.
void SetProgress(int value);
// The hidden Apply path: writes nothing to the chip, only sets the progress display to 0 of 7.
void ApplyFanSettings(int fan);

} // namespace settings
