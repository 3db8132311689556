/*
 * Gives a test one simulated board and leads both routes to the chip, the SMBus controller factory
 * and the USB backend, to that same board. Construction resets the program's global state first
 * and installs the spy sink, factory, backend and device address afterwards. Destruction resets
 * that state again and takes the factory and backend out, so the next bench does not inherit this
 * board.
 */
#include "tests/support/simbench.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "model/globals.h"
#include "platform/smbus/simsmbus.h"
#include "platform/usbadapter/simusbadapter.h"
#include "shell/hostports.h"
#include "shell/startupstate.h"
#include "spy/commsfrm.h"

void setChipModel(const QString& model) {
    QString name = model;
    // The two steps chain: "31" becomes "5231" and then "XFC5231", while "5231" enters at the
    // second. Text of another length goes to the lookup unchanged.
    if (name.size() == 2)
        name.prepend(QLatin1String("52"));
    if (name.size() == 4)
        name.prepend(QLatin1String("XFC"));
    Chip().setModel(modelFromName(name));
}

void resetProgramState() {
    CommsFRM::unload();
    resetChipState();
    resetStartupState();
    resetModelState();
    Ports() = HostPorts{};
}

SimBench::SimBench(evalboard::ChipModel model, uint8_t address, const std::array<uint8_t, 256>& registers)
    : m_board(std::make_shared<evalboard::EvalBoard>(model, address, registers)) {
    // Tests read the board's trace; the program keeps none.
    m_board->setTraceInMemory(true);
    resetProgramState();
    CommsFRM::installSink();
    resetSystemSMBus();
    auto board = m_board;
    auto bus = std::make_shared<smbus::SimSMBus>(board);
    SystemSMBusController::setFactory([bus] { return std::make_unique<SystemSMBusController>(bus); });
    USBFunctions::setBackend(std::make_shared<usbadapter::SimUsbAdapter>(board, false));
    Chip().setDeviceAddress(address);
}

SimBench::~SimBench() {
    CommsFRM::setHost({});
    resetProgramState();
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
