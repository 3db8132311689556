/*
 * Converts between digit texts and doubles in four number bases and decides which keys and texts a
 * box of a given width accepts. Texts become numbers by adding up digit weights, or through
 * leadingNumber() for decimals; numbers become texts through bit tests with bigAnd(), a 32-bit
 * conversion or repeated division by 16. exceedsMax() judges a text and correctedText() rebuilds
 * it. Since correctedText() replaces a decimal text with the limit without looking at it,
 * exceedsMax() has to be asked first. No state is kept between calls.
 */
#include "controls/textbox/numberbase.h"

#include "platform/controlmodel/automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace zaltxt {

namespace {

double power(int base, int exponent) {
    return std::pow(double(base), exponent);
}

// Characters that are no hexadecimal digit count as 0, so they keep their place in a number: "1G"
// weighs the same as "10".
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 0;
}

// A single character read as a leading number: its digit value for 0-9, else 0.
int decimalDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// The range is tested before the casts because converting a double outside the qint32 range is
// undefined in C++.
qint32 and32(double a, double b) {
    if (a < -2147483648.0 || a > 2147483647.0 || b < -2147483648.0 || b > 2147483647.0)
        throw cm::overflowError();
    return qint32(a) & qint32(b);
}

QString withPrefix(const char* member, const XfcError& e) {
    return QString::fromLatin1(member) + QStringLiteral(": ") + e.description();
}

// Skips every leading character of digit value 0, so "00FF" gives 2. The count compares widths
// without a conversion that might round.
int significantLength(const QString& text) {
    int i = 0;
    while (i < text.size() && digitValue(text[i]) == 0)
        ++i;
    return int(text.size()) - i;
}

bool isPlainBinary(const QString& text) {
    for (QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    return true;
}

// Roughly the decimal exponent of a number text's magnitude ("123e5" gives 8, "0.001" -2).
long magnitudeExponent(const std::string& n) {
    long exponent = 0;
    const size_t e = n.find('e');
    if (e != std::string::npos) {
        // The cap at 100000 keeps a very long exponent from overflowing the long; only the sign of
        // the final result matters to the caller.
        for (size_t i = e + 1; i < n.size(); ++i) {
            if (n[i] >= '0' && n[i] <= '9')
                exponent = std::min(exponent * 10 + (n[i] - '0'), 100000L);
        }
        // The search starts at the "e", so a minus sign in front of the mantissa is not mistaken
        // for a negative exponent.
        if (n.find('-', e) != std::string::npos)
            exponent = -exponent;
    }
    const std::string mantissa = n.substr(0, e);
    long digits = 0;
    bool seenPoint = false, seenNonZero = false;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0')
                seenNonZero = true;
            if (!seenPoint && seenNonZero)
                ++digits;
            else if (seenPoint && !seenNonZero)
                --digits;
        }
    }
    return digits + exponent;
}

bool isPlainOctal(const QString& text) {
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('7'))
            return false;
    }
    return true;
}

// Bits a plain octal number needs, counted exactly from its digits.
int octalBitLength(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    if (i == text.size())
        return 0;
    const int top = text[i].unicode() - '0';
    // Each digit after the first significant one adds 3 bits, and the first adds 1 to 3. "377"
    // gives 6 + 2 = 8 and still fits two nibbles; "400" gives 6 + 3 = 9 and does not.
    return 3 * int(text.size() - i - 1) + (top >= 4 ? 3 : top >= 2 ? 2 : 1);
}

int octalCutLength(int nibbles) {
    return int(cm::roundHalfEven(4.0 * nibbles / 3.0));
}

} // namespace

double leadingNumber(const QString& text) {
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        // Dropping blanks first lets "1 2 3" read as 123. Characters beyond ASCII become 0x7f,
        // which ends the number; a bare narrowing to char could turn one into a digit.
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    std::string n;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        n.push_back(s[i++]);
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            n.push_back(s[i]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            n.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // The exponent is added only if at least one digit follows, so "12E" reads 12. D is rewritten
    // to "e" because from_chars() knows no other letter: "1D3" becomes "1e3", which is 1000.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.push_back(s[j++]);
        bool expDigits = false;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            exp.push_back(s[j]);
            expDigits = true;
        }
        if (expDigits)
            n += exp;
    }
    // from_chars() accepts a leading minus but no leading plus, so the plus is stepped over.
    const char* first = n.data();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, n.data() + n.size(), v);
    // On this error from_chars() leaves v untouched and does not say whether the number was too
    // large or too small, so the text's magnitude has to decide.
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double: tiny magnitudes read as 0, huge ones as an infinity of their sign.
        return magnitudeExponent(n) > 0 ? (n[0] == '-' ? -INFINITY : INFINITY) : 0.0;
    }
    return v;
}

QString signedText(double v) {
    const QString t = cm::standardText(v);
    return v < 0 ? t : QStringLiteral(" ") + t;
}

double maxValue(int nibbles) {
    const double top = std::ldexp(1.0, 4 * nibbles);
    // Up to 13 nibbles the limit has at most 52 bits and is exact. For 14, 2^56 - 1 would round up
    // to 2^56, so the next double below is taken, 2^56 - 8.
    return nibbles <= 13 ? top - 1 : std::nextafter(top, 0.0);
}

double maxDecimal(int nibbles) {
    const double m = std::ldexp(1.0, 4 * nibbles) - 1; // as the double sees it
    return leadingNumber(cm::standardText(m));
}

// Works down through the weights 2^48, 2^32 and 2^16 and takes each part off before the next. For
// 65541 and 65537 the 2^16 parts give 1 & 1 and the rests 5 & 1, together 65537. floor() keeps the
// rests non-negative for negative numbers too, so -1 acts as all bits set.
double bigAnd(double a, double b) {
    double r = 0;
    for (double w : {std::ldexp(1.0, 48), std::ldexp(1.0, 32), 65536.0}) {
        const double qa = std::floor(a / w), qb = std::floor(b / w);
        r += double(and32(qa, qb)) * w;
        a -= qa * w;
        b -= qb * w;
    }
    return r + double(and32(cm::roundHalfEven(a), cm::roundHalfEven(b)));
}

double binToValue(const QString& text) {
    const int length = int(text.size());
    if (length > 32767 || length > 1024)
        throw cm::overflowError();
    double sum = 0;
    // The last character weighs 2^0. A digit above 1 is not refused but counts with its value:
    // "12" gives 2 + 2 = 4.
    for (int i = 0; i < length; ++i)
        sum += decimalDigit(text[length - 1 - i]) * std::ldexp(1.0, i);
    if (!std::isfinite(sum))
        throw cm::overflowError();
    return sum;
}

double octToValue(const QString& text) {
    const int length = int(text.size());
    // The first of 342 characters weighs 8^341 = 2^1023, the last power of 8 a double can hold.
    // Larger leading digits can still push the sum to infinity, hence the second check after the
    // loop.
    if (length > 342)
        throw cm::overflowError();
    double sum = 0;
    for (int i = 1; i <= length; ++i)
        sum += decimalDigit(text[length - i]) * power(8, i - 1);
    if (!std::isfinite(sum))
        throw cm::overflowError();
    return sum;
}

double hexToValue(const QString& text) {
    const int length = int(text.size());
    if (length > 255)
        throw cm::overflowError();
    double sum = 0;
    for (int b = 0; b < length; ++b)
        sum += digitValue(text[length - 1 - b]) * power(16, b);
    const double cap = 1.84467440737096E+19;
    return sum > cap ? cap : sum;
}

QString valueToBin(double v) {
    QString s;
    // Adds bits from the lowest up until the text is worth v. For 5 it goes "1", "01", "101" and
    // stops. The empty text is worth 0, so 0 and negative numbers end the loop before the first
    // bit.
    for (int x = 0; binToValue(s) < v; ++x) {
        const double bit = std::ldexp(1.0, x);
        s.prepend(bigAnd(v, bit) == bit ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return s;
}

QString valueToBinPadded(double v, int nibbles) {
    QString s;
    for (int x = 0; x <= 4 * nibbles; ++x) {
        const double bit = std::ldexp(1.0, x);
        s.prepend(bigAnd(v, bit) == bit ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return s;
}

QString thirtyTwoBitDigits(double v, int radix) {
    const double r = cm::roundHalfEven(v);
    // Written as a negated range test so that a NaN, for which every comparison is false, is
    // reported as an overflow too.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw cm::overflowError();
    // The step through qint32 gives negatives their two's complement: -1 becomes "FFFFFFFF" in
    // base 16.
    return QString::number(quint32(qint32(r)), radix).toUpper();
}

QString valueToOct(double v) {
    return thirtyTwoBitDigits(v, 8);
}

QString valueToHex(double v, int nibbles) {
    QString text;
    // Numbers above the signed 32-bit range are split by division, so 4294967296 gives
    // "100000000". The rest, negatives included, take the 32-bit route; padLeft() never shortens,
    // so -1 keeps its eight digits even for two nibbles.
    if (v > 2147483647.0) {
        // Every bit of the whole number, exact up to 2^53.
        double r = cm::roundHalfEven(v);
        if (!std::isfinite(r))
            throw cm::overflowError();
        static const char digits[] = "0123456789ABCDEF";
        while (r > 0) {
            text.prepend(QLatin1Char(digits[int(std::fmod(r, 16.0))]));
            r = std::floor(r / 16.0);
        }
    } else {
        text = thirtyTwoBitDigits(v, 16);
    }
    return padLeft(text, nibbles);
}

QString valueToHexStr(double v, int nibbles) {
    static const char digits[] = "0123456789ABCDEF";
    QString b = valueToBinPadded(v, nibbles);
    QString result;
    const int groups = int(b.size()) / 4;
    for (int g = 0; g < groups; ++g) {
        result.prepend(QLatin1Char(digits[int(binToValue(b.right(4)))]));
        b.chop(4);
    }
    // The padded text has 4n + 1 digits, so one bit is left after the full groups. With two
    // nibbles, 511 is nine ones and gives "1FF".
    if (!b.isEmpty())
        result.prepend(QLatin1Char(digits[int(binToValue(b))]));
    int zeros = 0;
    while (zeros < result.size() && result[zeros] == QLatin1Char('0'))
        ++zeros;
    return result.mid(zeros);
}

QString octalOfMax(int nibbles) {
    const int bits = 4 * nibbles;
    if (bits == 0)
        return QStringLiteral("0");
    const int length = (bits + 2) / 3;
    const int topBits = bits % 3;
    QString s(length, QLatin1Char('7'));
    // The first digit covers only the bits left over from groups of three. For two nibbles that is
    // 8 % 3 = 2 bits, so it becomes 3 and the text "377".
    if (topBits != 0)
        s[0] = QLatin1Char(char('0' + (1 << topBits) - 1));
    return s;
}

quint8 keyAnswer(int base, quint8 code) {
    switch (base) {
    case AnyCharacter0:
        return code;
    case Binary1:
        return code == '0' || code == '1' ? code : 0;
    case Decimal2:
        return (code >= '0' && code <= '9') || code == '.' ? code : 0;
    case Oct3:
        return code >= '0' && code <= '7' ? code : 0;
    case Hex4:
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'F'))
            return code;
        if (code >= 'a' && code <= 'f')
            return code - 32;
        return 0;
    default:
        return 0;
    }
}

bool exceedsMax(int base, int nibbles, const QString& text) {
    switch (base) {
    case Binary1:
        try {
            if (isPlainBinary(text)) {
                binToValue(text); // a text too long to convert is reported, not rebuilt
                // Counts digits instead of comparing numbers, which stays exact where a double
                // would round. Texts with other characters have no such shortcut and go by their
                // value.
                return significantLength(text) > 4 * nibbles;
            }
            return binToValue(text) >= std::ldexp(1.0, 4 * nibbles);
        } catch (const XfcError& e) {
            throw XfcError(e.number(), withPrefix("ConvertBinStrToDec", e));
        }
    case Decimal2:
        // Only the upper side is tested, so a negative number never exceeds the limit, while an
        // infinity always does.
        return leadingNumber(text) > maxDecimal(nibbles);
    case Oct3:
        try {
            const double v = octToValue(text); // a text too long to convert is reported
            if (isPlainOctal(text))
                return octalBitLength(text) > 4 * nibbles;
            return v > maxDecimal(nibbles);
        } catch (const XfcError& e) {
            throw XfcError(e.number(), withPrefix("ConvertOctStrToDec", e));
        }
    case Hex4:
        if (text.size() > 255)
            throw XfcError(cm::err::Overflow, QStringLiteral("ConvertHexStrToDec: Overflow"));
        return significantLength(text) > nibbles;
    default:
        return false;
    }
}

QString correctedText(int base, int nibbles, const QString& text) {
    switch (base) {
    case Binary1: {
        // Keeps the lowest 4n digits behind a fixed "0": for one nibble "11010" becomes "01010".
        // Other texts get the same shape by value, so "12", worth 4, becomes "00100".
        if (isPlainBinary(text))
            return QStringLiteral("0") + padLeft(text.right(4 * nibbles), 4 * nibbles);
        return valueToBinPadded(std::fmod(binToValue(text), std::ldexp(1.0, 4 * nibbles)), nibbles);
    }
    case Decimal2:
        return signedText(std::ldexp(1.0, 4 * nibbles) - 1);
    case Oct3: {
        const QString cut = text.left(octalCutLength(nibbles));
        // For two nibbles the cut keeps three digits. "1234" becomes "123", which needs 7 bits and
        // stays; "7777" becomes "777", which needs 9 and is replaced by "377".
        return exceedsMax(Oct3, nibbles, cut) ? octalOfMax(nibbles) : cut;
    }
    case Hex4:
        return text.left(nibbles);
    default:
        return text;
    }
}

QString padLeft(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

} // namespace zaltxt
