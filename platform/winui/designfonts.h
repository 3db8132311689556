#pragma once

#include <QFont>

namespace winui {

// The windows are designed for Arial 8.25 pt captions (a few frames use "MS Sans Serif"
// 8.25 pt). Makes those names resolve to a font with Arial's metrics, whatever this machine's
// font aliases say, and makes Arial 8.25 pt the program's default font. Calling it again
// changes nothing.
void installDesignFonts();

// Arial at a size in points: the design's font for captions.
QFont designFont(qreal pointSize = 8.25);

} // namespace winui
