#pragma once

#include <QString>

namespace display::logfile {

// The folder logs are written to: the program folder when it is a writable folder, otherwise
// the user's own data folder for the program (made when missing).
QString folder();
// The full path of a log file of that name in that folder.
QString path(const QString& folder, const QString& name);

} // namespace display::logfile

namespace display {

// A log file open for a run: rows are appended and handed to the system one by one, so that a
// program that is killed loses at most the row being written. A row is in the file whole or not
// at all: a write that fails (a full disk, a size limit) takes back what it wrote of the row.
// Failures give the system's own reason.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, making it and its folder when missing. Gives an empty text
    // when it is open, otherwise what went wrong (to follow "cannot be written: ").
    QString open(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Appends the line and its CR LF. Gives an empty text when the line is in the file,
    // otherwise the reason it is not (the file then ends at its last whole line).
    QString appendLine(const QString& line);

private:
    int m_fd = -1;
};

} // namespace display
