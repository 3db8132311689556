#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <vector>

namespace cm {

class Control;
class PropertyPage;

// One member of a class's dispatch interface: its dispatch identifier and its name, which is
// also the name of the Q_PROPERTY or Q_INVOKABLE that serves it.
struct DispatchMember {
    enum Kind { Property, ReadOnlyProperty, Method };
    qint32 dispId = 0;
    QString name;
    Kind kind = Property;
};

// One event of a class's event interface: its member identifier and its signal's name.
struct EventMember {
    qint32 memberId = 0;
    QString name;
};

// What a control library registers for each control class.
struct ClassInfo {
    QString progId;    // "ZALTextBox05.ZALTXT"
    QString className; // "ZALTXT": the type name that hosts list
    QUuid classId;
    QList<QUuid> interfaceIds;      // dispatch interfaces answered: current first, then former
    QList<QUuid> eventInterfaceIds; // event interfaces offered: current first, then former
    Control* (*create)(QWidget* parent) = nullptr;
    QList<DispatchMember> members;
    QList<EventMember> events;
    QStringList propertyPages;              // page names in the order the class names them
    QList<QPair<QString, QString>> pageMap; // property -> page, for property browsers

    const DispatchMember* member(const QString& name) const; // case-insensitive
    const DispatchMember* member(qint32 dispId) const;
    const EventMember* event(const QString& name) const;
    const EventMember* event(qint32 memberId) const;
    QString pageForProperty(const QString& property) const; // "" when bound to no page
    bool answers(const QUuid& interfaceId) const;
};

struct PageInfo {
    QString name; // "ZALRegInfoToolTips"
    QUuid classId;
    PropertyPage* (*create)(QWidget* parent) = nullptr;
};

// The registered control classes and property pages, by program identifier, class identifier
// or page name. Control libraries are shared libraries in the program folder; each exports
// the function XFC_CONTROL_LIBRARY_ENTRY, which registers its classes when the library loads.
class Registry {
public:
    // The one registry of the process. It lives on the application object, so that every
    // library that links its own copy of this code finds the same registry.
    static Registry& instance();

    void registerClass(const ClassInfo& info);
    void registerPage(const PageInfo& info);

    const ClassInfo* find(const QString& progId) const; // case-insensitive; null if unknown
    const ClassInfo* find(const QUuid& classId) const;
    const PageInfo* findPage(const QString& name) const;

    // Loads a control library ("ZALTextBox05") from the program folder once. A missing
    // library, or one that registers nothing, is an XfcError whose description names it.
    void loadLibrary(const QString& name);
    bool isLoaded(const QString& name) const;

    // Creates a control; a program identifier names its library before the ".", which is
    // loaded when the class is not yet known. Hosts normally use ControlHost::createControl.
    Control* create(const QString& progId, QWidget* parent);
    Control* create(const QUuid& classId, QWidget* parent);
    PropertyPage* createPage(const QString& name, QWidget* parent);

private:
    Registry() = default;
    Control* instantiate(const ClassInfo& info, QWidget* parent);
    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    std::vector<std::unique_ptr<PageInfo>> m_pages;
    QStringList m_loaded;
};

} // namespace cm

// Every control library defines this function:
//   extern "C" Q_DECL_EXPORT void xfcRegisterControls(cm::Registry* registry);
#define XFC_CONTROL_LIBRARY_ENTRY "xfcRegisterControls"
using XfcRegisterControlsFn = void (*)(cm::Registry*);
