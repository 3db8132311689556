#include "board/switchaccess4546frm.h"

#include "board/boarddrawing.h"
#include "board/boardframe.h"
#include "bus/transfers.h"
#include "model/chipfacts.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/indexedname.h"
#include "shell/pollingpause.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace board {

namespace {
// The channels of the THERM output boxes: remote 1, local, remote 2.
constexpr int ThermOutputChannels[] = {features::Remote1, features::Local, features::Remote2};
Temp46& thermOutputChannel(int box) {
    return features::temperatureOptions(ThermOutputChannels[box]);
}
} // namespace

shell::WindowDesign SwitchAccess4546FRM::design() {
    const TwipRect client = windowLayout(BoardWindowKind::Second).client;
    return {client.width, client.height};
}

SwitchAccess4546FRM::SwitchAccess4546FRM() : BoardWindow(Name, BoardWindowKind::Second) {
    // This window has no automatic switch configuration, and no THERM enable or direction lists.
    m_frame31->autoConfigure()->hide();
    m_frame32->autoConfigure()->hide();
    m_therm5v->hide();
    m_thermDirFrame->hide();
    auto* thermEnable = new QCheckBox(QStringLiteral("THERM Enable"), m_frame32);
    thermEnable->setObjectName(QStringLiteral("CHKTHERMEnable"));
    thermEnable->setGeometry(pixelRect({5640, 2040, 1800, 255}));
    thermEnable->hide();
    buildThermOptions();

    onListPick(m_pwm2, [this] { ConfigPWM2COMBO_Click(); });
    onListPick(m_tach, [this] { TACHConfigCOMBO_Click(); });
    chooseDrawing();
}

void SwitchAccess4546FRM::buildThermOptions() {
    const TwipRect place = windowLayout(BoardWindowKind::Second).thermOptionPanel;
    m_thermOptions = new QFrame(this);
    m_thermOptions->setObjectName(QStringLiteral("THERMOPtionPanel"));
    m_thermOptions->setFrameShape(QFrame::Panel);
    m_thermOptions->setFrameShadow(QFrame::Raised);
    m_thermOptions->setLineWidth(2);
    m_thermOptions->setGeometry(pixelRect(place));
    constexpr const char* Captions[3] = {"THERM Output Enable R1", "THERM Output Enable L",
                                         "THERM Output Enable R2"};
    const int width = place.width - 120;
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(QLatin1String(Captions[i]), m_thermOptions);
        box->setObjectName(winui::indexedName("CHKTHERMOP", i));
        box->setGeometry(pixelRect({60, 45 + i * 255, width, 255}));
        m_thermOutput[static_cast<size_t>(i)] = box;
        onBoxClick(box, [this, i] { CHKTHERMOP_Click(i); });
    }
    m_thermTimer = new QCheckBox(QStringLiteral("THERM Timer Enable"), m_thermOptions);
    m_thermTimer->setObjectName(QStringLiteral("CHKTHERMTimer"));
    m_thermTimer->setGeometry(pixelRect({60, 45 + 3 * 255, width, 255}));
    onBoxClick(m_thermTimer, [this] { CHKTHERMTimer_Click(); });
}

void SwitchAccess4546FRM::refreshSteps() {
    Delay(0.001);
    readHeaters();
    // The pin 9 list sends U3's byte, which keeps every switch it does not set.
    readSwitches();
    if (const std::optional<uint8_t> v = readRegister(0x78))
        setList(m_pwm2, fields::ConfigPWM2.value(*v), [this] { ConfigPWM2COMBO_Click(); });
    if (const std::optional<uint8_t> v = readRegister(0x7D))
        setList(m_tach, fields::TACHConfig.value(*v), [this] { TACHConfigCOMBO_Click(); });
    refreshSharedLists();
    // One read of 0x7C for each box, as each channel reads its own bit.
    for (int i = 0; i < 3; ++i) {
        const RegisterField field = thermOutputField(i);
        if (thermOutputChannel(i).TempNumber() == 0)
            continue; // a channel without its number has nothing on the chip
        if (const std::optional<uint8_t> v = readRegister(field.reg))
            setBox(m_thermOutput[static_cast<size_t>(i)], field.value(*v) == 1,
                   [this, i] { CHKTHERMOP_Click(i); });
    }
    if (const std::optional<uint8_t> v = readRegister(0x78))
        setBox(m_thermTimer, fields::THERMTimer.value(*v) == 1, [this] { CHKTHERMTimer_Click(); });
    readSwitches();
    applyPin9Display();
}

void SwitchAccess4546FRM::applyPin9Display() {
    const Pin9Display d =
        pin9Display(BoardWindowKind::Second, m_tach->currentIndex(), -1, m_gpioDir->currentIndex());
    m_gpioDir->setVisible(d.gpioDir);
    m_gpioPol->setVisible(d.gpioPol);
    setLine9(d.line9);
}

void SwitchAccess4546FRM::ConfigPWM2COMBO_Click() {
    // Refresh loads this list from the chip: there is nothing to write back.
    if (Refreshing())
        return;
    PollingPause pause;
    applyList(m_pwm2, fields::ConfigPWM2);
}

void SwitchAccess4546FRM::TACHConfigCOMBO_Click() {
    PollingPause pause;
    const bool wrote = applyList(m_tach, fields::TACHConfig);
    applyPin9Display();
    // The TACH 4 and THERM circuits follow pin 9, and U3 takes both at once.
    const TachSwitches s = tachSwitches(m_tach->currentIndex());
    BoardFrame* frame = foundChipFacts().secondFamily ? switchFrame() : nullptr;
    if (!wrote || !s.set || !frame || !boardReachable() || !frame->u3().known())
        return;
    frame->u3().item(8)->setValue(s.item8);
    frame->u3().item(7)->setValue(s.item7);
    sendSwitches(frame->u3(), frame->u3().byte());
}

void SwitchAccess4546FRM::CHKTHERMOP_Click(int Index) {
    PollingPause pause;
    QCheckBox* box = m_thermOutput[static_cast<size_t>(Index)];
    // The channel's setter clears the bit for True: the bit is set while the box is ticked.
    applyBox(box, [&] { thermOutputChannel(Index).SetTHERMTempLimitEnabled(!box->isChecked()); });
}

void SwitchAccess4546FRM::CHKTHERMTimer_Click() {
    PollingPause pause;
    applyBox(m_thermTimer, [this] { ExtTemp1Ex().SetTHERMTimerEnabled(m_thermTimer->isChecked()); });
}

} // namespace board
