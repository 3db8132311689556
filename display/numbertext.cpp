/*
 * Turns a double into text through a copy of the locale that leaves out digit grouping.
 */
#include "display/numbertext.h"

#include <cmath>

namespace display {

QString generalNumber(double value, const QLocale& locale) {
    if (value == 0)
        value = 0; // no "-0"
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

} // namespace display
