/*
 * Forwards byte reads and writes to a shared backend and creates controllers through one
 * program-wide factory, which must be set before create is called.
 */
#include "platform/smbus/systemsmbus.h"

#include "platform/winui/xfcerror.h"

namespace {
SystemSMBusController::Factory& factory() {
    // Built on first use, so it exists even if setFactory runs during static initialisation.
    static SystemSMBusController::Factory f;
    return f;
}
} // namespace

SystemSMBusController::SystemSMBusController(std::shared_ptr<smbus::SMBusBackend> backend)
    : m_backend(std::move(backend)) {}

void SystemSMBusController::WriteByteData(uint8_t address, uint8_t pointer, uint8_t value) {
    m_backend->writeByteData(address, pointer, value);
}

void SystemSMBusController::ReadByteData(uint8_t address, uint8_t pointer, uint8_t& value) {
    // If the backend throws, the assignment is not reached and the caller's value stays unchanged.
    value = m_backend->readByteData(address, pointer);
}

void SystemSMBusController::setFactory(Factory f) {
    factory() = std::move(f);
}

std::unique_ptr<SystemSMBusController> SystemSMBusController::create() {
    if (!factory())
        throw XfcError(xfcerr::CannotCreateObject, QStringLiteral("ActiveX component can't create object"));
    return factory()();
}
