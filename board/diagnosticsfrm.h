#pragma once

#include "shell/chipwindow.h"
#include "shell/windowdesign.h"

class QLabel;

namespace board {

// The board diagnostics window: the board's supplies as the microcontroller reports them (on
// the board's adapter only), the chip model found, the device address and the medium in use.
// Filled once at its load; it writes nothing and leaves the main window's polling alone.
class DiagnosticsFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "DiagnosticsFRM";
    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    static constexpr int WidthTwips = 4635;
    static constexpr int HeightTwips = 2550;
    static constexpr shell::WindowDesign design() {
        return {WidthTwips, HeightTwips, true, LeftTwips, TopTwips};
    }

    DiagnosticsFRM();

protected:
    void loadFromChip() override;

private:
    void Form_Load();
    void RefreshSupplyStatus();

    QLabel* m_supply12 = nullptr;
    QLabel* m_supply5 = nullptr;
    QLabel* m_deviceType = nullptr;
    QLabel* m_deviceAddress = nullptr;
    QLabel* m_commsType = nullptr;
};

} // namespace board
