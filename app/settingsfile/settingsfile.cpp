/*
 * Starts the save, the recall and the EasySetup recall of settings files, each on a newly made
 * SettingsSave or SettingsRecall object, so no counts or flags of an earlier run carry over.
 * installSettingsActions stores the three as callbacks in the router's SettingsActions, which is
 * how the menus and toolbar reach them.
 */
#include "app/settingsfile/settingsfile.h"

#include "app/frmmain.h"
#include "app/routing.h"
#include "app/settingsfile/settingsformat.h"
#include "app/settingsfile/settingsrecall.h"
#include "app/settingsfile/settingssave.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/programfolder.h"
#include "shell/mainwindowlink.h"

#include <QFileInfo>

namespace {

// Runs one procedure unless another is still running.
template <class F> void exclusively(F&& procedure) {
    static winui::SingleFlight running;
    winui::SingleFlight::Scope scope(running);
    if (!scope)
        return;
    procedure();
}

} // namespace

void SaveSettings(QWidget* parent) {
    exclusively([&] { SettingsSave(parent).run(); });
}

void RecallSettings(const QString& path, QWidget* parent) {
    exclusively([&] { SettingsRecall(parent).run(path); });
}

void EasySetup(QWidget* parent) {
    exclusively([&] {
        if (MainWindow().closeChildWindows)
            MainWindow().closeChildWindows();
        // The child windows are closed by now, even when no model is found and nothing is
        // recalled.
        const std::optional<SettingsModel> model = settingsformat::currentModel();
        if (!model)
            return;
        const QString path = winui::programFile(QLatin1String(model->easySetupFile));
        // A folder of that name fails this test too. Testing here lets the message name the
        // EasySetup file before a recall is begun.
        if (!QFileInfo(path).isFile()) {
            winui::msgBox(QStringLiteral("EasySetup file not found:") + QLatin1Char('\r') + path,
                          winui::MsgButtons::OK, winui::MsgIcon::Critical,
                          QStringLiteral("Cannot recall from file"), parent);
            return;
        }
        SettingsRecall(parent, SettingsRecall::Mode::EasySetup).run(path);
    });
}

void installSettingsActions(FrmMain& main) {
    SettingsActions& actions = main.router().settings();
    FrmMain* parent = &main;
    // The callbacks capture the pointer by value, so the main window must outlive them.
    actions.save = [parent] { SaveSettings(parent); };
    actions.recall = [parent] { RecallSettings(QString(), parent); };
    actions.easySetup = [parent] { EasySetup(parent); };
}
