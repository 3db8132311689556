#include "tests/support/windowbench.h"

#include "app/frmmain.h"
#include "app/program.h"
#include "app/routing.h"
#include "app/toolbaricons.h"
#include "bus/chipstate.h"
#include "platform/winui/designfonts.h"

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

QWidget* WindowBench::loaded(const QString& window) const {
    return m_main ? m_main->router().windows().loaded(window) : nullptr;
}

void WindowBench::closeAllWindows() {
    QList<QPointer<QWidget>> windows;
    // A window owned by another (a list's drop-down) goes with its owner.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            windows << w;
    for (const auto& w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
