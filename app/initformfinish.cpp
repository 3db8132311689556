// The wizard's ends: Finish, Skip, Cancel and closing.
#include "app/chipidentify.h"
#include "app/deviceobjects.h"
#include "app/devicesearch.h"
#include "app/frmmain.h"
#include "app/initform.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "model/chipfacts.h"
#include "model/globals.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {
constexpr int DiagsButton = 6;
constexpr int SwitchButton = 7;
constexpr int SMBusPollingMs = 50;
constexpr int USBPollingMs = 30;
} // namespace

void InitForm::setButtonsEnabled(bool enabled) {
    for (QPushButton* b : {m_cancel, m_back, m_next, m_finish, m_skip})
        b->setEnabled(enabled);
}

void InitForm::FinishCMD_Click() {
    const int row = m_results->currentRow();
    if (m_finished || row < 0 || row >= m_resultAddresses.size())
        return;
    std::optional<BusScope> scope(std::in_place, *this);
    if (!*scope)
        return;
    // Finish waits on the bus; a second click must not identify the chip again.
    setButtonsEnabled(false);
    ChipState& chip = Chip();
    if (const auto medium = devicesearch::lineMedium(m_results->item(row)->text()))
        chip.CommsType = *medium == devicesearch::Medium::SMBus ? ChipState::CommsSMBus : ChipState::CommsUSB;
    m_finished = true;
    chip.setDeviceAddress(m_resultAddresses[row]);
    try {
        ShowMainForm();
    } catch (const XfcError&) {
        // Finish carries on with the identification.
    }

    const chipidentify::Identification id = chipidentify::IdentifyModel();
    chipidentify::setModelFlag(id.model);
    if (m_main)
        m_main->setWindowTitle(chipidentify::modelCaption(id.model));
    // A chip that did not answer is named all the same, but never without saying so.
    if (id.lastError)
        winui::msgBox(winui::errorText(*id.lastError), winui::MsgButtons::OK, winui::MsgIcon::None,
                      QStringLiteral("InitFrm, Finish"), this);

    if (foundChipFacts().secondFamily) {
        IntTempEx().SetTempNumber(2);
        ExtTemp1Ex().SetTempNumber(1);
        ExtTemp2Ex().SetTempNumber(3);
    }
    InitialiseDeviceObjects();

    scope.reset();
    if (chip.CommsType == ChipState::CommsSMBus) {
        hide();
        unload();
        if (m_main) {
            m_main->toolbarButton(DiagsButton)->setEnabled(false);
            m_main->toolbarButton(SwitchButton)->setEnabled(false);
            m_main->commsManager()->setInterval(SMBusPollingMs);
            m_main->commsManager()->start();
        }
    } else {
        if (m_main) {
            m_main->commsManager()->setInterval(USBPollingMs);
            m_main->toolbarButton(DiagsButton)->setEnabled(true);
            m_main->toolbarButton(SwitchButton)->setEnabled(true);
            m_main->commsManager()->start();
        }
        unload();
    }
}

void InitForm::ShowMainForm() {
    if (m_mainformLoaded && m_main)
        m_main->show();
    ShortWrite(0x4A, 0x09); // switch U4: the heaters to the remote diode pins
    const uint8_t address = Chip().DeviceAddress;
    ReadByte(address, 0x41);
    ReadByte(address, 0x42);
    if (m_main)
        m_main->addressList()->setCurrentText(QString::number(address, 16).toUpper());
}

void InitForm::SkipCMD_Click() {
    if (m_main)
        m_main->show();
    m_finished = true;
    unload();
}

void InitForm::CancelCMD_Click() {
    if (!m_finished)
        UnloadMainForm();
    unload();
}

void InitForm::UnloadMainForm() {
    // Closing the main window ends the program.
    if (m_mainformLoaded && m_main)
        m_main->close();
    m_mainformLoaded = false;
}

void InitForm::unload() {
    close();
}

void InitForm::closeEvent(QCloseEvent* event) {
    // Before Finish or Skip, closing the wizard takes the whole program with it, also while the
    // search or Finish waits on the bus (the window then goes once that is over).
    if (!m_finished)
        UnloadMainForm();
    ChipWindow::closeEvent(event);
}
