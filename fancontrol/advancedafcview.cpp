/*
 * Switches lines and shapes of the shared graph on and off to suit one fan tab. The tab's
 * behaviour list gives the driving channels, these select the curves and measured temperature
 * lines, and each channel's markers then copy the state of its curve. The Tmin and THERM boxes act
 * directly on their lines, so their effect lasts only until the next pass over the curves.
 */
#include "fancontrol/advancedafcview.h"

#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/twipscanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

namespace fancontrol {

// Keeps a reference, not a copy: the form creates the view before buildDesign has filled the
// control arrays, and the pointers are read only when a method runs.
AdvancedAfcView::AdvancedAfcView(const AfcControls& controls) : m_controls(controls) {}

void AdvancedAfcView::HideCurrentLines() {
    for (TwipsLine* line : m_controls.CurrentPWMLine)
        line->setVisible(false);
    for (TwipsLine* line : m_controls.CurrentTempLine)
        line->setVisible(false);
}

void AdvancedAfcView::ShowCurvesForFan(int fan) {
    if (fan < 0 || fan > 2)
        return;
    const AfcControls& k = m_controls;
    // Clears the lines left by the previously selected tab before this tab's own are shown.
    HideCurrentLines();
    k.CurrentPWMLine[static_cast<std::size_t>(fan)]->setVisible(true);

    const int behavior = k.FanBehaviorCOMBO[static_cast<std::size_t>(fan)]->currentIndex();
    // No choice yet: the curves stay as they are.
    if (behavior >= 0 && behavior <= 7) {
        const std::span<const int> driving = drivingChannels(behavior);
        const auto drives = [&](int c) {
            return std::find(driving.begin(), driving.end(), c) != driving.end();
        };
        // Eleven segments per channel. Behaviour 1 is driven by channel 0, so segments 0 to 10
        // show and 11 to 32 are hidden.
        for (std::size_t n = 0; n < k.HeatingLine.size(); ++n) {
            k.HeatingLine[n]->setVisible(false);
            if (drives(static_cast<int>(n / 11)))
                k.HeatingLine[n]->setVisible(true);
        }
        for (const int c : driving)
            k.CurrentTempLine[static_cast<std::size_t>(c)]->setVisible(true);
    }

    // Every marker of a channel follows its curve, whatever the Tmin and THERM boxes say.
    for (std::size_t c = 0; c < 3; ++c) {
        // The last segment of each curve (10, 21 and 32) stands for the whole curve. With no
        // behaviour chosen, this reads the state left by an earlier call.
        const bool shown = k.HeatingLine[11 * c + 10]->isVisible();
        k.TRangeShape[c]->setVisible(shown);
        k.MinTempLimitLine[c]->setVisible(shown);
        k.MaxTempLimitLine[c]->setVisible(shown);
        k.OpPointLine[c]->setVisible(shown);
        k.TminLine[c]->setVisible(shown);
        k.TTHERMLine[c]->setVisible(shown);
    }
}

// Indexes other than 6 and 7 are ignored. The lines of channels whose curves are hidden are
// switched as well.
void AdvancedAfcView::DisplayGraphCHK_Click(int index) {
    if (index != 6 && index != 7)
        return;
    const bool ticked =
        m_controls.DisplayGraphCHK[static_cast<std::size_t>(index)]->checkState() == Qt::Checked;
    const auto& lines = index == 6 ? m_controls.TminLine : m_controls.TTHERMLine;
    for (TwipsLine* line : lines)
        line->setVisible(ticked);
}

} // namespace fancontrol
