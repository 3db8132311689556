#include "app/routing.h"

#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/state/startupstate.h"
#include "bus/chipstate.h"
#include "bus/commsfrm.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

void ChildWindows::registerWindow(const QString& name, Factory factory, bool topLevel) {
    m_factories.insert(name, Entry{std::move(factory), topLevel});
}

QWidget* ChildWindows::loaded(const QString& name) const {
    const auto it = m_loaded.constFind(name);
    return it == m_loaded.constEnd() ? nullptr : it->data();
}

QWidget* ChildWindows::load(const QString& name) {
    if (QWidget* w = loaded(name))
        return w;
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget* w = it->factory();
    if (!w)
        return nullptr;
    m_loaded.insert(name, w);
    return w;
}

QWidget* ChildWindows::open(const QString& name) {
    const bool fresh = !loaded(name);
    QWidget* w = load(name);
    if (!w)
        return nullptr;
    const bool topLevel = m_factories.value(name).topLevel;
    if (topLevel) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (fresh || !sub) {
        m_main->showChild(w);
        sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }
    if (sub) {
        sub->show();
        w->show();
        sub->raise();
        m_main->mdiArea()->setActiveSubWindow(sub);
    }
    return w;
}

void ChildWindows::call(const QString& name, const char* procedure) {
    if (QWidget* w = load(name))
        QMetaObject::invokeMethod(w, procedure, Qt::DirectConnection);
}

Router::Router(FrmMain* main) : QObject(main), m_main(main), m_windows(main) {}

Router::Group Router::group() {
    const ChipState& c = Chip();
    if (c.Is5245 || c.Is5246)
        return Group::SecondFamily;
    if (c.Is5243)
        return Group::XFC5243;
    if (c.Is5244)
        return Group::XFC5244;
    if (c.Is5231 || c.Is5232)
        return Group::XFC5231_2;
    return Group::NoModel;
}

void Router::clearStatus() {
    m_main->setPanelText(2, QString());
}

void Router::openFanSettings() {
    QString name;
    switch (group()) {
    case Group::SecondFamily:
        name = QStringLiteral("FanSettings46FRM");
        break;
    case Group::XFC5243:
    case Group::XFC5244:
        name = QStringLiteral("FanSettings43_44");
        break;
    case Group::XFC5231_2:
        name = QStringLiteral("FanSettingsFRM");
        break;
    case Group::NoModel:
        return;
    }
    // Reads fan 1's settings into the window (tab index 0).
    if (QWidget* w = m_windows.open(name))
        QMetaObject::invokeMethod(w, "RefreshCMD_Click", Qt::DirectConnection, Q_ARG(int, 0));
}

void Router::basicAFC(bool fromMenu) {
    if (fromMenu)
        Startup().BasicAFCActive = true;
    winui::msgBox(
        QStringLiteral("The XFC52XX will now be configured in a way that will\rhelp you easily understand "
                       "basic Automatic Fan Control."),
        winui::MsgButtons::OK, winui::MsgIcon::None, QStringLiteral("Basic AFC setup"), m_main);
    switch (group()) {
    case Group::SecondFamily:
        m_windows.open(QStringLiteral("AFCForm46"));
        break;
    case Group::XFC5243:
    case Group::XFC5231_2:
        Startup().BasicAFCActive = true;
        m_windows.open(QStringLiteral("BasicAFCFRM"));
        break;
    case Group::XFC5244:
    case Group::NoModel:
        break;
    }
}

void Router::advancedAFC(bool fromMenu) {
    if (fromMenu)
        Startup().AdvancedAFCActive = true;
    switch (group()) {
    case Group::SecondFamily:
        m_windows.open(QStringLiteral("Advanced46AFCForm"));
        break;
    case Group::XFC5243:
    case Group::XFC5231_2:
        Startup().AdvancedAFCActive = true;
        if (m_windows.open(QStringLiteral("AdvancedAFCForm")))
            m_windows.call(QStringLiteral("AdvancedAFCForm"), "SlideValues");
        break;
    case Group::XFC5244:
    case Group::NoModel:
        break;
    }
}

void Router::visualDisplay(bool fromMenu) {
    Startup().VisualDisplayRequested = true;
    const QString name = QStringLiteral("FRMVisual");
    if (fromMenu) {
        m_windows.open(name);
        m_windows.call(name, "Form_Load");
    } else {
        m_windows.call(name, "Form_Load");
        m_windows.open(name);
    }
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

void Router::menuItem(const QString& name) {
    const bool second = group() == Group::SecondFamily;
    if (name == QLatin1String("mnuConfigFans"))
        openFanSettings();
    else if (name == QLatin1String("mnuAFCBasic"))
        basicAFC(true);
    else if (name == QLatin1String("mnuAFCAdvanced"))
        advancedAFC(true);
    else if (name == QLatin1String("mnuConfigTemps"))
        // Like the Temp key: the first-family window would write registers the second family lacks.
        m_windows.open(second ? QStringLiteral("TemperatureSettings46FRM")
                              : QStringLiteral("TemperatureSettingsFRM"));
    else if (name == QLatin1String("mnuTHERM"))
        m_windows.open(QStringLiteral("THERMFRM"));
    else if (name == QLatin1String("mnuSwitchProgram"))
        m_windows.open(second ? QStringLiteral("SwitchAccess4546FRM") : QStringLiteral("SwitchAccessFRM"));
    else if (name == QLatin1String("mnuDiagnostics"))
        m_windows.open(QStringLiteral("DiagnosticsFRM"));
    else if (name == QLatin1String("mnuRegAccess"))
        m_windows.open(QStringLiteral("ReadWriteForm"));
    else if (name == QLatin1String("mnuVisualDisplay"))
        visualDisplay(true);
    else if (name == QLatin1String("mnuCommsMonitoring"))
        CommsFRM::showSpy();
    else if (name == QLatin1String("mnuLogToFile"))
        m_windows.open(QStringLiteral("LogToFileFRM"));
    else if (name == QLatin1String("mnuSave")) {
        if (m_settings.save)
            m_settings.save();
    } else if (name == QLatin1String("mnuRecall")) {
        recall();
        clearStatus();
    } else if (name == QLatin1String("mnuEasySetup")) {
        if (m_settings.easySetup)
            m_settings.easySetup();
        clearStatus();
    } else if (name == QLatin1String("mnuAbout"))
        about();
}

void Router::toolbarButton(const QString& key) {
    const bool second = group() == Group::SecondFamily;
    // Whatever the key does, and even if an error ends it, panel 2 is emptied afterwards.
    struct ClearAfter {
        Router* r;
        ~ClearAfter() { r->clearStatus(); }
    } clear{this};
    if (key == QLatin1String("EasySetup")) {
        if (m_settings.easySetup)
            m_settings.easySetup();
    } else if (key == QLatin1String("Open"))
        recall();
    else if (key == QLatin1String("Save")) {
        if (m_settings.save)
            m_settings.save();
    } else if (key == QLatin1String("Diags"))
        m_windows.open(QStringLiteral("DiagnosticsFRM"));
    else if (key == QLatin1String("RegisterAccess"))
        m_windows.open(QStringLiteral("ReadWriteForm"));
    else if (key == QLatin1String("ControlPanel"))
        visualDisplay(false);
    else if (key == QLatin1String("AFC"))
        basicAFC(false);
    else if (key == QLatin1String("AdvancedAFC"))
        advancedAFC(false);
    else if (key == QLatin1String("Spy"))
        CommsFRM::showSpy();
    else if (key == QLatin1String("Fan"))
        openFanSettings();
    else if (key == QLatin1String("Temp"))
        m_windows.open(second ? QStringLiteral("TemperatureSettings46FRM")
                              : QStringLiteral("TemperatureSettingsFRM"));
    else if (key == QLatin1String("Wizard"))
        wizard();
    else if (key == QLatin1String("Switch"))
        m_windows.open(second ? QStringLiteral("SwitchAccess4546FRM") : QStringLiteral("SwitchAccessFRM"));
    else if (key == QLatin1String("THERMTimer"))
        m_windows.open(QStringLiteral("THERMFRM"));
}
