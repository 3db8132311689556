/*
 * Brings up the windows in a fixed order behind a splash, since the search window's factory takes
 * the already built main window as its argument.
 */
#include "app/startup.h"

#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "shell/startupstate.h"

#include <QCoreApplication>

StartedProgram Main(const SearchWindowFactory& makeSearchWindow) {
    auto* splash = new FrmSplash;
    splash->show();
    // Paints at once, as show() alone leaves the painting to the event loop.
    splash->repaint();
    splash->setStatus(QStringLiteral("Loading Main Form"));
    FillTrangeTable();

    StartedProgram program;
    program.main = new FrmMain; // loaded hidden: its placement and address list are set up
    // Closing the window frees it, so the returned program.main dangles from then on.
    program.main->setAttribute(Qt::WA_DeleteOnClose);

    splash->setProgress(33);
    splash->setStatus(QStringLiteral("Loading SearchForm"));
    if (makeSearchWindow)
        program.searchWindow = makeSearchWindow(program.main);
    splash->setProgress(66);
    if (program.searchWindow) {
        program.searchWindow->setProperty("MainformLoaded", true);
        program.searchWindow->show();
    } else {
        program.main->show();
    }
    splash->setProgress(100);
    splash->close();
    delete splash;
    return program;
}
