#pragma once

#include "platform/winui/xfcerror.h"

#include <QColor>
#include <QMetaType>
#include <QPalette>
#include <QString>
#include <QVariant>
#include <optional>

// Values cross between a control and its host as automation values. Every conversion between
// them lives here, so that rounding, ranges and errors are the same everywhere.
namespace cm {

namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int DllLoadError = 48;
constexpr int CannotCreateObject = 429;
constexpr int InterfaceNotSupported = 430;
constexpr int NoSuchMember = 438;
} // namespace err

XfcError overflowError();     // 6 "Overflow"
XfcError typeMismatchError(); // 13 "Type mismatch"
XfcError invalidCallError();  // 5 "Invalid procedure call or argument"

// Booleans cross as 16-bit integers: True is -1, False is 0.
constexpr qint16 booleanValue(bool b) {
    return b ? -1 : 0;
}

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double v);

// The number a text holds when the whole text (blanks around it aside) is a number with "."
// as its decimal point; nothing otherwise.
std::optional<double> parseNumber(const QString& text);

// Standard text form: whole numbers below 1E+15 as plain digits, others with at most 15
// significant digits ("1E+15", "1.84467440737096E+19", "0.5"); "." is the decimal point.
QString standardText(double v);

double toDouble(const QVariant& v);  // 13 for a text that is no number
float toSingle(const QVariant& v);   // 6 beyond the float range
quint8 toByte(const QVariant& v);    // rounds half-even; 6 outside 0..255
qint16 toInteger(const QVariant& v); // rounds half-even; 6 outside the 16-bit range
qint32 toLong(const QVariant& v);    // rounds half-even; 6 outside the 32-bit range
quint32 toColor(const QVariant& v);  // a 32-bit colour (a negative long is its two's complement)
bool toBoolean(const QVariant& v);   // numbers: not 0; texts "True"/"False" or numbers
QString toString(const QVariant& v); // Booleans "True"/"False", numbers in standard text form

// Converts an automation value to the type of a property or parameter.
QVariant toType(const QVariant& v, QMetaType type);

// Equality as the property bag sees it: numbers (Booleans included, True being -1) compare by
// value whatever their types, and a numeric text equals a number of the same value.
bool sameValue(const QVariant& a, const QVariant& b);

// Colours are &H00BBGGRR; &H800000nn names system colour nn (5 window, 8 window text, ...).
QColor oleColorToColor(quint32 ole, const QPalette& palette = QPalette());

} // namespace cm
