#pragma once

#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "shell/hostports.h"

#include <QHash>
#include <QPointer>
#include <optional>

namespace shell {
class ChipWindow;
}

namespace regaccess {

// Where a transfer goes: its shape, the device and (for shapes with one) the register pointer.
struct RegisterLocation {
    int type = 0;
    int device = 0;
    int pointer = 0;
    bool operator==(const RegisterLocation&) const = default;
};
size_t qHash(const RegisterLocation& r, size_t seed = 0);

// The register display control as the main window's polling timer serves it, through the
// control's dispatch interface. It also keeps the window's own bookkeeping of the bus:
// - nothing is pending until the window has loaded a register into the control;
// - while the window's event handler waits on the bus, no tick serves a request;
// - the last value read from each register, for a read-back that fails.
class ControlPort : public RegisterRequestSource {
public:
    ControlPort(cm::Control* control, const shell::ChipWindow* window)
        : m_control(control), m_window(window) {}

    cm::Control* control() const { return m_control; }

    // The window loaded a register into the control.
    void registerLoaded() { m_loaded = true; }
    bool loaded() const { return m_loaded; }

    // The window's handler is on the bus.
    bool busy() const;

    // The request the control describes now.
    RegisterLocation currentLocation() const;
    static RegisterLocation location(int type, int device, int pointer);

    void rememberRead(const RegisterLocation& where, int value) { m_lastRead.insert(where, value); }
    std::optional<int> lastRead(const RegisterLocation& where) const;

    // RegisterRequestSource
    bool Flag() const override;
    void SetFlag(bool pending) override;
    bool ExecuteRead() const override;
    int CommunicationsType() const override;
    float DeviceAddress() const override;
    float AddressPointer() const override;
    float RWValue() const override;
    void SetRWValue(float value) override;
    void StopAutomaticReading() override;

private:
    QPointer<cm::Control> m_control;
    const shell::ChipWindow* m_window;
    bool m_loaded = false;
    QHash<RegisterLocation, int> m_lastRead;
    // The members the polling timer reaches on every tick, found once.
    struct Members {
        cm::BoundProperty flag{QStringLiteral("Flag")};
        cm::BoundProperty executeRead{QStringLiteral("ExecuteRead")};
        cm::BoundProperty communicationsType{QStringLiteral("CommunicationsType")};
        cm::BoundProperty deviceAddress{QStringLiteral("DeviceAddress")};
        cm::BoundProperty addressPointer{QStringLiteral("AddressPointer")};
        cm::BoundProperty rwValue{QStringLiteral("RWValue")};
        cm::BoundProperty autoRead{QStringLiteral("AutoRead")};
    } m_members;
};

} // namespace regaccess
