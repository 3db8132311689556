/*
 * Supplies the list texts and number conversions that the temperature windows use. The functions
 * keep no state and touch no control. The THERM window chains them: a typed delay passes through
 * leadingDecimal and then interval, and a count byte passes through seconds and then secondsText.
 */
#include "settings/tempfields.h"

#include "model/chipio.h"

#include <QLocale>

namespace settings {

QStringList TempFields::cycleEntries() {
    struct Entry {
        const char* decreasing;
        int blanks;
        const char* increasing;
    };
    static constexpr Entry Entries[] = {
        {"8 Cycles (1s)", 18, "16 Cycles (2s)"},        {"16 Cycles (2s)", 16, "32 Cycles (4s)"},
        {"32 Cycles (4s)", 16, "64 Cycles (8s)"},       {"64 Cycles (8s)", 16, "128 Cycles (16s)"},
        {"128 Cycles (16s)", 12, "256 Cycles (32s)"},   {"256 Cycles (32s)", 12, "512 Cycles (64s)"},
        {"512 Cycles (64s)", 12, "1024 Cycles (128s)"}, {"1024 Cycles (128s)", 8, "2048 Cycles (256s)"},
    };
    QStringList out;
    for (const Entry& e : Entries)
        out << QLatin1String(e.decreasing) + QString(e.blanks, QLatin1Char(' ')) +
                   QLatin1String(e.increasing);
    return out;
}

// The order is not by length (17.6s stands before 18s), and sorting it would change the code each
// entry stands for.
QStringList TempFields::smoothingEntries() {
    return {QStringLiteral("35s (0%-100%)"),  QStringLiteral("17.6s (0%-100%)"),
            QStringLiteral("18s (0%-100%)"),  QStringLiteral("7s (0%-100%)"),
            QStringLiteral("4.4s (0%-100%)"), QStringLiteral("3s (0%-100%)"),
            QStringLiteral("1.6s (0%-100%)"), QStringLiteral("0.8s (0%-100%)")};
}

std::optional<double> TempFields::leadingDecimal(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit also accepts digits of other scripts, so the second test keeps the scan to
        // ASCII.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = text.left(i).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

double ThermFields::seconds(int count) {
    return (count * 22.76 + 22.76) / 1000;
}

QString ThermFields::secondsText(double seconds) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(seconds, 'g', 15);
}

int ThermFields::interval(double milliseconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends at the
    // minimum.
    if (!(milliseconds >= MinimumInterval))
        return MinimumInterval;
    return chipio::roundHalfEven(milliseconds);
}

} // namespace settings
