/*
 * Answers the polling side's questions by reading properties of the register display control, and
 * writes results back the same way. Flag is the gate: it hides a pending request until a register
 * has been loaded and while the window is busy. Values read are remembered per location, so the
 * key built from the control must match the one used for lookup. The control is held by a
 * QPointer, so once it is destroyed the getters give false or zero and the setters do nothing.
 */
#include "regaccess/controlport.h"

#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "shell/chipwindow.h"

#include <QHashFunctions>
#include <cmath>

namespace regaccess {

// Hashes the same three fields that operator== compares; a field added to one must be added to the
// other.
size_t qHash(const RegisterLocation& r, size_t seed) {
    return qHashMulti(seed, r.type, r.device, r.pointer);
}

// Zeroing the pointer gives such a device one key: pointers 5 and 0 on the same D8_DA8 device find
// the same remembered value.
RegisterLocation ControlPort::location(int type, int device, int pointer) {
    // A device without register pointer is the same device whatever the pointer says.
    return RegisterLocation{type, device, type == RegisterRequestSource::D8_DA8 ? 0 : pointer};
}

RegisterLocation ControlPort::currentLocation() const {
    // Casting NaN, infinity or an out-of-range float to int is undefined; the non-finite ones
    // become -1 instead.
    const auto whole = [](float v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : -1; };
    return location(CommunicationsType(), whole(DeviceAddress()), whole(AddressPointer()));
}

std::optional<int> ControlPort::lastRead(const RegisterLocation& where) const {
    const auto it = m_lastRead.constFind(where);
    if (it == m_lastRead.constEnd())
        return std::nullopt;
    return *it;
}

bool ControlPort::busy() const {
    return m_window && m_window->busy();
}

bool ControlPort::Flag() const {
    // Nothing is pending before the first load, nor while the window's handler is on the bus.
    if (!m_control || !m_loaded || busy())
        return false;
    return m_members.flag.get(m_control).toBool();
}

void ControlPort::SetFlag(bool pending) {
    if (m_control)
        m_members.flag.set(m_control, pending);
}

bool ControlPort::ExecuteRead() const {
    return m_control && m_members.executeRead.get(m_control).toBool();
}

int ControlPort::CommunicationsType() const {
    return m_control ? cm::toInteger(m_members.communicationsType.get(m_control)) : 0;
}

float ControlPort::DeviceAddress() const {
    return m_control ? m_members.deviceAddress.get(m_control).toFloat() : 0.0f;
}

float ControlPort::AddressPointer() const {
    return m_control ? m_members.addressPointer.get(m_control).toFloat() : 0.0f;
}

float ControlPort::RWValue() const {
    return m_control ? m_members.rwValue.get(m_control).toFloat() : 0.0f;
}

void ControlPort::SetRWValue(float value) {
    if (!m_control)
        return;
    // The polling timer hands over what it read for the request the control describes.
    rememberRead(currentLocation(), static_cast<int>(std::nearbyint(value)));
    // Set after remembering, so the location is taken from the control before this write reaches
    // it.
    m_members.rwValue.set(m_control, value);
}

void ControlPort::StopAutomaticReading() {
    if (m_control)
        m_members.autoRead.set(m_control, false);
}

} // namespace regaccess
