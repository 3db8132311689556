#include "app/settingsfile/settingsrecall.h"

#include "app/endwatch.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/winui/filedialog.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/xfcerror.h"
#include "regmaps/registermap.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"

#include <QFile>

using namespace settingsformat;

namespace {

constexpr int ProgressMax = 100;

void setPanel1(const QString& text) {
    if (MainWindow().setPanelText)
        MainWindow().setPanelText(1, text);
}

bool isFamilyAddress(uint8_t address) {
    return address == 0x2C || address == 0x2D || address == 0x2E;
}

bool isSwitch(uint8_t address) {
    return address == 0x4A || address == 0x4B;
}

const QString BoardText = QStringLiteral("Reading from file, Evaluation Board Configuration");

} // namespace

void SettingsRecall::run(QString path) {
    Progress& progress = ProgressDisplay();
    progress.setMax(ProgressMax);
    progress.setValue(0);

    if (path.isEmpty()) {
        winui::FileDialogRequest request;
        request.kind = winui::FileDialogRequest::Open;
        request.filter = QStringLiteral("Data Files (*.dat)");
        request.parent = m_parent;
        const std::optional<QString> chosen = winui::fileDialog(request);
        if (!chosen || chosen->isEmpty()) {
            setPanel1(QString());
            return;
        }
        path = *chosen;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setPanel1(QString());
        return;
    }
    const QByteArray content = file.readAll();
    file.close();

    const std::optional<SettingsModel> model = currentModel();
    const std::optional<ParsedFile> parsed = parse(content, model);
    if (!parsed) {
        winui::msgBox(QStringLiteral("This file is either corrupt or is the wrong type."),
                      winui::MsgButtons::OK, winui::MsgIcon::Critical,
                      QStringLiteral("Cannot recall from file"), m_parent);
        setPanel1(QString());
        return;
    }

    EndWatch watch;
    for (const std::optional<Record>& step : parsed->steps) {
        progress.setValue(progress.value() + 1);
        if (!step)
            continue;
        try {
            apply(*step, model);
        } catch (const XfcError&) {
            m_stopped = true;
        }
        if (watch.ended())
            return;
        if (m_stopped)
            break;
    }
    progress.setValue(ProgressMax);
    report(path);
    setPanel1(QString());
}

void SettingsRecall::apply(const Record& record, const std::optional<SettingsModel>& model) {
    switch (record.kind) {
    case Record::Short:
        applyShort(record);
        break;
    case Record::Byte:
        applyByte(record, model);
        break;
    case Record::Micro:
        applyMicro(record);
        break;
    }
}

void SettingsRecall::applyShort(const Record& record) {
    const uint8_t address = record.values[0];
    if (!isSwitch(address)) {
        ++m_skipped;
        return;
    }
    bool failed = false;
    ShortWrite(address, record.values[1], &failed);
    m_writeFailed |= failed;
    setPanel1(BoardText);
}

std::optional<uint8_t> SettingsRecall::target(uint8_t device) const {
    const uint8_t current = Chip().DeviceAddress;
    if (!isFamilyAddress(device) && device != current)
        return std::nullopt;
    return m_mode == Mode::EasySetup ? current : device;
}

void SettingsRecall::applyByte(const Record& record, const std::optional<SettingsModel>& model) {
    const std::optional<uint8_t> device = target(record.values[0]);
    if (!device) {
        ++m_skipped;
        return;
    }
    const uint8_t pointer = record.values[1];
    if (model) {
        // The status text shows the register's value before the write, read at the chip's address.
        RegisterMap& map = model->map();
        const QString name = map.RegisterName(pointer);
        const auto shown = static_cast<uint8_t>(map.RegisterAddress(name));
        const uint8_t before = ReadByte(Chip().DeviceAddress, shown);
        setPanel1(QLatin1String("Reading from file,") + hex(shown) + QLatin1Char(' ') + hex(before) +
                  QLatin1Char(' ') + name);
    }
    bool failed = false;
    WriteByte(*device, pointer, record.values[2], &failed);
    m_writeFailed |= failed;
}

void SettingsRecall::applyMicro(const Record& record) {
    setPanel1(BoardText);
    ChipState& chip = Chip();
    if (chip.CommsType != ChipState::CommsUSB)
        return;
    chip.USBBuffer[0] = chip.HeaterControl[0] = record.values[0];
    chip.USBBuffer[1] = chip.HeaterControl[1] = record.values[1];
    int byte0 = record.values[0];
    int byte1 = record.values[1] | 0x30;
    bool failed = false;
    USBMicroWrite(byte0, byte1, &failed);
    m_writeFailed |= failed;
}

void SettingsRecall::report(const QString& path) {
    if (m_skipped > 0)
        winui::msgBox(QStringLiteral("Records for other devices were skipped: ") + QString::number(m_skipped),
                      winui::MsgButtons::OK, winui::MsgIcon::Exclamation,
                      QStringLiteral("There was a Problem!"), m_parent);
    if (m_writeFailed || m_stopped)
        winui::msgBox(QStringLiteral("Not all settings were written."), winui::MsgButtons::OK,
                      winui::MsgIcon::Exclamation, QStringLiteral("Data was not loaded."), m_parent);
    else
        winui::msgBox(QStringLiteral("Evaluation board data was loaded from") + QLatin1Char('\r') + path,
                      winui::MsgButtons::OK, winui::MsgIcon::Information, QStringLiteral("Data was loaded."),
                      m_parent);
}
