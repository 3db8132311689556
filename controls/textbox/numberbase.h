#pragma once

#include <QString>
#include <QtGlobal>

// The numeric core of the number entry box: texts in four number bases and the numbers they
// stand for. Pure functions; failures are XfcErrors (6 overflow). The box decides which of
// them it reports and how.
namespace zaltxt {

enum tNumberBase : int { AnyCharacter0 = 0, Binary1 = 1, Decimal2 = 2, Oct3 = 3, Hex4 = 4 };

// Reads the number at the front of a text: blanks, tabs and line feeds are skipped wherever
// they stand, then a sign, digits with one "." and an exponent (E or D) are read; the first
// character that cannot continue the number ends it. No number reads 0; beyond the double
// range reads as an infinity.
double leadingNumber(const QString& text);

// The signed text form: the standard text form with a blank in front of a number that is not
// negative (" 255", "-5").
QString signedText(double v);

// Largest value a box of `nibbles` digits holds: 2^(4n) - 1, which is exact up to 13 nibbles;
// above that the nearest double below 2^(4n), so the value keeps to 4n bits.
double maxValue(int nibbles);
// The decimal limit: 2^(4n) - 1 taken in double and rounded to 15 significant digits.
double maxDecimal(int nibbles);

// Bitwise And of two whole numbers held as doubles, in 32-bit chunks; 6 from 2^79 on.
double bigAnd(double a, double b);

// Text to number. Every character counts with its digit value (others as 0).
double binToValue(const QString& text); // 6 beyond 1024 characters or the double range
double octToValue(const QString& text); // 6 beyond 342 characters or the double range
double hexToValue(const QString& text); // 6 beyond 255 characters; caps at 1.84467440737096E+19

// Number to text.
QString valueToBin(double v);                    // no leading zeros; "" for 0 and below; 6 for fractions
QString valueToBinPadded(double v, int nibbles); // bits 4n down to 0: 4n + 1 digits
QString valueToOct(double v);                    // 32-bit octal digits; 6 outside the 32-bit range
QString valueToHex(double v, int nibbles);       // every bit of a whole number, at least `nibbles` digits
QString valueToHexStr(double v, int nibbles);    // bits 0 to 4n, no leading zeros ("" for 0)
QString thirtyTwoBitDigits(double v, int radix); // two's complement of negatives; 6 outside 32 bits
QString octalOfMax(int nibbles);                 // octal digits of 2^(4n) - 1 ("377" for 2)

// The key filter's answer for a character code in a base (0 discards it). Backspace, 127 and
// Enter are the caller's business.
quint8 keyAnswer(int base, quint8 code);

// Range check. exceedsMax() throws an XfcError whose description names the conversion that
// failed ("ConvertHexStrToDec: Overflow") when the text is too long to convert.
bool exceedsMax(int base, int nibbles, const QString& text);
// The text after a check: binary texts are always rebuilt to 4n + 1 digits; an overflowing
// decimal text becomes the limit, an octal one is cut (or becomes the limit's digits when the
// cut text still exceeds it), a hexadecimal one keeps its first `nibbles` characters.
QString correctedText(int base, int nibbles, const QString& text);

QString padLeft(const QString& text, int width); // "0" in front up to `width` characters

} // namespace zaltxt
