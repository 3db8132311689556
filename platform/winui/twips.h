#pragma once

// Window positions and sizes are specified in twips; the screen has 15 twips per pixel (96 dpi).
namespace winui {

constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    // Round half away from zero so that 7 twips and -7 twips stay symmetric.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

} // namespace winui
