#pragma once

#include "shell/chipwindow.h"

namespace settings {

// A fixed-size child window of the main window without a maximise button, with or without a
// minimise button. Its size is set once its controls are built (fitToContents or a given size).
class SettingsWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    // Its reading of the chip waits for the first show (loadFromChip): the main window may make one
    // unshown to learn its size.
    static constexpr bool LoadsWhenShown = true;

    enum class Minimise { Offered, NotOffered };

    SettingsWindow(const char* name, Minimise minimise);

protected:
    // Fixes the window at the size its contents ask for, or at the given size in twips where
    // that is not smaller.
    void fixSize(int widthTwips = 0, int heightTwips = 0);
    // Gives the frames, sliders, gauges and panels on the window the window's background colour.
    void SetControlBackColors();
};

} // namespace settings
