#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// The conversions of the temperature settings windows.
class TempFields {
public:
    // The Tmin cycle time list: each entry the decreasing time, a run of blanks and the increasing
    // time, so that the two parts stand under their column labels. The index is the 3-bit code.
    static QStringList cycleEntries();
    // The smoothing time list of the second family; the index is the 3-bit code.
    static QStringList smoothingEntries();
    // The number an offset box's text starts with: an optional minus, digits and one decimal
    // point, at least one digit. None when the text starts otherwise.
    static std::optional<double> leadingDecimal(const QString& text);
};

// The THERM timer input window's conversions.
class ThermFields {
public:
    // The shortest interval the window polls at, in milliseconds.
    static constexpr int MinimumInterval = 23;

    // A THERM count (0 to 255) in seconds: (b * 22.76 + 22.76) / 1000.
    static double seconds(int count);
    // Seconds as the window shows them: general format, up to 15 significant digits.
    static QString secondsText(double seconds);
    // The interval for a delay value: the nearest whole millisecond (halves to even), or the
    // minimum for a value below it.
    static int interval(double milliseconds);
};

} // namespace settings
