/*
 * Builds the log's file name, header line, data rows and field texts from values and a locale. The
 * date and time formats are adjusted first and then used by stamp, which also names the file.
 * headerLine and rowLine walk the set in the same way, so values stand under their names as long
 * as both get the same set and checked flags.
 */
#include "display/logtext.h"

#include "display/logcolumns.h"
#include "display/numbertext.h"

#include <cmath>

namespace display::logtext {

namespace {

const QChar Tab = QLatin1Char('\t');

// The short date format with a two-digit year widened to four digits.
QString dateFormat(const QLocale& locale) {
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // "M/d/yy" becomes "M/d/yyyy". A format that has "yyyy" is left alone, since each "yy" in it
    // would be doubled.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The long time format without its time zone ("t" outside quotes) and the blanks around it.
QString timeFormat(const QLocale& locale) {
    const QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : f) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // "h:mm:ss AP t" ends up as "h:mm:ss AP"; a t inside quotes is literal text and stays.
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

// Whatever could still split a path or a line.
QString safeForName(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    return text;
}

} // namespace

QString stamp(const QDateTime& when, const QLocale& locale) {
    QString date = locale.toString(when.date(), dateFormat(locale));
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString time = locale.toString(when.time(), timeFormat(locale));
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    return safeForName(date + QLatin1Char('_') + time);
}

QString fileName(const QDateTime& when, const QLocale& locale) {
    return stamp(when, locale) + QLatin1String(".xls");
}

QString decimal(double value, const QLocale& locale) {
    return generalNumber(value, locale);
}

QString whole(long long value) {
    return QString::number(value);
}

QString status(int status1, int status2) {
    return QLatin1String("0x") + QString::number(status1, 16).toUpper() + QLatin1String(", 0x") +
           QString::number(status2, 16).toUpper();
}

// 0.125 becomes 12.5, then 12, and gives 0.12; 0.375 becomes 37.5, then 38, and gives 0.38.
QString seconds(double value, const QLocale& locale) {
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return generalNumber(std::nearbyint(value * 100) / 100, locale);
}

QString headerLine(const std::vector<int>& set, const std::vector<bool>& checked, const QString& comment) {
    QString line;
    for (int k : set) {
        // checked is indexed by column number, not by position in the set, so it must reach the
        // set's highest column.
        if (!checked[static_cast<size_t>(k)])
            continue;
        // Column 0 alone goes without a Tab in front. If the first checked column is 3, the line
        // starts with a Tab, here and in rowLine alike.
        if (k != 0)
            line += Tab;
        line += QLatin1String(LogColumns[static_cast<size_t>(k)].header);
    }
    QString oneLine = comment;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line + Tab + QLatin1String("Seconds") + Tab + QLatin1String("TimeStamp") + Tab + oneLine;
}

QString rowLine(const std::vector<int>& set, const std::vector<bool>& checked, const QStringList& fields,
                const QString& seconds, const QString& stamp) {
    QString line;
    for (int k : set) {
        if (!checked[static_cast<size_t>(k)])
            continue;
        if (k != 0)
            line += Tab;
        // An empty field still has its Tab, so the values after it keep their columns.
        line += fields.value(k);
    }
    return line + Tab + seconds + Tab + stamp;
}

} // namespace display::logtext
