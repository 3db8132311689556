#pragma once

#include "platform/controlmodel/propertybag.h"
#include "platform/winui/xfcerror.h"

#include <QFont>
#include <QRect>
#include <QWidget>
#include <optional>

namespace cm {

class ControlHost;
struct ClassInfo;

// Base of every control that a host creates by program identifier. Its properties are
// Q_PROPERTYs, its methods Q_INVOKABLEs and its events signals, delivered synchronously; the
// host reaches them through cm::Dispatch and cm::connectEvent, never through the control's
// own header (the control lives in a library loaded at run time).
//
// A control library links its own copy of this class, so hosts never qobject_cast to it and
// connect to its signals by name.
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget* parent = nullptr);

    // Requests of the control model, in the order of a control's life: initialize() once,
    // then initProperties() for a new instance or readProperties() with its saved properties,
    // layoutControl() whenever the host sizes it, writeProperties() whenever the host saves.
    virtual void initialize() {}
    virtual void initProperties() {}
    virtual void readProperties(const PropertyBag& bag) { Q_UNUSED(bag); }
    virtual void writeProperties(PropertyBag& bag) const { Q_UNUSED(bag); }
    virtual void layoutControl() {}

    ControlHost* host() const { return m_host; }
    const ClassInfo* classInfo() const { return m_class; }
    QString typeName() const; // the class name as registered, e.g. "ZALTXT"

    // Ambient properties of the host.
    QFont ambientFont() const;

    // Extender properties, kept by the host for the control.
    QString extenderName() const { return objectName(); }
    void setPlacement(int left, int top, int width, int height); // twips
    QRect placement() const;                                     // twips
    int scaleWidth() const;                                      // inner size in twips
    int scaleHeight() const;
    QString extenderToolTip() const { return toolTip(); }
    void setExtenderToolTip(const QString& text) { setToolTip(text); }

    // The failure channel: a property set or method that fails records its error here, and
    // cm::Dispatch hands it to the host as an XfcError. Events never carry failures.
    bool hasFailure() const { return m_failure.has_value(); }
    std::optional<XfcError> takeFailure();

signals:
    // The property-changed notification, under the property's name.
    void propertyChanged(const QString& name);

protected:
    void notifyChanged(const QString& name) { emit propertyChanged(name); }
    void fail(const XfcError& error) { m_failure = error; }
    // Runs a property set or method body; an XfcError ends it and goes to the failure channel.
    template <class F> void guarded(F&& body) {
        try {
            body();
        } catch (const XfcError& e) {
            fail(e);
        }
    }
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ControlHost;
    friend class Registry;
    ControlHost* m_host = nullptr;
    const ClassInfo* m_class = nullptr;
    std::optional<XfcError> m_failure;
};

} // namespace cm
