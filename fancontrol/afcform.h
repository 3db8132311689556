#pragma once

#include "fancontrol/common/firstfamilytabwindow.h"

namespace fancontrol {

// The tabbed automatic fan control window of the first family: tab t shows PWM output t + 1
// driven by channel t (local, remote 1, remote 2), its transfer curve and sliders, the output's
// fan behaviour (shown only) and the channel's dynamic Tmin box; a 300 ms timer shows the
// visible tab's readings and follows the chip's Tmin while dynamic Tmin is on.
class AFCForm : public FirstFamilyTabWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "AFCForm";

    static constexpr int WidthTwips = 8055;
    static constexpr int HeightTwips = 6720;

    // Builds the window; it forces the fan behaviours and reads the chip when first shown.
    AFCForm();
    ~AFCForm() override;

private:
    void buildDesign();
    void buildTab(int tab, TwipsCanvas* frame) override;

    void load() override;
    void LoadSlidersFromDevice() override;
    void RefreshSliderDisplays() override;
};

} // namespace fancontrol
