/*
 * Reaches a control's properties, methods and signals by name or dispatch identifier through Qt's
 * meta-object. A property or method name is first resolved against the registered class, if there
 * is one, and values pass through toType on their way in. Each access empties the control's
 * failure slot, runs, and then throws whatever the control left there. BoundProperty keeps a
 * property lookup for repeated use, and connectEvent joins a handler to a signal through a relay
 * object.
 */
#include "platform/controlmodel/dispatch.h"

#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/registry.h"

#include <QMetaProperty>

namespace cm {

namespace {
XfcError noSuchMember(const QString& name) {
    return XfcError(err::NoSuchMember,
                    QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

QMetaProperty propertyOf(const QObject* object, const QString& name) {
    const QMetaObject* mo = object->metaObject();
    // The meta-object lookup is case-sensitive, so the name must have its declared spelling by
    // now.
    const int i = mo->indexOfProperty(name.toLatin1().constData());
    if (i < 0)
        throw noSuchMember(name);
    return mo->property(i);
}
} // namespace

Dispatch::Dispatch(Control* control) : m_control(control), m_class(control->classInfo()) {}

Dispatch::Dispatch(Control* control, const QUuid& interfaceId) : Dispatch(control) {
    // A control without class information supports no interface, so asking for one fails.
    if (!m_class || !m_class->interfaceIds.contains(interfaceId)) {
        throw XfcError(
            err::InterfaceNotSupported,
            QStringLiteral("Class does not support Automation or does not support expected interface"));
    }
}

QString Dispatch::memberName(const QString& name) const {
    // Without class information the name passes unchanged and the meta-object decides whether it
    // exists. An identifier has no such fallback and fails.
    if (!m_class)
        return name;
    const DispatchMember* m = m_class->member(name);
    if (!m)
        throw noSuchMember(name);
    return m->name;
}

QString Dispatch::memberName(qint32 dispId) const {
    const DispatchMember* m = m_class ? m_class->member(dispId) : nullptr;
    // The cast to unsigned shows a negative identifier as its eight hex digits: -1 appears as
    // 0xffffffff.
    if (!m)
        throw noSuchMember(
            QStringLiteral("dispatch identifier 0x%1").arg(quint32(dispId), 8, 16, QLatin1Char('0')));
    return m->name;
}

void Dispatch::throwFailure() const {
    if (auto f = m_control->takeFailure())
        throw *f;
}

QMetaProperty Dispatch::property(const QString& name, bool forWrite) const {
    const QString member = memberName(name);
    // The registered class can declare a property read-only even where the control has a setter,
    // so this is tested apart from isWritable() below. memberName has already thrown for an
    // unknown name.
    if (forWrite && m_class && m_class->member(member)->kind == DispatchMember::ReadOnlyProperty)
        throw XfcError(383, QStringLiteral("'%1' property is read-only").arg(member));
    const QMetaProperty p = propertyOf(m_control, member);
    if (forWrite && !p.isWritable())
        throw XfcError(383, QStringLiteral("'%1' property is read-only").arg(member));
    return p;
}

QVariant Dispatch::read(const QMetaProperty& property) const {
    // A failure left by earlier work outside this access is dropped, or it would be thrown as if
    // this read had caused it.
    m_control->takeFailure();
    const QVariant v = property.read(m_control);
    throwFailure();
    return v;
}

void Dispatch::write(const QMetaProperty& property, const QVariant& value) const {
    // Conversion comes first, so a value of the wrong type throws before the setter runs.
    const QVariant converted = toType(value, property.metaType());
    m_control->takeFailure();
    property.write(m_control, converted);
    throwFailure();
}

QVariant Dispatch::get(const QString& name) const {
    return read(property(name, false));
}

QVariant Dispatch::get(qint32 dispId) const {
    return get(memberName(dispId));
}

void Dispatch::set(const QString& name, const QVariant& value) const {
    write(property(name, true), value);
}

void Dispatch::set(qint32 dispId, const QVariant& value) const {
    set(memberName(dispId), value);
}

QVariant Dispatch::call(const QString& name, const QVariantList& args) const {
    const QString member = memberName(name);
    const QMetaObject* mo = m_control->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // A method is chosen by name and argument count alone; argument types play no part, and
        // the first match in index order, inherited methods first, is used. Signals and plain
        // slots are passed over.
        if (m.methodType() != QMetaMethod::Method || m.name() != member.toLatin1() ||
            m.parameterCount() != args.size())
            continue;
        // invoke takes at most ten arguments, which is also the size of the array below.
        if (args.size() > 10)
            throw invalidCallError();
        QVariantList converted;
        for (int a = 0; a < args.size(); ++a)
            converted << toType(args[a], m.parameterMetaType(a));
        // These hold bare pointers into converted, so that list must stay alive and unchanged
        // until invoke returns.
        QGenericArgument ga[10];
        for (int a = 0; a < converted.size(); ++a)
            ga[a] = QGenericArgument(converted[a].typeName(), converted[a].constData());
        QVariant result;
        QGenericReturnArgument ret;
        // invoke writes the return value into existing storage, so result is first built as a
        // default value of the return type. A void method leaves it an empty variant.
        if (m.returnMetaType().isValid() && m.returnMetaType().id() != QMetaType::Void) {
            result = QVariant(m.returnMetaType());
            ret = QGenericReturnArgument(m.returnMetaType().name(), result.data());
        }
        m_control->takeFailure();
        // A direct call finishes before invoke returns, so the arguments are still alive and a
        // failure is already recorded when throwFailure looks.
        m.invoke(m_control, Qt::DirectConnection, ret, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6], ga[7],
                 ga[8], ga[9]);
        throwFailure();
        return result;
    }
    throw noSuchMember(member);
}

QVariant Dispatch::call(qint32 dispId, const QVariantList& args) const {
    return call(memberName(dispId), args);
}

// Bound properties ----------------------------------------------------------------------------

const QMetaProperty& BoundProperty::find(const Dispatch& dispatch, bool forWrite) const {
    const QMetaObject* type = dispatch.control()->metaObject();
    const ClassInfo* cls = dispatch.control()->classInfo();
    // The cached property holds for one meta-object and class. A lookup for reading skips the
    // read-only tests, so the first write repeats it; one made for writing serves reads too.
    if (m_type != type || m_class != cls || (forWrite && !m_forWrite)) {
        m_type = nullptr; // a member that is not found is looked for again next time
        m_property = dispatch.property(m_name, forWrite);
        m_type = type;
        m_class = cls;
        m_forWrite = forWrite;
    }
    return m_property;
}

QVariant BoundProperty::get(Control* control) const {
    const Dispatch dispatch(control);
    return dispatch.read(find(dispatch, false));
}

void BoundProperty::set(Control* control, const QVariant& value) const {
    const Dispatch dispatch(control);
    dispatch.write(find(dispatch, true), value);
}

// Event arguments ----------------------------------------------------------------------------

bool EventArgs::isByReference(int index) const {
    // Qt's normalized signatures drop "const T&" to "T", so a trailing "&" means an argument the
    // handler may change. An index out of range gives an empty name and thus false.
    return m_signal.parameterTypes().value(index).endsWith('&');
}

QMetaType EventArgs::typeOf(int index) const {
    QByteArray name = m_signal.parameterTypes().value(index);
    if (name.endsWith('&'))
        name.chop(1);
    return QMetaType::fromName(name);
}

QVariant EventArgs::value(int index) const {
    if (index < 0 || index >= count())
        return QVariant();
    // Slot 0 of the argument array is for the return value, so argument 0 sits at position 1. The
    // variant holds a copy.
    return QVariant(typeOf(index), m_argv[index + 1]);
}

void EventArgs::setValue(int index, const QVariant& value) {
    if (index < 0 || index >= count() || !isByReference(index))
        throw invalidCallError();
    const QMetaType type = typeOf(index);
    const QVariant converted = toType(value, type);
    // The storage belongs to the emitter, so the old value is destroyed and the new one built in
    // the same place. Converting beforehand means a value that cannot be converted leaves the
    // argument intact.
    type.destruct(m_argv[index + 1]);
    type.construct(m_argv[index + 1], converted.constData());
}

namespace {
// Receives one signal of any signature through a dynamic slot and hands it to a handler.
class EventRelay : public QObject {
public:
    EventRelay(const QMetaMethod& signal, EventHandler handler, QObject* parent)
        : QObject(parent), m_signal(signal), m_handler(std::move(handler)) {}
    // The relay declares no meta-object of its own, so the first index after QObject's methods is
    // free to serve as its dynamic slot.
    static int slotIndex() { return QObject::staticMetaObject.methodCount(); }

    int qt_metacall(QMetaObject::Call call, int id, void** argv) override {
        // The base call handles QObject's own methods and subtracts their count, which leaves 0
        // for the dynamic slot.
        id = QObject::qt_metacall(call, id, argv);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0) {
            // The arguments point at the emitter's values and are valid only while the handler
            // runs.
            EventArgs args(m_signal, argv);
            m_handler(args);
        }
        return -1;
    }

private:
    QMetaMethod m_signal;
    EventHandler m_handler;
};
} // namespace

QMetaObject::Connection connectEvent(QObject* control, const QString& event, QObject* context,
                                     EventHandler handler) {
    const QMetaObject* mo = control->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal ||
            QString::fromLatin1(m.name()).compare(event, Qt::CaseInsensitive) != 0)
            continue;
        // The relay is a child of context, so destroying context also ends the connection. Moving
        // the handler inside the loop is fine because the function returns at the first match.
        auto* relay = new EventRelay(m, std::move(handler), context);
        // The direct connection runs the handler within the emit, so changes to by-reference
        // arguments are there when the emitter continues.
        return QMetaObject::connect(control, i, relay, EventRelay::slotIndex(), Qt::DirectConnection);
    }
    throw noSuchMember(event);
}

} // namespace cm
