/*
 * Replays a settings file to the board and chip in two stages. First run gets the path,
 * readSettingsFile fetches the bytes and parse checks them; a failure up to here ends in a message
 * with nothing sent. Then apply sends the records one by one in file order, and report tells the
 * user the outcome from the skip count and the two failure flags gathered on the way. run does not
 * reset these members, so an object serves for one recall.
 */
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

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace settingsformat;

namespace {

constexpr int ProgressMax = 100;

// The main window's callback may be unset; the text is then dropped.
void setPanel1(const QString& text) {
    if (MainWindow().setPanelText)
        MainWindow().setPanelText(1, text);
}

// target accepts these addresses whatever the current device address is.
bool isFamilyAddress(uint8_t address) {
    return address == 0x2C || address == 0x2D || address == 0x2E;
}

// applyShort writes to these two addresses and to no others.
bool isSwitch(uint8_t address) {
    return address == 0x4A || address == 0x4B;
}

const QString BoardText = QStringLiteral("Reading from file, Evaluation Board Configuration");

// A settings file is about 6 KB; anything much larger is not one, and is not read whole.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The CR characters put heading, path and reason on separate lines of the message box.
QString problem(const char* what, const QString& path, const QString& reason) {
    return QLatin1String(what) + QLatin1Char('\r') + path + QLatin1Char('\r') + reason;
}

QString cannotOpen(const QString& path, const QString& reason) {
    return problem("Cannot open the file:", path, reason);
}

// Why a file of this type is no settings file; empty for a regular file.
QString typeProblem(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder.");
    if (!S_ISREG(mode))
        return QStringLiteral("It is not a regular file.");
    return QString();
}

const QString TooLarge = QStringLiteral("It is larger than 1 MiB.");

// Owns an open file descriptor, so that each early return of readSettingsFile closes it. Copying
// is forbidden because two owners would close the same number twice, the second time perhaps
// hitting a file opened since.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        // A failed open leaves -1 here, which must not be closed.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The bytes of a settings file, or nothing with the text that tells the user why. Only a regular
// file of at most MaxFileSize bytes is read: its type is known before it is opened, so a pipe
// never blocks the program and a device never fills its memory.
std::optional<QByteArray> readSettingsFile(const QString& path, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // stat follows symbolic links, so a link is judged by the file it points to.
    if (::stat(name.constData(), &info) != 0) {
        why = cannotOpen(path, qt_error_string(errno));
        return std::nullopt;
    }
    QString reason = typeProblem(info.st_mode);
    // Refuses a file already too large before opening it; the read below enforces the limit again,
    // on the bytes it really gets.
    if (reason.isEmpty() && info.st_size > MaxFileSize)
        reason = TooLarge;
    if (!reason.isEmpty()) {
        why = cannotOpen(path, reason);
        return std::nullopt;
    }
    // Without blocking: should the path have become a pipe since, the open does not wait for a writer.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        why = cannotOpen(path, qt_error_string(errno));
        return std::nullopt;
    }
    // The path may name another file by now than at the first check, so the type is tested again
    // on what was actually opened.
    if (::fstat(fd.get(), &info) != 0) {
        // The error text is made before returning, while errno still belongs to fstat; closing the
        // descriptor could change it.
        why = cannotOpen(path, qt_error_string(errno));
        return std::nullopt;
    }
    reason = typeProblem(info.st_mode);
    if (!reason.isEmpty()) {
        why = cannotOpen(path, reason);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that has grown since from one that fits.
    QByteArray content(MaxFileSize + 1, Qt::Uninitialized);
    qsizetype got = 0;
    // read may deliver less than asked for, so it is repeated until the buffer is full or it
    // returns 0 at the end of the file. A call interrupted by a signal is tried again and is no
    // error.
    while (got < content.size()) {
        const ssize_t n = ::read(fd.get(), content.data() + got, static_cast<size_t>(content.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = problem("Cannot read the file:", path, qt_error_string(errno));
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    // A file of exactly 1048576 bytes passes; the buffer holds one more, and filling it means the
    // file is too large.
    if (got > MaxFileSize) {
        why = cannotOpen(path, TooLarge);
        return std::nullopt;
    }
    // Cuts off the rest of the buffer, which was never initialized.
    content.truncate(got);
    return content;
}

// Ends a recall that has sent nothing: shows the reason, then clears the status text once the box
// returns.
void refuse(const QString& text, QWidget* parent) {
    winui::msgBox(text, winui::MsgButtons::OK, winui::MsgIcon::Critical,
                  QStringLiteral("Cannot recall from file"), parent);
    setPanel1(QString());
}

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
        // A cancelled dialog ends the recall without a message.
        if (!chosen || chosen->isEmpty()) {
            setPanel1(QString());
            return;
        }
        path = *chosen;
    }

    QString why;
    const std::optional<QByteArray> content = readSettingsFile(path, why);
    if (!content) {
        refuse(why, m_parent);
        return;
    }

    // Taken once, so the header check and the register names of the whole replay rest on the same
    // model.
    const std::optional<SettingsModel> model = currentModel();
    const std::optional<ParsedFile> parsed = parse(*content, model);
    if (!parsed) {
        refuse(QStringLiteral("This file is either corrupt or is the wrong type."), m_parent);
        return;
    }

    EndWatch watch;
    for (const std::optional<Record>& step : parsed->steps) {
        // Advances for each field of the file, not just for those that hold a record.
        progress.setValue(progress.value() + 1);
        if (!step)
            continue;
        try {
            apply(*step, model);
        } catch (const XfcError&) {
            // An XfcError ends the replay, whereas a write that merely reports failure sets
            // m_writeFailed and the next record still follows. Records sent before are not taken
            // back in either case.
            m_stopped = true;
        }
        // Tested before m_stopped, so that once the watch has ended, neither the progress nor the
        // windows are touched again, even if this step threw.
        if (watch.ended())
            return;
        if (m_stopped)
            break;
    }
    // The number of steps need not be 100, so the end value is set outright, also after a stop.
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

// Records for addresses other than the two switches are counted and not sent.
void SettingsRecall::applyShort(const Record& record) {
    const uint8_t address = record.values[0];
    if (!isSwitch(address)) {
        ++m_skipped;
        return;
    }
    bool failed = false;
    ShortWrite(address, record.values[1], &failed);
    // Failures add up: a later successful write does not clear the flag.
    m_writeFailed |= failed;
    setPanel1(BoardText);
}

// With the current address 0x2D, a record for 0x2C goes to 0x2C in AsSaved mode and to 0x2D in
// EasySetup mode; one for 0x50 gives nothing in both. A device outside the family is accepted when
// it is the current address.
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
        // Must come before the write, or the text would show the new value. If this read throws,
        // the record is not written.
        const uint8_t before = ReadByte(Chip().DeviceAddress, shown);
        setPanel1(QLatin1String("Reading from file,") + hex(shown) + QLatin1Char(' ') + hex(before) +
                  QLatin1Char(' ') + name);
    }
    bool failed = false;
    // The pointer comes straight from the file; the register map serves the status text alone, so
    // the write is made without a model too.
    WriteByte(*device, pointer, record.values[2], &failed);
    m_writeFailed |= failed;
}

void SettingsRecall::applyMicro(const Record& record) {
    setPanel1(BoardText);
    ChipState& chip = Chip();
    // Over another connection the record is passed over and does not count as skipped.
    if (chip.CommsType != ChipState::CommsUSB)
        return;
    chip.USBBuffer[0] = chip.HeaterControl[0] = record.values[0];
    chip.USBBuffer[1] = chip.HeaterControl[1] = record.values[1];
    int byte0 = record.values[0];
    // Bits 4 and 5 are set just in the byte that is sent, while the chip state keeps the file's
    // value: 0x05 is stored as 0x05 and sent as 0x35.
    int byte1 = record.values[1] | 0x30;
    bool failed = false;
    USBMicroWrite(byte0, byte1, &failed);
    m_writeFailed |= failed;
}

// Up to two boxes appear, one after the other. Skipped records alone do not count as failure, so
// their box is followed by the one saying that the data was loaded; a failed write or a stop gives
// the warning instead.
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
