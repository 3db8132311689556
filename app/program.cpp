#include "app/program.h"

#include "app/firstpaintwatch.h"
#include "app/frmmain.h"
#include "app/initform.h"
#include "app/routing.h"
#include "app/settingsfile/settingsfile.h"
#include "app/toolbaricons.h"
#include "board/registration.h"
#include "display/registration.h"
#include "fancontrol/registration.h"
#include "regaccess/registration.h"
#include "settings/registration.h"

void WireMainWindow(FrmMain& main) {
    installSettingsActions(main);
    shell::WindowRegistry& windows = main.router().windows().registry();
    regaccess::registerWindows(windows);
    fancontrol::registerWindows(windows);
    settings::registerWindows(windows);
    display::registerWindows(windows);
    board::registerWindows(windows);
}

StartedProgram StartProgram() {
    const StartedProgram program = Main([](FrmMain* main) {
        WireMainWindow(*main);
        return new InitForm(main);
    });
    // The main window and every window it opens show the program's icon; a window system that
    // draws it for each window gets it once the first window is up.
    FirstPaintWatch::runAfterFirstPaint(program.searchWindow ? program.searchWindow : program.main,
                                        installProgramIcon);
    return program;
}
