#include "app/program.h"

#include "app/frmmain.h"
#include "app/initform.h"
#include "app/routing.h"
#include "app/settingsfile.h"
#include "regaccess/readwriteform.h"

void WireMainWindow(FrmMain& main) {
    installSettingsActions(main);
    main.router().windows().registerWindow(QStringLiteral("ReadWriteForm"),
                                           [] { return new regaccess::ReadWriteForm; });
}

StartedProgram StartProgram() {
    return Main([](FrmMain* main) {
        WireMainWindow(*main);
        return new InitForm(main);
    });
}
