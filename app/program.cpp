#include "app/program.h"

#include "app/frmmain.h"
#include "app/initform.h"
#include "app/settingsfile.h"

void WireMainWindow(FrmMain& main) {
    installSettingsActions(main);
}

StartedProgram StartProgram() {
    return Main([](FrmMain* main) {
        WireMainWindow(*main);
        return new InitForm(main);
    });
}
