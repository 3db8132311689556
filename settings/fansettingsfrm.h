#pragma once

#include "settings/fansettingswindow.h"
#include "shell/windowdesign.h"

namespace settings {

// "Fan Settings" of the XFC5231 and XFC5232: a Refresh button on every tab, the high-frequency
// mode (register 0x7C), the input threshold for 2-wire fans and the two tach options below the
// tabs, and the 3/4-wire boxes.
class FanSettingsFRM : public FanSettingsWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "FanSettingsFRM";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {11565, 5535}; }
    FanSettingsFRM();

protected:
    std::span<const RefreshRow> windowRows() const override;
    std::span<const RefreshRow> pwmFanRows() const override;
    std::span<const RefreshRow> tachFanRows() const override;

private:
    void buildControls();
    void Form_Load();
};

} // namespace settings
