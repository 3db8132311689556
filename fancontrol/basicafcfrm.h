#pragma once

#include "fancontrol/common/firstfamilytabwindow.h"

namespace fancontrol {

// The basic automatic fan control window of the first family: one tab per PWM output, each with
// the transfer curve of the temperature channel the window makes drive it (PWM 1 by remote 1,
// PWM 2 by remote 2, PWM 3 by local), sliders that write the chip when the user commits them, the
// channel's dynamic Tmin box, and the measured temperature and duty on a 200 ms timer.
class BasicAFCFRM : public FirstFamilyTabWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "BasicAFCFRM";

    static constexpr int WidthTwips = 8070;
    static constexpr int HeightTwips = 6750;
    static constexpr shell::WindowDesign design() { return placedDesign(WidthTwips, HeightTwips); }

    // Builds the window; it configures the outputs and reads the chip when first shown.
    BasicAFCFRM();
    ~BasicAFCFRM() override;

    // Remote 1 on tab 0, remote 2 on tab 1, local on tab 2.
    int channelOfTab(int tab) const override;

private:
    void buildDesign();
    void buildTab(int tab, TwipsCanvas* frame) override;

    void load() override;
    void LoadSlidersFromDevice() override;
    void RefreshSliderDisplays() override;
    QString readingPrefix(int channel) const override;
};

} // namespace fancontrol
