#pragma once

#include "platform/controlmodel/propertybag.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

namespace cm {

class Control;
class Registry;

// The container side of the control model: a window, or a control that holds other controls,
// creates its controls here. The controls become children of the container widget and live
// as long as it does.
class ControlHost : public QObject {
    Q_OBJECT
public:
    explicit ControlHost(QWidget* container, Registry* registry = nullptr);

    // Creates a control by program identifier (loading its library when needed), names it,
    // and runs initialize() then readProperties(*saved), or initProperties() when saved is
    // null. The host sizes it afterwards (Control::setPlacement). Failures are XfcErrors.
    Control* createControl(const QString& progId, const QString& name, const PropertyBag* saved = nullptr);
    Control* createControl(const QUuid& classId, const QString& name, const PropertyBag* saved = nullptr);

    // The host's controls in the order created, with their type names and names.
    QList<Control*> controls() const;
    int count() const { return int(controls().size()); }
    Control* control(int index) const;
    Control* control(const QString& name) const; // case-insensitive; null if none
    QString typeName(int index) const;
    QString name(int index) const;

    // Asks the control to write its saved properties; clears its changed mark.
    PropertyBag saveProperties(Control* control);
    // Whether a property-changed notification came from the control since its last save.
    bool isChanged(const Control* control) const { return m_changed.contains(control); }

    QFont ambientFont() const;
    void setAmbientFont(const QFont& font) { m_ambientFont = font; }

    QWidget* container() const { return m_container; }
    Registry& registry() const { return *m_registry; }

signals:
    void controlPropertyChanged(QObject* control, const QString& property);

private slots:
    void onPropertyChanged(const QString& property);

private:
    Control* adopt(Control* control, const QString& name, const PropertyBag* saved);

    QWidget* m_container;
    Registry* m_registry;
    QList<QPointer<Control>> m_controls;
    QSet<const Control*> m_changed;
    std::optional<QFont> m_ambientFont;
};

} // namespace cm
