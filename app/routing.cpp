/*
 * Turns a menu item's name or a toolbar key into an action by way of one table of routes. menuItem
 * and toolbarButton look up the row and hand it to run, which picks the handler by the row's kind
 * and the window by the model group of the chip at that moment. Windows named in the table are
 * made through ChildWindows, which keeps one loaded window for a name and brings it to the front
 * when asked again. Menu and toolbar differ in when start-up flags are set and status panel 2 is
 * emptied, so the origin travels with the route.
 */
#include "app/routing.h"

#include "app/frmabout.h"
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"
#include "shell/chipwindow.h"
#include "shell/startupstate.h"
#include "spy/commsfrm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

// One window for every model group.
constexpr std::array<const char*, 5> all(const char* name) {
    return {name, name, name, name, name};
}
constexpr std::array<const char*, 5> none = {nullptr, nullptr, nullptr, nullptr, nullptr};

// Columns by model group: XFC5231/2, XFC5243, XFC5244, XFC5245/6, no model.
// clang-format off
constexpr Route Routes[] = {
    {"mnuConfigFans", "Fan", RouteKind::Window,
     {"FanSettingsFRM", "FanSettings43_44", "FanSettings43_44", "FanSettings46FRM", nullptr}},
    {"mnuAFCBasic", "AFC", RouteKind::BasicAFC, {"BasicAFCFRM", "BasicAFCFRM", nullptr, "AFCForm46", nullptr}},
    {"mnuAFCAdvanced", "AdvancedAFC", RouteKind::AdvancedAFC,
     {"AdvancedAFCForm", "AdvancedAFCForm", nullptr, "Advanced46AFCForm", nullptr}},
    // The first-family window would write registers the second family lacks.
    {"mnuConfigTemps", "Temp", RouteKind::Window,
     {"TemperatureSettingsFRM", "TemperatureSettingsFRM", "TemperatureSettingsFRM", "TemperatureSettings46FRM",
      "TemperatureSettingsFRM"}},
    {"mnuTHERM", "THERMTimer", RouteKind::Window, all("THERMFRM")},
    {"mnuSwitchProgram", "Switch", RouteKind::Window,
     {"SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccess4546FRM", "SwitchAccessFRM"}},
    {"mnuDiagnostics", "Diags", RouteKind::Window, all("DiagnosticsFRM")},
    {"mnuHeaters", nullptr, RouteKind::Window, all("HeaterFRM")},
    {"mnuRegAccess", "RegisterAccess", RouteKind::Window, all("ReadWriteForm")},
    {"mnuVisualDisplay", "ControlPanel", RouteKind::VisualDisplay, all("FRMVisual")},
    {"mnuLogToFile", nullptr, RouteKind::Window, all("LogToFileFRM")},
    {"mnuCommsMonitoring", "Spy", RouteKind::Spy, none},
    {"mnuSave", "Save", RouteKind::Save, none},
    {"mnuRecall", "Open", RouteKind::Recall, none},
    {"mnuEasySetup", "EasySetup", RouteKind::EasySetup, none},
    {"mnuAbout", nullptr, RouteKind::About, none},
    {nullptr, "Wizard", RouteKind::Wizard, none},
};
// clang-format on

} // namespace

// Null stands both for a name not loaded yet and for an entry whose pointer has become null since;
// load treats the two alike and creates a new window.
QWidget* ChildWindows::loaded(const QString& name) const {
    const auto it = m_loaded.constFind(name);
    return it == m_loaded.constEnd() ? nullptr : it->data();
}

// Returns the loaded window or creates it without showing it. A name the registry cannot create
// gives null and is not recorded, so a later call asks the registry again.
QWidget* ChildWindows::load(const QString& name) {
    if (QWidget* w = loaded(name))
        return w;
    QWidget* w = m_registry.create(name);
    if (!w)
        return nullptr;
    m_loaded.insert(name, w);
    return w;
}

// fresh is read before load, which records the window and would make the test false. A window that
// load made earlier without showing it is not fresh, yet has no subwindow as parent, so it takes
// the same first-show path.
QWidget* ChildWindows::open(const QString& name) {
    const bool fresh = !loaded(name);
    QPointer<QWidget> w = load(name);
    if (!w)
        return nullptr;
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (fresh || !sub) {
        // Its first show runs its load; the user may close it meanwhile, and then it stays closed.
        m_main->showChild(w);
        sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!w || !w->isVisible()) {
            // Closed inside the frame's show: the show, finishing, made the frame visible again.
            if (sub)
                sub->hide();
            return nullptr;
        }
    }
    if (sub) {
        sub->show();
        w->show();
        sub->raise();
        m_main->mdiArea()->setActiveSubWindow(sub);
    }
    return w;
}

Router::Router(FrmMain* main) : QObject(main), m_main(main), m_windows(main) {}

std::span<const Route> Router::routes() {
    return Routes;
}

// Rows without a menu name, such as the toolbar's Wizard, are skipped. The pointer returned refers
// to the static table and stays valid.
const Route* Router::menuRoute(const QString& name) {
    for (const Route& r : Routes)
        if (r.menu && name == QLatin1String(r.menu))
            return &r;
    return nullptr;
}

const Route* Router::keyRoute(const QString& key) {
    for (const Route& r : Routes)
        if (r.key && key == QLatin1String(r.key))
            return &r;
    return nullptr;
}

void Router::clearStatus() {
    m_main->setPanelText(2, QString());
}

// A null name means that the chip's group has no such window, as for basic AFC on an XFC5244, and
// nothing opens. Otherwise afterOpening tells which calls the window gets once open.
QWidget* Router::openWindow(const char* name) {
    if (!name)
        return nullptr;
    return openAndCall(QLatin1String(name), shell::afterOpening(name));
}

// Opens a window and makes its follow-up calls, before the opening if callsFirst is set. While a
// name is being opened, a nested request for it just opens the window, so the calls are not made
// twice.
QWidget* Router::openAndCall(const QString& name, unsigned calls, bool callsFirst) {
    if (m_opening.contains(name))
        return m_windows.open(name);
    m_opening.insert(name);
    // Takes the name out of m_opening on each way out, an exception included; a name left behind
    // would lose its follow-up calls from then on.
    struct Opened {
        QSet<QString>& opening;
        const QString& name;
        ~Opened() { opening.remove(name); }
    } opened{m_opening, name};
    const auto call = [&](QWidget* w) {
        if (auto* window = qobject_cast<shell::ChipWindow*>(w)) {
            // A user's choice: while the window waits on the bus, it runs when the wait is over.
            QPointer<QWidget> guard(w);
            // The queued call can run after this method has returned, so it holds copies, and the
            // QPointer makes it do nothing if the window has been destroyed meanwhile.
            window->queueOnBus(QStringLiteral("afterOpening"), [guard, calls] {
                if (guard)
                    shell::callAfterOpening(guard, calls);
            });
        } else {
            shell::callAfterOpening(w, calls);
        }
    };
    if (callsFirst) {
        if (QWidget* w = m_windows.load(name))
            call(w);
        return m_windows.open(name);
    }
    QWidget* w = m_windows.open(name);
    if (w)
        call(w);
    return w;
}

// The menu sets the flag before the message and whatever the group; the key sets it after the
// message and just for the first family and the XFC5243. A group without a window still gets the
// message.
void Router::basicAFC(const Route& route, Origin origin) {
    if (origin == Origin::Menu)
        Startup().BasicAFCActive = true;
    winui::msgBox(
        QStringLiteral("The XFC52XX will now be configured in a way that will\rhelp you easily understand "
                       "basic Automatic Fan Control."),
        winui::MsgButtons::OK, winui::MsgIcon::None, QStringLiteral("Basic AFC setup"), m_main);
    const ModelGroup group = Chip().group();
    // The first family's window reads the flag; the key sets it only right before opening it.
    if (group == ModelGroup::FirstFamily || group == ModelGroup::XFC5243)
        Startup().BasicAFCActive = true;
    openWindow(route.window(group));
}

void Router::advancedAFC(const Route& route, Origin origin) {
    if (origin == Origin::Menu)
        Startup().AdvancedAFCActive = true;
    const ModelGroup group = Chip().group();
    if (group == ModelGroup::FirstFamily || group == ModelGroup::XFC5243)
        Startup().AdvancedAFCActive = true;
    openWindow(route.window(group));
}

void Router::visualDisplay(const Route& route, Origin origin) {
    Startup().VisualDisplayRequested = true;
    const QString name = QLatin1String(route.window(Chip().group()));
    // The menu opens the window, then calls its load; the key calls the load (loading the
    // window hidden) before opening it.
    openAndCall(name, shell::CallsFormLoad, origin == Origin::Key);
}

void Router::recall() {
    m_main->CloseChildWindows();
    if (m_settings.recall)
        m_settings.recall();
}

void Router::about() {
    FrmAbout about(m_main);
    about.exec();
}

// The window deletes itself on closing, so m_wizard has to be a pointer that becomes null by then;
// the next key press builds a new one.
void Router::wizard() {
    if (!m_wizard) {
        // An empty top-level window: the wizard was never more than its caption.
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QStringLiteral("WizardFRM"));
        w->setWindowTitle(QStringLiteral("Wizard"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(winui::twipsToPixels(4680), winui::twipsToPixels(3195));
        m_wizard = w;
    }
    m_wizard->show();
    m_wizard->raise();
}

void Router::run(const Route& route, Origin origin) {
    switch (route.kind) {
    case RouteKind::Window:
        openWindow(route.window(Chip().group()));
        break;
    case RouteKind::BasicAFC:
        basicAFC(route, origin);
        break;
    case RouteKind::AdvancedAFC:
        advancedAFC(route, origin);
        break;
    case RouteKind::VisualDisplay:
        visualDisplay(route, origin);
        break;
    case RouteKind::Spy:
        CommsFRM::showSpy();
        break;
    case RouteKind::Save:
        if (m_settings.save)
            m_settings.save();
        break;
    // By menu, recall and easy setup empty panel 2 here, while save leaves its text; for a key the
    // emptying is left to toolbarButton.
    case RouteKind::Recall:
        recall();
        if (origin == Origin::Menu)
            clearStatus();
        break;
    case RouteKind::EasySetup:
        if (m_settings.easySetup)
            m_settings.easySetup();
        if (origin == Origin::Menu)
            clearStatus();
        break;
    case RouteKind::About:
        about();
        break;
    case RouteKind::Wizard:
        wizard();
        break;
    }
}

void Router::menuItem(const QString& name) {
    if (const Route* route = menuRoute(name))
        run(*route, Origin::Menu);
}

void Router::toolbarButton(const QString& key) {
    // Whatever the key does, and even if an error ends it, panel 2 is emptied afterwards.
    struct ClearAfter {
        Router* r;
        ~ClearAfter() { r->clearStatus(); }
    } clear{this};
    // An unknown key runs nothing, but the panel is still emptied.
    if (const Route* route = keyRoute(key))
        run(*route, Origin::Key);
}
