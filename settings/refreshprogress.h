#pragma once

namespace settings {

// The main window's progress display during a fan refresh: Max 15, then 0 and at once 1, then
// up one at a time to each step's value, and 15 at the end (which clears "Please wait...").
class RefreshProgress {
public:
    static constexpr int Max = 15;

    void begin();
    // Raises the value one at a time until it reads `value`; never lowers it.
    void advanceTo(int value);
    void end();
};

// Shared by the fan settings windows: the progress display at `value` of 7.
void SetProgress(int value);
// The hidden Apply path: writes nothing to the chip, only sets the progress display to 0 of 7.
void ApplyFanSettings(int fan);

} // namespace settings
