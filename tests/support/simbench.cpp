#include "tests/support/simbench.h"

#include "bus/chipstate.h"
#include "bus/commsfrm.h"
#include "bus/transfers.h"
#include "platform/smbus/simsmbus.h"
#include "platform/usbadapter/simusbadapter.h"

SimBench::SimBench(evalboard::ChipModel model, uint8_t address, const std::array<uint8_t, 256>& registers)
    : m_board(std::make_shared<evalboard::EvalBoard>(model, address, registers)) {
    CommsFRM::unload();
    resetChipState();
    resetSystemSMBus();
    auto board = m_board;
    auto bus = std::make_shared<smbus::SimSMBus>(board);
    SystemSMBusController::setFactory([bus] { return std::make_unique<SystemSMBusController>(bus); });
    USBFunctions::setBackend(std::make_shared<usbadapter::SimUsbAdapter>(board, false));
    Chip().setDeviceAddress(address);
}

SimBench::~SimBench() {
    CommsFRM::unload();
    CommsFRM::setHost({});
    resetChipState();
    resetSystemSMBus();
    SystemSMBusController::setFactory({});
    USBFunctions::setBackend(nullptr);
}

void SimBench::useUsb() {
    Chip().CommsType = ChipState::CommsUSB;
}
void SimBench::useSMBus() {
    Chip().CommsType = ChipState::CommsSMBus;
}

QStringList SimBench::spyLines() {
    if (CommsFRM* w = CommsFRM::loaded())
        return w->lines();
    return {};
}
