#pragma once

#include "settings/temperaturewindow.h"
#include "shell/windowdesign.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace cm {
class Control;
} // namespace cm

namespace settings {

// "Temperature Settings" of the XFC5245 and XFC5246: per channel the smoothing time and its
// enable, the slow bit, the interrupt mask and the temperature offset; for the chip the offset
// resolution and ADC averaging.
class TemperatureSettings46FRM : public TemperatureWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "TemperatureSettings46FRM";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {7245, 2970}; }
    TemperatureSettings46FRM();

    // Reads the shown channel's settings and the two chip-wide ones into the controls.
    void RefreshControls();

protected:
    void loadFromChip() override;

private:
    void buildControls();
    void wireHandlers();
    void offsetEntered(int k, const QString& text);
    void resolutionChosen(int index);
    // Shows channel k's offset as read from the chip, without writing it.
    void showOffset(int k);

    std::array<QComboBox*, Channels> m_smoothing{};
    std::array<QCheckBox*, Channels> m_smoothingOn{};
    std::array<QCheckBox*, Channels> m_slow{};
    std::array<QCheckBox*, Channels> m_mask{};
    std::array<cm::Control*, Channels> m_offset{};
    // The text each offset box showed last as the chip's offset.
    std::array<QString, Channels> m_offsetShown{};
    QComboBox* m_resolution = nullptr;
    QCheckBox* m_averaging = nullptr;
    QPushButton* m_refresh = nullptr;
};

} // namespace settings
