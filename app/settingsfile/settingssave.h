#pragma once

#include "app/settingsfile/settingsformat.h"

#include <optional>

class QIODevice;
class QWidget;

// Saves the board's switches, the microcontroller's bytes and the chip's registers to a
// settings file the user names. The file being replaced is kept until the new one is complete.
class SettingsSave {
public:
    explicit SettingsSave(QWidget* parent = nullptr) : m_parent(parent) {}
    void run();

private:
    // Reads the board and writes the file's lines; raises when a read fails.
    void writeFile(QIODevice& out, const std::optional<SettingsModel>& model);
    void failed();

    QWidget* m_parent;
};
