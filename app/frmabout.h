#pragma once

#include <QDialog>

// The about window, opened modal from the main window.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // This platform has no system information tool, and the program starts no program that
    // outside data names: the button always says so.
    void StartSysInfo();
};
