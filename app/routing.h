#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class FrmMain;
class QWidget;

// Opens the evaluation windows by name: a window is made by its factory the first time (its load
// runs), then shown and brought to the front; a child window opens inside the main window.
class ChildWindows {
public:
    using Factory = std::function<QWidget*()>;
    explicit ChildWindows(FrmMain* main) : m_main(main) {}

    // Windows that are not built yet have no factory: opening them does nothing.
    void registerWindow(const QString& name, Factory factory, bool topLevel = false);
    bool known(const QString& name) const { return m_factories.contains(name); }
    // The loaded window of that name, or null.
    QWidget* loaded(const QString& name) const;
    // Loads it if needed without showing it.
    QWidget* load(const QString& name);
    QWidget* open(const QString& name);
    // Calls a public procedure of a loaded window (loading it first), if it has one.
    void call(const QString& name, const char* procedure);

private:
    struct Entry {
        Factory factory;
        bool topLevel;
    };
    FrmMain* m_main;
    QHash<QString, Entry> m_factories;
    QHash<QString, QPointer<QWidget>> m_loaded;
};

// The settings-file actions the menus and toolbar start.
struct SettingsActions {
    std::function<void()> save;
    std::function<void()> recall; // asks for the file
    std::function<void()> easySetup;
};

// Routes each menu item and toolbar button to the window that suits the chip model.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(FrmMain* main);

    ChildWindows& windows() { return m_windows; }
    SettingsActions& settings() { return m_settings; }

    void menuItem(const QString& name);
    void toolbarButton(const QString& key);

private:
    enum class Group { SecondFamily, XFC5243, XFC5244, XFC5231_2, NoModel };
    static Group group();

    void openFanSettings();
    void basicAFC(bool fromMenu);
    void advancedAFC(bool fromMenu);
    void visualDisplay(bool fromMenu);
    void recall();
    void about();
    void wizard();
    void clearStatus();

    FrmMain* m_main;
    ChildWindows m_windows;
    SettingsActions m_settings;
    QPointer<QWidget> m_wizard;
};
