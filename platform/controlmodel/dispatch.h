#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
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

    // The property a get or set of a member reaches (read-only ones refused for a set), and the
    // reads and writes through it, as get and set make them.
    QMetaProperty property(const QString& name, bool forWrite) const;
    QVariant read(const QMetaProperty& property) const;
    void write(const QMetaProperty& property, const QVariant& value) const;

private:
    QString memberName(const QString& name) const;
    QString memberName(qint32 dispId) const;
    void throwFailure() const;
    Control* m_control;
    const ClassInfo* m_class;
};

// One property of a control reached again and again (a control polled on a timer): found by
// name once per control class instead of at every get and set, and otherwise as Dispatch.
class BoundProperty {
public:
    explicit BoundProperty(QString name) : m_name(std::move(name)) {}
    QVariant get(Control* control) const;
    void set(Control* control, const QVariant& value) const;

private:
    const QMetaProperty& find(const Dispatch& dispatch, bool forWrite) const;
    QString m_name;
    // The control class the property was found for: its type and its registered members.
    mutable const QMetaObject* m_type = nullptr;
    mutable const ClassInfo* m_class = nullptr;
    mutable bool m_forWrite = false; // found for a write (checked as writable)
    mutable QMetaProperty m_property;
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
