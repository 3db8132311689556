#pragma once

#include "board/boardwindow.h"
#include "shell/windowdesign.h"

namespace board {

// The board configuration window of the XFC5231, XFC5232, XFC5243 and XFC5244 (and of no
// identified model). A change of a pin-function list can set the switches of both switch chips
// from the chosen pin functions when the drawing's check box asks for it.
class SwitchAccessFRM : public BoardWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "SwitchAccessFRM";
    SwitchAccessFRM();
    static shell::WindowDesign design();

protected:
    void refreshSteps() override;
    void applyPin9Display() override;
    void pinFunctionWritten() override;

private:
    void ConfigPWM2COMBO_Click();
    void THERM_5VCOMBO_Click();
    void TACHConfigCOMBO_Click();
    void ShowTHERMDirection(bool visible);
    void AutoConfigureSwitches31();
    void AutoConfigureSwitches32();
    void autoConfigure(BoardFrame* frame, PinOut pinOut);
};

} // namespace board
