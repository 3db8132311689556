#include "app/settingsfile/settingssave.h"

#include "app/endwatch.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/filesizesignal/filesizesignal.h"
#include "platform/winui/filedialog.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/xfcerror.h"
#include "regmaps/registermap.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"

#include <QSaveFile>

using namespace settingsformat;

namespace {

constexpr int ProgressMax = 130;
constexpr uint8_t SwitchU3 = 0x4B;
constexpr uint8_t SwitchU4 = 0x4A;
constexpr uint8_t Configuration1 = 0x40;

// A read that did not deliver the chip's value: the save must not store it.
struct ReadFailed {};

// A write the file did not take whole (a full disk, a file-size limit): the file being replaced
// must stay as it is.
struct WriteFailed {};

void setPanel1(const QString& text) {
    if (MainWindow().setPanelText)
        MainWindow().setPanelText(1, text);
}

void put(QIODevice& out, const QByteArray& bytes) {
    if (out.write(bytes) != bytes.size())
        throw WriteFailed();
}

void line(QIODevice& out, const QString& text) {
    put(out, text.toLatin1() + "\r\n");
}

uint8_t readRegister(uint8_t pointer) {
    bool failed = false;
    const uint8_t value = ReadByte(Chip().DeviceAddress, pointer, &failed);
    if (failed)
        throw ReadFailed();
    return value;
}

uint8_t readSwitch(uint8_t address) {
    bool failed = false;
    const uint8_t value = ShortRead(address, &failed);
    if (failed)
        throw ReadFailed();
    return value;
}

// Drops the half-written file: the temporary file goes, the file it was to replace stays.
void discard(QSaveFile& file) {
    if (!file.isOpen())
        return;
    file.cancelWriting();
    file.commit();
}

} // namespace

void SettingsSave::run() {
    Progress& progress = ProgressDisplay();
    progress.setMax(ProgressMax);
    progress.setValue(0);

    winui::FileDialogRequest request;
    request.kind = winui::FileDialogRequest::Save;
    request.filter = QStringLiteral("Data Files (*.dat)");
    request.parent = m_parent;
    const std::optional<QString> chosen = winui::fileDialog(request);
    if (!chosen) {
        // A cancelled dialog counts as an error.
        failed();
        return;
    }
    const QString path = *chosen;
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".dat"), Qt::CaseSensitive)) {
        winui::msgBox(
            QStringLiteral("Either an invalid filename or no file was selected, no settings were loaded."),
            winui::MsgButtons::OK, winui::MsgIcon::Exclamation, QStringLiteral("There was a Problem!"),
            m_parent);
        return;
    }

    ignoreFileSizeSignal();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failed();
        return;
    }
    EndWatch watch([&file] { discard(file); });
    setPanel1(QStringLiteral("Writing to file"));
    bool complete = true;
    try {
        writeFile(file, currentModel());
    } catch (const ReadFailed&) {
        complete = false;
    } catch (const WriteFailed&) {
        complete = false;
    } catch (const XfcError&) {
        complete = false;
    }
    if (watch.ended())
        return;
    // The lines wait in the file's buffer; commit() flushes them too but does not notice when that
    // flush fails, and would put a cut-off file in place of the old one.
    if (complete && (!file.flush() || file.error() != QFileDevice::NoError))
        complete = false;
    if (!complete) {
        discard(file);
        failed();
        return;
    }
    if (!file.commit()) {
        failed();
        return;
    }
    progress.setValue(ProgressMax);
    winui::msgBox(QStringLiteral("Evaluation board data was saved to") + QLatin1Char('\r') + path,
                  winui::MsgButtons::OK, winui::MsgIcon::Information, QStringLiteral("Data was saved."),
                  m_parent);
    setPanel1(QString());
}

void SettingsSave::writeFile(QIODevice& out, const std::optional<SettingsModel>& model) {
    ChipState& chip = Chip();
    if (model)
        line(out, headerLine(*model));

    line(out, shortRecord(SwitchU3, readSwitch(SwitchU3)));
    setPanel1(QStringLiteral("Writing to file, Evaluation Board Configuration"));
    line(out, shortRecord(SwitchU4, readSwitch(SwitchU4)));

    if (chip.CommsType == ChipState::CommsUSB) {
        bool failed = false;
        USBMicroRead(&failed);
        if (failed)
            throw ReadFailed();
        chip.HeaterControl[0] = chip.USBBuffer[0];
        chip.HeaterControl[1] = chip.USBBuffer[1];
        line(out, microRecord(chip.HeaterControl[0], chip.HeaterControl[1]));
    }

    Progress& progress = ProgressDisplay();
    RegisterMap* map = model ? &model->map() : nullptr;
    // The XFC5231 reads a register for its record first and then for the status text; the
    // other models the other way round. Both reads are made, as the chip sees them.
    const bool recordFirst = chip.Is5231();
    for (int a = 0x00; a <= 0x7F; ++a) {
        progress.setValue(progress.value() + 1);
        if (!map)
            continue;
        const QString name = map->RegisterName(static_cast<uint8_t>(a));
        if (name.isEmpty())
            continue;
        const uint8_t pointer = static_cast<uint8_t>(a);
        uint8_t recorded = 0;
        uint8_t shown = 0;
        if (recordFirst) {
            recorded = readRegister(pointer);
            shown = readRegister(pointer);
        } else {
            shown = readRegister(pointer);
            recorded = readRegister(pointer);
        }
        line(out, byteRecord(chip.DeviceAddress, pointer, recorded, name));
        setPanel1(QLatin1String("Writing to file,") + hex(a) + QLatin1Char(' ') + hex(shown) +
                  QLatin1Char(' ') + name);
    }

    put(out, "\r\r\n\r\r\n");
    line(out, model ? QLatin1String(model->blockOpening) : QString());
    if (map) {
        for (int a = 0x7F; a >= 0x00; --a) {
            const uint8_t pointer = static_cast<uint8_t>(a);
            if (pointer == Configuration1)
                continue;
            const QString name = map->RegisterName(pointer);
            if (name.isEmpty() || map->ReadOnly(pointer))
                continue;
            const uint8_t value = readRegister(pointer);
            if (value != map->DefaultRegisterValue(pointer))
                line(out, blockEntry(pointer, value, name));
        }
        // Configuration 1 holds the start bit, so it is always the last entry.
        const uint8_t value = readRegister(Configuration1);
        if (value != map->DefaultRegisterValue(Configuration1))
            line(out, blockEntry(Configuration1, value, map->RegisterName(Configuration1)));
    }
    line(out, blockClosing());
}

void SettingsSave::failed() {
    winui::msgBox(QStringLiteral("Error Trapped"), winui::MsgButtons::OK, winui::MsgIcon::Information,
                  QStringLiteral("Data was not saved."), m_parent);
    setPanel1(QString());
}
