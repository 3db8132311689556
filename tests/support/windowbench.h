#pragma once

#include "platform/chipmodel/chipmodel.h"
#include "tests/support/simbench.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class FrmMain;

// The test bench for windows: the simulated board of SimBench (program state reset, boxes
// scripted, the chip on the adapter), the main window wired as the program wires it, and the
// user's ways into a window: its menu item and its toolbar key. Everything it opened goes with it.
class WindowBench : public SimBench {
public:
    explicit WindowBench(ChipModel model = ChipModel::XFC5231, uint8_t address = 0x2E,
                         const std::array<uint8_t, 256>& registers = {});
    ~WindowBench();

    // The wired main window, made and shown on first use.
    FrmMain& main();
    // Sets the identified chip model (none: no model).
    void setModel(std::optional<ChipModel> model);

    // Chooses a menu item or toolbar key by its name, as the user does; gives the window of
    // that name afterwards (null when none is loaded).
    QWidget* openByMenu(const QString& menuItem, const QString& window);
    QWidget* openByKey(const QString& key, const QString& window);
    template <class T> T* openByMenu(const QString& menuItem) {
        return qobject_cast<T*>(openByMenu(menuItem, QLatin1String(T::Name)));
    }
    // The loaded window of that name, or null.
    QWidget* loaded(const QString& window) const;
    template <class T> T* loaded() const { return qobject_cast<T*>(loaded(QLatin1String(T::Name))); }

    // Deletes every window of the program, the main window too (the bench does it when it goes),
    // and the deferred deletes of windows closed before.
    static void closeAllWindows();
    // Forgets the main window's stored placement.
    static void clearStoredSettings();

private:
    void trigger(const QString& actionName);

    QPointer<FrmMain> m_main;
};

// A window a menu item opens on a program that found the model (none: no chip found), and the
// row name "model / menu item" of the tests that go through every one.
struct MenuWindow {
    std::optional<ChipModel> model;
    QString menu;
    QString window;
    QString tag;
};
// Every window a menu item opens, for no model and for every model. The heaters' item is left
// out: it is hidden and disabled (the board windows switch the heaters).
QList<MenuWindow> menuWindows();
// Opens the window by its menu item and gives it (the bus spy's window too), or null.
QWidget* openedByMenu(WindowBench& bench, const QString& menu, const QString& window);
