#pragma once

namespace shell {

// The room a window takes in the work area, known without making the window (making one runs its
// load, which may use the bus): the client size it fixes for itself and, for a window that moves
// its frame when first shown, where to, in twips. A window class of a fixed size tells it through
// `static shell::WindowDesign design()`; a window laid out by its contents tells the size its
// contents take (and is made at least that size), so that no window is made just to be measured.
struct WindowDesign {
    int widthTwips = 0;
    int heightTwips = 0;
    // False: the work area places the frame.
    bool placesItself = false;
    int leftTwips = 0;
    int topTwips = 0;
};

} // namespace shell
