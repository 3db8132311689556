#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

// The text of the log file: its name, the header line, the data rows and their fields.
namespace display::logtext {

// The date and time as the log names them: the short date (with the full year) with "/" made
// "-", "_", the long time without time zone with ":" made "-"; any "/", "\" or control character
// left becomes "-" too. en-US: "12-16-2024_8-27-05 AM".
QString stamp(const QDateTime& when, const QLocale& locale = QLocale());
// The log file's name: the stamp and ".xls".
QString fileName(const QDateTime& when, const QLocale& locale = QLocale());

// Field texts.
QString decimal(double value, const QLocale& locale = QLocale()); // 15 significant digits
QString whole(long long value);
QString status(int status1, int status2); // "0x5, 0xC0"
// Seconds rounded to 2 decimals, a half to the even digit.
QString seconds(double value, const QLocale& locale = QLocale());

// A header line: the names of the checked columns of the set, "Seconds", "TimeStamp" and the
// comment (CR and LF as blanks, so that it stays one line); TAB-separated, no line end.
QString headerLine(const std::vector<int>& set, const std::vector<bool>& checked, const QString& comment);
// A data row: the fields of the checked columns of the set (fields indexed by column), the
// seconds and the stamp; TAB-separated, no line end.
QString rowLine(const std::vector<int>& set, const std::vector<bool>& checked, const QStringList& fields,
                const QString& seconds, const QString& stamp);

} // namespace display::logtext
