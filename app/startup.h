#pragma once

#include <QWidget>
#include <functional>

class FrmMain;

// The program's start: splash, Trange table, the main window loaded hidden, the device search
// window shown. Without a device search window the main window itself is shown.
struct StartedProgram {
    FrmMain* main = nullptr;
    QWidget* searchWindow = nullptr;
};

using SearchWindowFactory = std::function<QWidget*(FrmMain* main)>;

StartedProgram Main(const SearchWindowFactory& makeSearchWindow = {});
