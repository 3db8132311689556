#pragma once

#include "settings/fansettingswindow.h"
#include "shell/windowdesign.h"

namespace settings {

// "Fan Settings" of the XFC5243 and XFC5244: a high-frequency box per PWM output, one Refresh
// button below the tabs that always reads fan 1, tool tips on most controls, and a refresh that
// enables each ramp-up list as its box says.
class FanSettings43_44 : public FanSettingsWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "FanSettings43_44";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {11565, 4725}; }
    FanSettings43_44();

protected:
    std::span<const RefreshRow> windowRows() const override;
    std::span<const RefreshRow> pwmFanRows() const override;
    std::span<const RefreshRow> tachFanRows() const override;

private:
    void buildControls();
    void setToolTips();
    void Form_Load();
};

} // namespace settings
