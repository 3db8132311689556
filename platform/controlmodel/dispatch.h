#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace cm {

class Control;
struct ClassInfo;

// Late-bound access to a control's dispatch interface, by member name (case-insensitive) or
// dispatch identifier, as the control's class registered them. Values are converted to the
// member's type with the automation conversions. A failing set or call, a member the class
// does not have and a value that does not convert are thrown as XfcError.
class Dispatch {
public:
    explicit Dispatch(Control* control);
    // Binds through one of the dispatch interfaces the class answers (current or former);
    // XfcError 430 when the class does not answer it.
    Dispatch(Control* control, const QUuid& interfaceId);

    QVariant get(const QString& name) const;
    QVariant get(qint32 dispId) const;
    void set(const QString& name, const QVariant& value) const;
    void set(qint32 dispId, const QVariant& value) const;
    QVariant call(const QString& name, const QVariantList& args = {}) const;
    QVariant call(qint32 dispId, const QVariantList& args = {}) const;

    Control* control() const { return m_control; }

private:
    QString memberName(const QString& name) const;
    QString memberName(qint32 dispId) const;
    void throwFailure() const;
    Control* m_control;
    const ClassInfo* m_class;
};

// The arguments of one event as a handler sees them. By-reference arguments can be written;
// the control reads them back when the handler returns.
class EventArgs {
public:
    EventArgs(const QMetaMethod& signal, void** argv) : m_signal(signal), m_argv(argv) {}
    int count() const { return m_signal.parameterCount(); }
    QVariant value(int index) const;
    bool isByReference(int index) const;
    void setValue(int index, const QVariant& value); // XfcError 5 for a by-value argument

private:
    QMetaType typeOf(int index) const;
    QMetaMethod m_signal;
    void** m_argv;
};

using EventHandler = std::function<void(EventArgs&)>;

// Connects a handler to a control's event, by the event's name (case-insensitive). The
// handler runs synchronously inside the control; it lives as long as `context`. XfcError 438
// when the control has no such event. Handlers must not throw.
QMetaObject::Connection connectEvent(QObject* control, const QString& event, QObject* context,
                                     EventHandler handler);

} // namespace cm
