#pragma once

#include "settings/settingswindow.h"
#include "shell/windowdesign.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace cm {
class Control;
} // namespace cm

namespace instruments {
class GSlider;
class Strip;
} // namespace instruments

namespace settings {

// "THERM Timer Input Programming": the THERM limit (register 0x7A) on a slider shown in seconds,
// THERM as output or timer input (0x78 bit 1), and, once started, the THERM status (0x79) and the
// limit plotted in seconds at the interval in the box.
class THERMFRM : public SettingsWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "THERMFRM";
    // The room the window takes, known without making it; its controls fit within it.
    static constexpr shell::WindowDesign design() { return {9240, 8790}; }
    THERMFRM();

    QTimer* timer() const { return m_timer; }

protected:
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildControls();
    void wireHandlers();
    void showLimit();
    void StartCMD_Click();
    void assertionCountUpdate(const QString& text);
    void tick();

    QComboBox* m_type = nullptr;
    instruments::Strip* m_strip = nullptr;
    instruments::GSlider* m_limit = nullptr;
    QLabel* m_limitSeconds = nullptr;
    cm::Control* m_count = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_refresh = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace settings
