/*
 * Works out both label tops from the y1 of their lines, moves them apart if needed and only then
 * places the labels, so the lines must be in position before the call.
 */
#include "fancontrol/common/pwmlabels.h"

#include "fancontrol/common/twipscanvas.h"
#include "platform/winui/twips.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace fancontrol {

void placePwmLabels(const AfcControls& controls, int tab) {
    if (tab < 0 || tab > 2)
        return;
    const auto t = static_cast<std::size_t>(tab);
    TwipsLabel* maxLabel = controls.PWMMaxLBL[t];
    TwipsLabel* minLabel = controls.PWMMinLBL[t];
    if (!maxLabel || !minLabel || !controls.MaxPWMLine[t] || !controls.MinPWMLine[t])
        return;
    float maxTop = controls.MaxPWMLine[t]->y1() - 100;
    float minTop = controls.MinPWMLine[t]->y1() - 100;
    const auto line = static_cast<float>(
        winui::pixelsToTwips(std::max(maxLabel->fontMetrics().height(), minLabel->fontMetrics().height())));
    // Tops grow downwards. With a text line of 195 twips and PWM lines at 1000 (Max) and 1100
    // (Min), the tops are 900 and 1000, only 100 apart, so the Min label goes to 900 + 195 = 1095.
    // At equal levels it is also the Min label that moves down.
    if (std::abs(maxTop - minTop) < line) {
        if (minTop >= maxTop)
            minTop = maxTop + line;
        else
            maxTop = minTop + line;
    }
    maxLabel->setTop(maxTop);
    minLabel->setTop(minTop);
}

} // namespace fancontrol
