#pragma once

#include "app/settingsfile/settingsformat.h"

#include <QString>
#include <optional>

class QWidget;

// Replays a settings file to the board and the chip. The whole file is read and checked before
// anything is sent; records are written only to the chip family's addresses, the current
// device address and the board's two switches.
class SettingsRecall {
public:
    enum class Mode {
        AsSaved,  // chip records go to the address they name
        EasySetup // chip records of the family's addresses go to the current device address
    };

    explicit SettingsRecall(QWidget* parent = nullptr, Mode mode = Mode::AsSaved)
        : m_parent(parent), m_mode(mode) {}
    // An empty path asks for the file.
    void run(QString path);

private:
    void apply(const settingsformat::Record& record, const std::optional<SettingsModel>& model);
    void applyShort(const settingsformat::Record& record);
    void applyByte(const settingsformat::Record& record, const std::optional<SettingsModel>& model);
    void applyMicro(const settingsformat::Record& record);
    // Where a chip record goes; nothing for another device.
    std::optional<uint8_t> target(uint8_t device) const;
    void report(const QString& path);

    QWidget* m_parent;
    Mode m_mode;
    int m_skipped = 0;
    bool m_writeFailed = false;
    bool m_stopped = false;
};
