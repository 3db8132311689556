#pragma once

#include "app/startup.h"

// The whole program on whatever backends are installed: start-up with the device search window,
// the settings-file actions and every evaluation window the menus and toolbar open.
StartedProgram StartProgram();

// Gives a main window its settings-file actions and the evaluation windows it opens (the
// program's icon is StartProgram's to install).
void WireMainWindow(FrmMain& main);
