#pragma once

#include <QString>

class FrmMain;
class QWidget;

// The main window's procedures on settings files. Only one runs at a time: the bus routines
// yield to the event loop, and a click meanwhile does not start a second one.
void SaveSettings(QWidget* parent = nullptr);
// An empty path asks for the file with the open dialog.
void RecallSettings(const QString& path, QWidget* parent = nullptr);
// Recalls the found model's EasySetup file from the program folder.
void EasySetup(QWidget* parent = nullptr);

// Hands the three procedures to the main window's menus and toolbar.
void installSettingsActions(FrmMain& main);
