#pragma once

#include "board/boardwindow.h"
#include "shell/windowdesign.h"

class QCheckBox;
class QFrame;

namespace board {

// The board configuration window of the XFC5245 and XFC5246: the pin-function lists, the THERM
// output and THERM timer boxes, and the pin 9 list setting the TACH 4 and THERM switches itself.
class SwitchAccess4546FRM : public BoardWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "SwitchAccess4546FRM";
    SwitchAccess4546FRM();
    static shell::WindowDesign design();

protected:
    void refreshSteps() override;
    void applyPin9Display() override;

private:
    void ConfigPWM2COMBO_Click();
    void TACHConfigCOMBO_Click();
    void CHKTHERMOP_Click(int Index);
    void CHKTHERMTimer_Click();
    void buildThermOptions();

    QFrame* m_thermOptions = nullptr;
    std::array<QCheckBox*, 3> m_thermOutput{};
    QCheckBox* m_thermTimer = nullptr;
};

} // namespace board
