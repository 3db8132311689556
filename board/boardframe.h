#pragma once

#include "board/boardlayout.h"
#include "board/switchbank.h"

#include <QFrame>

class QCheckBox;
class QLabel;

namespace instruments {
class Toggle;
}

namespace board {

// One board drawing with the controls that belong to it: the toggles of the two switch chips
// (all eight items each, the ones the drawing does not use hidden), the two heater toggles and
// the automatic configuration check box.
class BoardFrame : public QFrame {
    Q_OBJECT
public:
    BoardFrame(const FrameLayout& layout, QWidget* parent);

    SwitchBank& u3() { return m_u3; }
    SwitchBank& u4() { return m_u4; }
    instruments::Toggle* q1() const { return m_q1; }
    instruments::Toggle* q2() const { return m_q2; }
    QCheckBox* autoConfigure() const { return m_autoCfg; }
    QLabel* modelLabel() const { return m_model; }

    // Both heater toggles off or as given, enabled or not.
    void setHeaters(bool q1, bool q2);
    void setBoardControlsEnabled(bool enabled);

private:
    std::array<instruments::Toggle*, 8> makeBank(const char* name, Bank bank, const FrameLayout& layout);

    SwitchBank m_u3;
    SwitchBank m_u4;
    instruments::Toggle* m_q1 = nullptr;
    instruments::Toggle* m_q2 = nullptr;
    QCheckBox* m_autoCfg = nullptr;
    QLabel* m_model = nullptr;
};

} // namespace board
