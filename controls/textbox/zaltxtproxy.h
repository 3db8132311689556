/*
 * Forwards typed reads and writes to a number entry box by numeric member id, converting the
 * variant that comes back into the type the host asked for. The proxy holds nothing but its
 * dispatch object and caches no property, so a getter asks the control again whenever it is
 * called. The setters are const because they change the control and not the proxy.
 */
#pragma once

#include "controls/textbox/zaltxtids.h"
#include "platform/controlmodel/dispatch.h"

#include <QString>

// A typed view of a number entry box for hosts, late-bound through the control model: include
// this header, never link the library. Failing sets throw XfcError, as Dispatch does.
namespace zaltxt {

class ZALTXTProxy {
public:
    explicit ZALTXTProxy(cm::Control* control, const QUuid& interfaceId = ids::DispatchId)
        : m_dispatch(control, interfaceId) {}

    double Value() const { return m_dispatch.get(0x68030004).toDouble(); }
    void setValue(double v) const { m_dispatch.set(0x68030004, v); }
    QString Text() const { return m_dispatch.get(0x68030005).toString(); }
    void setText(const QString& text) const { m_dispatch.set(0x68030005, text); }
    int NumberBase() const { return m_dispatch.get(0x68030006).toInt(); }
    void setNumberBase(int base) const { m_dispatch.set(0x68030006, base); }
    int MaxNibbles() const { return m_dispatch.get(0x68030001).toInt(); }
    void setMaxNibbles(int nibbles) const { m_dispatch.set(0x68030001, nibbles); }
    bool DisplayUpdateIndicator() const { return m_dispatch.get(0x68030002).toBool(); }
    void setDisplayUpdateIndicator(bool show) const { m_dispatch.set(0x68030002, show); }
    // Can only be written through this proxy; it has no matching getter.
    void setClearIndicator(bool clear) const { m_dispatch.set(0x68030000, clear); }
    bool Enabled() const { return m_dispatch.get(0x6803000D).toBool(); }
    void setEnabled(bool enabled) const { m_dispatch.set(0x6803000D, enabled); }
    // Reached with call and not get, so the control runs a method to answer it.
    bool Error() const { return m_dispatch.call(0x6003002B).toBool(); }

    cm::Control* control() const { return m_dispatch.control(); }
    const cm::Dispatch& dispatch() const { return m_dispatch; }

private:
    cm::Dispatch m_dispatch;
};

} // namespace zaltxt
