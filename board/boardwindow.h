#pragma once

#include "board/boardlayout.h"
#include "board/heaterupdate.h"
#include "board/pinsettings.h"
#include "shell/chipwindow.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace board {

class BoardFrame;
class SwitchBank;

// What both board configuration windows share: the two drawings, the pin-function lists over
// them, the Refresh button, and the handlers that act alike in both. Every operation that uses
// the bus pauses the main window's polling and runs in the window's bus scope; a user's change
// that comes while another operation waits on the bus runs after it. A control whose change did
// not reach the chip (its read or write failed) shows again what it showed before, and a switch
// chip whose byte was never read is never written. The load runs when the window is first shown.
class BoardWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Caption[] = "Eval board configuration";

    BoardFrame* frame31() const { return m_frame31; }
    BoardFrame* frame32() const { return m_frame32; }

    void RefreshCMD_Click();

protected:
    BoardWindow(const char* name, BoardWindowKind kind);

    void loadFromChip() override;

    // The drawing of the model's pin-out, labelled with the model.
    void chooseDrawing();
    // Refresh's steps, inside a paused bus operation.
    virtual void refreshSteps() = 0;
    // The frame whose switch toggles stand for the switch chips: the drawing of the model's pin-out.
    BoardFrame* switchFrame() const;
    // The pin 9 display rule, for the entry the list shows.
    virtual void applyPin9Display() = 0;
    RegisterField thermDirectionField(int channel) const;
    // After a pin-function list wrote its register: the first window's automatic configuration.
    virtual void pinFunctionWritten() {}

    // The handlers both windows share.
    void PWM1_XTOCfgCOMBO_Click();
    void GPIODirCOMBO_Click();
    void GPIOPolCOMBO_Click();
    void THERMDirection_Click(int Index);
    // Refresh's step for the lists of those handlers: the PWM 1/XTO list, the GPIO lists and the
    // THERM directions, each set from its own read.
    void refreshSharedLists();

    void Form_Load();
    bool boardReachable() const;
    // One register read; none when it failed.
    std::optional<uint8_t> readRegister(uint8_t reg);
    // Reads the field's register and writes the list's entry into it. Accepted, the entry is the
    // list's shown one; otherwise (a failed read or write) the list shows its earlier entry again
    // and this gives false.
    bool applyList(QComboBox* list, const RegisterField& field);
    // Runs a box's write; when a read in it failed, the box shows its earlier state again
    // and this gives false.
    bool applyBox(QCheckBox* box, const std::function<void()>& write);
    // Sets a list's entry from the chip and runs its click handler, as a user's choice does.
    void setList(QComboBox* list, int index, const std::function<void()>& click);
    // Sets a check box from the chip; a change runs its click handler.
    void setBox(QCheckBox* box, bool ticked, const std::function<void()>& click);
    // Connects a list or a box to its click handler for the user's choices.
    void onListPick(QComboBox* list, std::function<void()> click);
    void onBoxClick(QCheckBox* box, std::function<void()> click);

    // The microcontroller read and the heater toggles of both frames.
    void readHeaters();
    // Both switch chips into the switch frame's toggles.
    void readSwitches();
    // Sends a byte to a bank's chip, when the chip was read; a switch that does not take it
    // leaves its toggles at what it holds.
    void sendSwitches(SwitchBank& bank, uint8_t byte);
    void showDrawing(BoardFrame* shown, const QString& modelText);
    // The GPIO polarity list and the lower connector follow the GPIO direction.
    void showGpioPolarity();
    void setLine9(const std::array<bool, 6>& shown);

    BoardWindowKind m_kind;
    BoardFrame* m_frame31 = nullptr;
    BoardFrame* m_frame32 = nullptr;
    QComboBox* m_pwm1 = nullptr;
    QComboBox* m_tach = nullptr;
    QComboBox* m_therm5v = nullptr;
    QComboBox* m_gpioDir = nullptr;
    QComboBox* m_gpioPol = nullptr;
    QComboBox* m_pwm2 = nullptr;
    QFrame* m_thermDirFrame = nullptr;
    std::array<QComboBox*, 3> m_thermDir{};
    QPushButton* m_refresh = nullptr;

private:
    void buildLists(const WindowLayout& layout);
    void switchChanged(SwitchBank& bank);
    void connectSwitches(BoardFrame* frame);
    // Each drawing's two heater toggles switch the heaters with their own states.
    void connectHeaters(BoardFrame* frame);
    void heaterChanged(BoardFrame* frame);

    HeaterUpdate m_heaters{true};
};

} // namespace board
