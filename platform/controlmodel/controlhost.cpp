/*
 * Creates controls through the registry, sets them up in a fixed order and tracks which have
 * changed since their last save. Both createControl overloads end in adopt. The list holds guarded
 * pointers that turn null when a control is destroyed, and lookups by index or name go through
 * controls(), which skips those.
 */
#include "platform/controlmodel/controlhost.h"

#include "platform/controlmodel/control.h"
#include "platform/controlmodel/registry.h"

namespace cm {

ControlHost::ControlHost(QWidget* container, Registry* registry)
    : QObject(container), m_container(container), m_registry(registry ? registry : &Registry::instance()) {}

Control* ControlHost::createControl(const QString& progId, const QString& name, const PropertyBag* saved) {
    return adopt(m_registry->create(progId, m_container), name, saved);
}

Control* ControlHost::createControl(const QUuid& classId, const QString& name, const PropertyBag* saved) {
    return adopt(m_registry->create(classId, m_container), name, saved);
}

Control* ControlHost::adopt(Control* control, const QString& name, const PropertyBag* saved) {
    control->setObjectName(name);
    // The host is set before initialize() so that the control can already use it and its ambient
    // font there.
    control->m_host = this;
    m_controls.append(control);
    // By name: the control's class comes from a library with its own copy of cm::Control.
    connect(control, SIGNAL(propertyChanged(QString)), this, SLOT(onPropertyChanged(QString)));
    // The set keeps plain addresses; left in place, an entry could mark a later control at the
    // same address as changed.
    connect(control, &QObject::destroyed, this, [this, control] { m_changed.remove(control); });
    control->initialize();
    if (saved)
        control->readProperties(*saved);
    else
        control->initProperties();
    control->show();
    return control;
}

QList<Control*> ControlHost::controls() const {
    QList<Control*> list;
    for (const auto& c : m_controls) {
        if (c)
            list << c.data();
    }
    return list;
}

Control* ControlHost::control(int index) const {
    const QList<Control*> list = controls();
    // Indexes count living controls: after the second of three is destroyed, index 1 gives the
    // former third.
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

Control* ControlHost::control(const QString& name) const {
    for (Control* c : controls()) {
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

QString ControlHost::typeName(int index) const {
    const Control* c = control(index);
    return c ? c->typeName() : QString();
}

QString ControlHost::name(int index) const {
    const Control* c = control(index);
    return c ? c->objectName() : QString();
}

PropertyBag ControlHost::saveProperties(Control* control) {
    PropertyBag bag;
    control->writeProperties(bag);
    // The mark goes after the write, so a notification raised while writing does not leave it set.
    m_changed.remove(control);
    return bag;
}

QFont ControlHost::ambientFont() const {
    return m_ambientFont ? *m_ambientFont : m_container->font();
}

void ControlHost::onPropertyChanged(const QString& property) {
    // adopt connects this slot to controls, which is what makes the static cast valid. sender() is
    // null outside a signal delivery, so the slot must not be called directly.
    auto* c = static_cast<Control*>(sender());
    m_changed.insert(c);
    emit controlPropertyChanged(c, property);
}

} // namespace cm
