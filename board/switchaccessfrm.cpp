/*
 * Runs the first board window: its lists load from chip registers, and picks write back the bits
 * each list owns. A pick that wrote a pin function goes on to pinFunctionWritten, which may derive
 * new switch bytes and send them to U3 and U4. The display rule for pin 9 is applied after the
 * lists hold their entries, because it works from their current indexes.
 */
#include "board/switchaccessfrm.h"

#include "board/autoswitch.h"
#include "board/boardframe.h"
#include "shell/pollingpause.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace board {

shell::WindowDesign SwitchAccessFRM::design() {
    const TwipRect client = windowLayout(BoardWindowKind::First).client;
    return {client.width, client.height};
}

SwitchAccessFRM::SwitchAccessFRM() : BoardWindow(Name, BoardWindowKind::First) {
    onListPick(m_pwm2, [this] { ConfigPWM2COMBO_Click(); });
    onListPick(m_therm5v, [this] { THERM_5VCOMBO_Click(); });
    onListPick(m_tach, [this] { TACHConfigCOMBO_Click(); });
    chooseDrawing();
}

void SwitchAccessFRM::refreshSteps() {
    readHeaters();
    // The rules keep every switch they do not set, so the switches come in first.
    readSwitches();
    // One read of 0x78 serves both lists: bit 0 is the PWM 2 entry and bit 1 the THERM enable
    // entry, so 0x02 gives entries 0 and 1. A failed read leaves both lists alone.
    if (const std::optional<uint8_t> v = readRegister(0x78)) {
        setList(m_pwm2, fields::ConfigPWM2.value(*v), [this] { ConfigPWM2COMBO_Click(); });
        setList(m_therm5v, fields::THERM5V.value(*v), [this] { THERM_5VCOMBO_Click(); });
    }
    if (const std::optional<uint8_t> v = readRegister(0x7D))
        setList(m_tach, fields::TACHConfig.value(*v), [this] { TACHConfigCOMBO_Click(); });
    refreshSharedLists();
    // The handlers passed above can lead to switch bytes being sent, so the toggles are read again
    // before the display is settled.
    readSwitches();
    applyPin9Display();
}

void SwitchAccessFRM::applyPin9Display() {
    const Pin9Display d = pin9Display(BoardWindowKind::First, m_tach->currentIndex(),
                                      m_therm5v->currentIndex(), m_gpioDir->currentIndex());
    m_therm5v->setVisible(d.therm5v);
    m_gpioDir->setVisible(d.gpioDir);
    m_gpioPol->setVisible(d.gpioPol);
    setLine9(d.line9);
    ShowTHERMDirection(d.thermDirection);
}

// The connector lines are looked up by object name, and a name without a widget is skipped;
// renaming a line in the drawing would silently drop it from this rule.
void SwitchAccessFRM::ShowTHERMDirection(bool visible) {
    for (const char* name : {"Line26", "Line20", "Line17", "Line19", "Line27", "Line28", "Line29", "Line30"})
        if (auto* line = findChild<QWidget*>(QLatin1String(name)))
            line->setVisible(visible);
    m_thermDirFrame->setVisible(visible);
}

void SwitchAccessFRM::ConfigPWM2COMBO_Click() {
    PollingPause pause;
    if (applyList(m_pwm2, fields::ConfigPWM2))
        pinFunctionWritten();
}

void SwitchAccessFRM::THERM_5VCOMBO_Click() {
    PollingPause pause;
    applyList(m_therm5v, fields::THERM5V);
    ShowTHERMDirection(m_therm5v->currentIndex() == 1);
}

void SwitchAccessFRM::TACHConfigCOMBO_Click() {
    PollingPause pause;
    const bool wrote = applyList(m_tach, fields::TACHConfig);
    // The display follows the list's entry whether or not the write went out; only the switch
    // rules depend on the write.
    applyPin9Display();
    if (wrote)
        pinFunctionWritten();
}

// Only the check box of the drawing in use counts. Whatever switchFrame gives other than m_frame31
// is handled as the second drawing.
void SwitchAccessFRM::pinFunctionWritten() {
    if (switchFrame() == m_frame31) {
        if (m_frame31->autoConfigure()->isChecked())
            AutoConfigureSwitches31();
    } else if (m_frame32->autoConfigure()->isChecked()) {
        AutoConfigureSwitches32();
    }
}

void SwitchAccessFRM::AutoConfigureSwitches31() {
    autoConfigure(m_frame31, PinOut::First);
}

void SwitchAccessFRM::AutoConfigureSwitches32() {
    autoConfigure(m_frame32, PinOut::Second);
}

void SwitchAccessFRM::autoConfigure(BoardFrame* frame, PinOut pinOut) {
    // Off the board's adapter the switches cannot be reached; their toggles stay off.
    if (!boardReachable())
        return;
    // The current bytes come from the toggles, not from a new bus read, so the switches the rules
    // keep are as good as the last read or setting of the toggles.
    const SwitchBytes now{frame->u3().byte(), frame->u4().byte()};
    const SwitchBytes set = autoSwitchBytes(now, pinOut, m_pwm2->currentIndex(), m_tach->currentIndex());
    // The bytes go out as the rules made them; a chip whose byte was never read keeps its switches.
    const std::pair<SwitchBank*, uint8_t> banks[] = {{&frame->u3(), set.u3}, {&frame->u4(), set.u4}};
    for (const auto& [bank, byte] : banks)
        if (bank->known())
            bank->setByte(byte);
    for (const auto& [bank, byte] : banks)
        sendSwitches(*bank, byte);
}

} // namespace board
