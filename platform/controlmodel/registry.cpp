/*
 * Finds control classes and property pages by name or identifier and creates them, loading control
 * libraries on demand. A program identifier is looked up first; if it is unknown, its library is
 * loaded, the library's entry function registers its classes, and the lookup is repeated. Created
 * controls keep a pointer to their ClassInfo, so entries must stay at fixed addresses. The tables
 * hang on the application object, which should exist before the first registration.
 */
#include "platform/controlmodel/registry.h"

#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/propertypage.h"
#include "platform/winui/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace cm {

namespace {
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

const DispatchMember* ClassInfo::member(const QString& name) const {
    for (const auto& m : members) {
        if (sameName(m.name, name))
            return &m;
    }
    return nullptr;
}

const DispatchMember* ClassInfo::member(qint32 dispId) const {
    for (const auto& m : members) {
        if (m.dispId == dispId)
            return &m;
    }
    return nullptr;
}

const EventMember* ClassInfo::event(const QString& name) const {
    for (const auto& e : events) {
        if (sameName(e.name, name))
            return &e;
    }
    return nullptr;
}

const EventMember* ClassInfo::event(qint32 memberId) const {
    for (const auto& e : events) {
        if (e.memberId == memberId)
            return &e;
    }
    return nullptr;
}

QString ClassInfo::pageForProperty(const QString& property) const {
    for (const auto& [prop, page] : pageMap) {
        if (sameName(prop, property))
            return page;
    }
    return QString();
}

bool ClassInfo::answers(const QUuid& interfaceId) const {
    return interfaceIds.contains(interfaceId) || eventInterfaceIds.contains(interfaceId);
}

namespace {
// Every copy of this code must use the same text, or each would make its own registry.
constexpr char RegistryKey[] = "_xfc_control_registry";

// Releases the registry as the application object goes (control libraries stay loaded until then).
void releaseRegistry() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* r = static_cast<Registry*>(app->property(RegistryKey).value<void*>());
    // Cleared before the delete, so that instance() cannot find the registry while it is being
    // destroyed.
    app->setProperty(RegistryKey, QVariant());
    delete r;
}
} // namespace

Registry& Registry::instance() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Without an application object there is nothing to share through: this registry belongs
        // to this copy of the code, and its contents are not carried over once an application
        // exists.
        static Registry fallback;
        return fallback;
    }
    if (auto* r = static_cast<Registry*>(app->property(RegistryKey).value<void*>()))
        return *r;
    auto* r = new Registry;
    app->setProperty(RegistryKey, QVariant::fromValue(static_cast<void*>(r)));
    // Reached only by the call that created the registry, so each registry is released once.
    qAddPostRoutine(releaseRegistry);
    return *r;
}

void Registry::registerClass(const ClassInfo& info) {
    // A second registration under the same program identifier overwrites the entry in place, so
    // pointers to it stay valid and show the new data. Each entry has its own allocation, so
    // growing the vector moves none of them.
    for (auto& c : m_classes) {
        if (sameName(c->progId, info.progId)) {
            *c = info;
            return;
        }
    }
    m_classes.push_back(std::make_unique<ClassInfo>(info));
}

void Registry::registerPage(const PageInfo& info) {
    for (auto& p : m_pages) {
        if (sameName(p->name, info.name)) {
            *p = info;
            return;
        }
    }
    m_pages.push_back(std::make_unique<PageInfo>(info));
}

const ClassInfo* Registry::find(const QString& progId) const {
    for (const auto& c : m_classes) {
        if (sameName(c->progId, progId))
            return c.get();
    }
    return nullptr;
}

const ClassInfo* Registry::find(const QUuid& classId) const {
    for (const auto& c : m_classes) {
        if (c->classId == classId)
            return c.get();
    }
    return nullptr;
}

const PageInfo* Registry::findPage(const QString& name) const {
    for (const auto& p : m_pages) {
        if (sameName(p->name, name))
            return p.get();
    }
    return nullptr;
}

bool Registry::isLoaded(const QString& name) const {
    return m_loaded.contains(name, Qt::CaseInsensitive);
}

void Registry::loadLibrary(const QString& name) {
    if (isLoaded(name))
        return;
    const QString folder = winui::programFolder();
    QLibrary library(QDir(folder).filePath(name));
    if (!library.load()) {
        throw XfcError(err::DllLoadError,
                       QStringLiteral("The control library \"%1\" could not be loaded from %2: %3")
                           .arg(name, QDir::toNativeSeparators(folder), library.errorString()));
    }
    auto entry = reinterpret_cast<XfcRegisterControlsFn>(library.resolve(XFC_CONTROL_LIBRARY_ENTRY));
    if (!entry) {
        throw XfcError(err::DllLoadError,
                       QStringLiteral("\"%1\" is not a control library: it registers no controls").arg(name));
    }
    // The name is recorded only after the entry function returns, so a library that failed can be
    // tried again.
    entry(this);
    m_loaded << name; // the library stays loaded: QLibrary does not unload on destruction
}

Control* Registry::instantiate(const ClassInfo& info, QWidget* parent) {
    Control* c = info.create(parent);
    // Set only after create returns, so it is not yet in place while the control's constructor
    // runs.
    c->m_class = &info;
    return c;
}

Control* Registry::create(const QString& progId, QWidget* parent) {
    const ClassInfo* info = find(progId);
    if (!info) {
        // "ZALTextBox05.ZALTXT" gives "ZALTextBox05". Without a dot, section() returns the whole
        // text, and the comparison below keeps it from being tried as a library. A failed load
        // throws DllLoadError from here, not the CannotCreateObject further down.
        const QString library = progId.section('.', 0, 0);
        if (!library.isEmpty() && library != progId)
            loadLibrary(library);
        info = find(progId);
    }
    // A class registered without a create function is refused like an unknown one.
    if (!info || !info->create) {
        throw XfcError(
            err::CannotCreateObject,
            QStringLiteral("Cannot create object \"%1\": no such control class is registered").arg(progId));
    }
    return instantiate(*info, parent);
}

Control* Registry::create(const QUuid& classId, QWidget* parent) {
    // A class identifier names no library, so nothing is loaded here: the class must have been
    // registered already.
    const ClassInfo* info = find(classId);
    if (!info || !info->create) {
        throw XfcError(err::CannotCreateObject,
                       QStringLiteral("Cannot create object %1: no such control class is registered")
                           .arg(classId.toString()));
    }
    return instantiate(*info, parent);
}

PropertyPage* Registry::createPage(const QString& name, QWidget* parent) {
    // Pages are not loaded on demand either; the library that registers the page has to be loaded
    // first.
    const PageInfo* info = findPage(name);
    if (!info || !info->create) {
        throw XfcError(err::CannotCreateObject,
                       QStringLiteral("Cannot create property page \"%1\": it is not registered").arg(name));
    }
    return info->create(parent);
}

} // namespace cm
