#include "app/program.h"

#include "app/frmmain.h"
#include "app/initform.h"
#include "app/routing.h"
#include "app/settingsfile/settingsfile.h"
#include "regaccess/registration.h"

void WireMainWindow(FrmMain& main) {
    installSettingsActions(main);
    shell::WindowRegistry& windows = main.router().windows().registry();
    regaccess::registerWindows(windows);
}

StartedProgram StartProgram() {
    return Main([](FrmMain* main) {
        WireMainWindow(*main);
        return new InitForm(main);
    });
}
