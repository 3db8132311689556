#pragma once

#include "settings/temperaturewindow.h"
#include "shell/windowdesign.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace settings {

// "Temperature Settings" of the first family: per channel the Tmin cycle time, dynamic Tmin and
// the copy of the temperature into the operating point; for the chip the Vccp low feature.
class TemperatureSettingsFRM : public TemperatureWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "TemperatureSettingsFRM";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {5760, 4080}; }
    TemperatureSettingsFRM();

protected:
    void loadFromChip() override;

private:
    void buildControls();
    void wireHandlers();
    // Reads channel k's settings and the Vccp low bit into the controls.
    void RefreshTempControls(int k);

    std::array<QComboBox*, Channels> m_cycle{};
    std::array<QCheckBox*, Channels> m_enableTmin{};
    std::array<QCheckBox*, Channels> m_copyOpPt{};
    QCheckBox* m_vccpLow = nullptr;
};

} // namespace settings
