#pragma once

#include "board/heaterupdate.h"
#include "shell/chipwindow.h"

#include <array>

class QCheckBox;

namespace board {

// The heater window: one box per heater. Its load shows the heaters as the board microcontroller
// reports them; a click on either box switches both heaters to the boxes' states, leaving the
// main window's polling alone; a click whose update did not switch the heaters shows the boxes as
// before. Opened only by the main window's hidden "Heaters" item.
class HeaterFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "HeaterFRM";
    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;

    HeaterFRM();

protected:
    void loadFromChip() override;

private:
    void Form_Load();
    void EnableHeaterCHK_Click(int Index);
    void buildFrequencyControls();
    // The requested heater states: box 0 heater Q1, box 1 heater Q2.
    std::pair<bool, bool> boxStates() const;
    void showStates(std::pair<bool, bool> states);

    std::array<QCheckBox*, 2> m_boxes{};
    HeaterUpdate m_heaters{false};
    // The heater states the boxes last showed as read or switched.
    std::pair<bool, bool> m_shown{false, false};
};

} // namespace board
