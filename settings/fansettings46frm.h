#pragma once

#include "settings/fansettingswindow.h"
#include "shell/windowdesign.h"

namespace settings {

// "Fan Settings" of the XFC5245 and XFC5246: a high-frequency box per PWM output, no ramp-up,
// 3/4-wire or input-threshold controls, and one Refresh button below the tabs that reads fan 1.
class FanSettings46FRM : public FanSettingsWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "FanSettings46FRM";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {11565, 4365}; }
    FanSettings46FRM();

protected:
    std::span<const RefreshRow> windowRows() const override;
    std::span<const RefreshRow> pwmFanRows() const override;
    std::span<const RefreshRow> tachFanRows() const override;

private:
    void buildControls();
    void Form_Load();
};

} // namespace settings
