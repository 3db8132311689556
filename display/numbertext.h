#pragma once

#include <QLocale>
#include <QString>

namespace display {

// A number as the general number format writes it: at most 15 significant digits, no trailing
// zeros, no decimal point for a whole value, no digit grouping, the locale's decimal separator
// (25.25, 1234, -4.75, 0.062).
QString generalNumber(double value, const QLocale& locale = QLocale());

} // namespace display
