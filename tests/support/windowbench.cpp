/*
 * Drives the program's main window on the simulated board: an action is triggered by its object
 * name, and the window it opened is then looked up by name through the main window's router. The
 * list of menu windows is built from the router's own route table, once without a model and once
 * for each model. The windows are deleted in this class's destructor, which runs before the base
 * bench resets the state and removes the board.
 */
#include "tests/support/windowbench.h"

#include "app/frmmain.h"
#include "app/program.h"
#include "app/routing.h"
#include "app/toolbaricons.h"
#include "bus/chipstate.h"
#include "platform/winui/designfonts.h"
#include "spy/commsfrm.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QTest>

WindowBench::WindowBench(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& registers)
    : SimBench(model, address, registers) {
    useUsb();
    clearStoredSettings();
}

void WindowBench::clearStoredSettings() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("XFC52XX"),
              QLatin1String(FrmMain::SettingsApp))
        .clear();
}

WindowBench::~WindowBench() {
    closeAllWindows();
}

FrmMain& WindowBench::main() {
    if (!m_main) {
        winui::installDesignFonts(); // as the program does before its first window
        m_main = new FrmMain;
        WireMainWindow(*m_main);
        installProgramIcon(); // as the program does once its first window is up
        m_main->show();
    }
    return *m_main;
}

void WindowBench::setModel(std::optional<ChipModel> model) {
    Chip().setModel(model);
}

void WindowBench::trigger(const QString& actionName) {
    QAction* action = main().findChild<QAction*>(actionName);
    if (!action)
        QTest::qFail(qPrintable(QStringLiteral("no menu item or key ") + actionName), __FILE__, __LINE__);
    else
        action->trigger();
}

QWidget* WindowBench::openByMenu(const QString& menuItem, const QString& window) {
    trigger(menuItem);
    return loaded(window);
}

QWidget* WindowBench::openByKey(const QString& key, const QString& window) {
    trigger(key);
    return loaded(window);
}

// Reads m_main directly, since main() would create the main window just to answer a query. The
// guarded pointer is null again after closeAllWindows.
QWidget* WindowBench::loaded(const QString& window) const {
    return m_main ? m_main->router().windows().loaded(window) : nullptr;
}

void WindowBench::closeAllWindows() {
    // Deleting one window can delete another in the list; the guarded pointer then reads null and
    // its delete does nothing.
    QList<QPointer<QWidget>> windows;
    // A window owned by another (a list's drop-down) goes with its owner.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            windows << w;
    for (const auto& w : windows)
        delete w.data();
    // Deferred deletes wait for an event loop, which need not run again before the test ends, so
    // they are delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<MenuWindow> menuWindows() {
    QList<std::optional<ChipModel>> models{std::nullopt};
    for (ChipModel m : AllChipModels)
        models << m;
    QList<MenuWindow> out;
    for (const std::optional<ChipModel>& model : models)
        for (const Route& route : Router::routes()) {
            if (!route.menu || QLatin1String(route.menu) == QLatin1String("mnuHeaters"))
                continue;
            // The spy's window is the same for all models; the other routes choose theirs by model
            // group, and null means the group has none.
            const char* window = route.kind == RouteKind::Spy ? CommsFRM::Name : route.window(groupOf(model));
            if (!window)
                continue;
            const QString menu = QString::fromLatin1(route.menu);
            out.push_back(
                {model, menu, QString::fromLatin1(window),
                 QStringLiteral("%1 / %2").arg(model ? modelName(*model) : QStringLiteral("none"), menu)});
        }
    return out;
}

QWidget* openedByMenu(WindowBench& bench, const QString& menu, const QString& window) {
    bench.openByMenu(menu, window);
    if (window == QLatin1String(CommsFRM::Name))
        return CommsFRM::loaded();
    return bench.loaded(window);
}
