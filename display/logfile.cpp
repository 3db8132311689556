/*
 * Finds the log's folder and appends lines to a file through a POSIX descriptor. LogFile::open
 * leaves the descriptor in m_fd, appendLine writes through it, and close or the destructor gives
 * it back; -1 stands for no open file. Errors travel as text, so callers test for an empty string.
 */
#include "display/logfile.h"

#include "platform/filesizesignal/filesizesignal.h"
#include "platform/winui/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace display::logfile {

QString folder() {
    const QString program = winui::programFolder();
    const QFileInfo info(program);
    if (info.isDir() && info.isWritable())
        return program;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Made now where it can be; opening the log file says why it could not.
    QDir().mkpath(data);
    return data;
}

QString path(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

} // namespace display::logfile

namespace display {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

LogFile::~LogFile() {
    close();
}

QString LogFile::open(const QString& path) {
    close();
    const QString folder = QFileInfo(path).absolutePath();
    std::error_code made;
    // An existing folder is no error here, so made is set just for a real failure.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), made);
    if (made)
        return QStringLiteral("the folder %1 could not be created: %2")
            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(made.message().c_str()));
    const QByteArray name = QFile::encodeName(path);
    do {
        // O_APPEND puts each write at the file's current end, so earlier runs' lines stay.
        m_fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return systemReason(errno);
    return {};
}

void LogFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close do nothing; the system may already have given the old number to another
    // file.
    m_fd = -1;
}

QString LogFile::appendLine(const QString& line) {
    if (m_fd < 0)
        return systemReason(EBADF);
    ignoreFileSizeSignal();
    // The size before the row is what a failed write cuts the file back to.
    struct stat before {};
    if (::fstat(m_fd, &before) != 0)
        return systemReason(errno);
    const QByteArray bytes = (line + QLatin1String("\r\n")).toLocal8Bit();
    const char* data = bytes.constData();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        // write may take fewer bytes than asked; the loop then goes on with the rest.
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Kept before ftruncate can change errno. A write of 0 bytes sets no errno, so ENOSPC
            // takes its place.
            const int error = written < 0 ? errno : ENOSPC;
            // Take back the part of the row that made it, so the file ends on a whole row.
            while (::ftruncate(m_fd, before.st_size) != 0 && errno == EINTR) {
            }
            return systemReason(error);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

} // namespace display
