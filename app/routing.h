#pragma once

#include "platform/chipmodel/chipmodel.h"
#include "shell/windowregistry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <span>

class FrmMain;
class QWidget;

// Opens the evaluation windows by name: a window is made from its registration the first time
// (its load runs), then shown and brought to the front inside the main window.
class ChildWindows {
public:
    explicit ChildWindows(FrmMain* main) : m_main(main) {}

    shell::WindowRegistry& registry() { return m_registry; }
    template <class T> void registerWindow() { m_registry.registerWindow<T>(); }

    // The loaded window of that name, or null.
    QWidget* loaded(const QString& name) const;
    // Loads it if needed without showing it; null for a window that is not registered.
    QWidget* load(const QString& name);
    // Shows it, loading it if needed; null when the user closed it during its opening.
    QWidget* open(const QString& name);

private:
    FrmMain* m_main;
    shell::WindowRegistry m_registry;
    QHash<QString, QPointer<QWidget>> m_loaded;
};

// The settings-file actions the menus and toolbar start.
struct SettingsActions {
    std::function<void()> save;
    std::function<void()> recall; // asks for the file
    std::function<void()> easySetup;
};

// Where an action was started from: some actions differ between a menu item and its toolbar key.
enum class Origin { Menu, Key };

// What a menu item or toolbar key does.
enum class RouteKind {
    Window,      // opens the group's window
    BasicAFC,    // the "Basic AFC setup" box, then the group's window
    AdvancedAFC, // the group's window, with AdvancedAFCActive set
    VisualDisplay,
    Spy,
    Save,
    Recall,
    EasySetup,
    About,
    Wizard
};

struct Route {
    const char* menu; // the menu item's name, or null
    const char* key;  // the toolbar key, or null
    RouteKind kind;
    // The window by model group (indexed by ModelGroup); null: nothing for that group.
    std::array<const char*, 5> windows;

    const char* window(ModelGroup group) const { return windows[static_cast<size_t>(group)]; }
};

// Routes each menu item and toolbar button to the window that suits the chip model.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(FrmMain* main);

    // The routing table: one row per action, with its menu item and toolbar key.
    static std::span<const Route> routes();
    static const Route* menuRoute(const QString& name);
    static const Route* keyRoute(const QString& key);

    ChildWindows& windows() { return m_windows; }
    SettingsActions& settings() { return m_settings; }

    void menuItem(const QString& name);
    void toolbarButton(const QString& key);

private:
    void run(const Route& route, Origin origin);
    QWidget* openWindow(const char* name);
    // Opens the window and makes the calls the routing makes after opening it; chosen again
    // while that is under way, it only brings the window to the front.
    QWidget* openAndCall(const QString& name, unsigned calls, bool callsFirst = false);
    void basicAFC(const Route& route, Origin origin);
    void advancedAFC(const Route& route, Origin origin);
    void visualDisplay(const Route& route, Origin origin);
    void recall();
    void about();
    void wizard();
    void clearStatus();

    FrmMain* m_main;
    ChildWindows m_windows;
    SettingsActions m_settings;
    QPointer<QWidget> m_wizard;
    QSet<QString> m_opening; // windows whose opening (first load, after-opening calls) is under way
};
