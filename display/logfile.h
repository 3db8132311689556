#pragma once

#include <QString>

namespace display::logfile {

// The folder logs are written to: the program folder when it is a writable folder, otherwise
// the user's own data folder for the program (made when missing).
QString folder();
// The full path of a log file of that name in that folder.
QString path(const QString& folder, const QString& name);

// Appends one line and its CR LF to the file (made when missing): opened, written, flushed and
// closed in one step, so that no line is left half written or the file left open. Gives an empty
// text when the line is in the file, otherwise the reason it is not.
QString appendLine(const QString& path, const QString& line);

} // namespace display::logfile
