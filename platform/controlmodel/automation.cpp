#include "platform/controlmodel/automation.h"

#include <QFont>
#include <QLocale>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace cm {

XfcError overflowError() {
    return XfcError(err::Overflow, QStringLiteral("Overflow"));
}
XfcError typeMismatchError() {
    return XfcError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}
XfcError invalidCallError() {
    return XfcError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

double roundHalfEven(double v) {
    // NaN and the infinities pass through unrounded; rangeChecked turns them away afterwards.
    if (!std::isfinite(v))
        return v;
    // Flooring keeps diff within 0 to 1 for negative numbers too: -2.5 gives lower -3 and diff
    // 0.5, and as -3 is odd the result is -2.
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale c = QLocale::c();
    // With group separators rejected, "1,234" is no number instead of reading as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(t, &ok);
    // The locale parser accepts words such as "inf" and "nan", so a successful parse must still be
    // tested for a finite value.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString standardText(double v) {
    if (v == 0)
        return QStringLiteral("0");
    // Whole numbers below this bound are exact in a double and fit qint64. 1e15 itself goes on to
    // to_chars, whose 15 digits give the exponent form.
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    // to_chars ignores the process locale, which Qt takes from the environment.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    // to_chars writes a small "e", and the standard form has "1E+15".
    return QString::fromLatin1(buf, end - buf).toUpper();
}

namespace {

bool isNumberType(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double numberOf(const QVariant& v) {
    // QVariant would turn True into 1; automation needs -1.
    if (v.metaType().id() == QMetaType::Bool)
        return booleanValue(v.toBool());
    return v.toDouble();
}

double rangeChecked(const QVariant& v, double lo, double hi) {
    const double r = roundHalfEven(toDouble(v));
    // Rounding comes first, so for a byte 255.4 passes as 255 while 255.5 becomes 256 and
    // overflows. The test is written negated because NaN fails both comparisons and must throw as
    // well.
    if (!(r >= lo && r <= hi))
        throw overflowError();
    return r;
}

} // namespace

double toDouble(const QVariant& v) {
    if (isNumberType(v))
        return numberOf(v);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The Boolean words are tried before the number parse, which would refuse them; "true"
        // gives -1, just as a Boolean True does.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        if (const auto d = parseNumber(s))
            return *d;
    }
    if (!v.isValid())
        return 0; // an empty variant reads as 0
    throw typeMismatchError();
}

float toSingle(const QVariant& v) {
    const double d = toDouble(v);
    // The test is made on the double, since converting a value beyond the float range is
    // undefined.
    if (std::fabs(d) > FLT_MAX)
        throw overflowError();
    return static_cast<float>(d);
}

quint8 toByte(const QVariant& v) {
    return static_cast<quint8>(rangeChecked(v, 0, 255));
}
qint16 toInteger(const QVariant& v) {
    return static_cast<qint16>(rangeChecked(v, -32768, 32767));
}
qint32 toLong(const QVariant& v) {
    return static_cast<qint32>(rangeChecked(v, -2147483648.0, 2147483647.0));
}

quint32 toColor(const QVariant& v) {
    // A double holds the signed and the unsigned 32-bit range exactly, so both forms of a colour
    // are accepted. -2147483633 plus 2^32 is 2147483663, or &H8000000F, system colour 15.
    double r = rangeChecked(v, -2147483648.0, 4294967295.0);
    if (r < 0)
        r += 4294967296.0;
    return static_cast<quint32>(r);
}

bool toBoolean(const QVariant& v) {
    return toDouble(v) != 0;
}

QString toString(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return v.toString();
    default:
        if (isNumberType(v))
            return standardText(numberOf(v));
        if (!v.isValid())
            return QString();
        if (v.canConvert<QString>())
            return v.toString();
        throw typeMismatchError();
    }
}

QVariant toType(const QVariant& v, QMetaType type) {
    // The type id alone selects the rule: an int property rounds "2.5" to 2, and a uint is treated
    // as a colour, so -1 is accepted for it.
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(toBoolean(v));
    case QMetaType::UChar:
        return QVariant::fromValue<uchar>(toByte(v));
    case QMetaType::Short:
        return QVariant::fromValue<short>(toInteger(v));
    case QMetaType::Int:
        return QVariant::fromValue<int>(toLong(v));
    case QMetaType::UInt:
        return QVariant::fromValue<uint>(toColor(v));
    case QMetaType::Float:
        return QVariant::fromValue<float>(toSingle(v));
    case QMetaType::Double:
        return QVariant(toDouble(v));
    case QMetaType::QString:
        return QVariant(toString(v));
    case QMetaType::QVariant:
        return v;
    default:
        if (v.metaType() == type)
            return v;
        // convert changes the variant in place, so it works on a copy.
        QVariant c = v;
        if (c.convert(type))
            return c;
        throw typeMismatchError();
    }
}

bool sameValue(const QVariant& a, const QVariant& b) {
    const bool aNum = isNumberType(a), bNum = isNumberType(b);
    if (aNum && bNum)
        return numberOf(a) == numberOf(b);
    if (aNum != bNum) {
        const QVariant& num = aNum ? a : b;
        const QVariant& other = aNum ? b : a;
        if (other.metaType().id() != QMetaType::QString)
            return false;
        const auto d = parseNumber(other.toString());
        return d && *d == numberOf(num);
    }
    // Two empty variants are equal, and an empty one equals nothing else, not even 0.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.metaType().id() == QMetaType::QFont && b.metaType().id() == QMetaType::QFont) {
        // Fonts compare by what shows: family, size and style.
        const QFont fa = a.value<QFont>(), fb = b.value<QFont>();
        return fa.family() == fb.family() && fa.pointSizeF() == fb.pointSizeF() && fa.bold() == fb.bold() &&
               fa.italic() == fb.italic() && fa.underline() == fb.underline() &&
               fa.strikeOut() == fb.strikeOut();
    }
    return a == b;
}

QColor oleColorToColor(quint32 ole, const QPalette& palette) {
    // The top bit marks a system colour, whose number is in the low byte; numbers without a case
    // take the window colour.
    if (ole & 0x80000000u) {
        switch (ole & 0xFF) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 15:
            return palette.color(QPalette::Button);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte, so &H0000FF is pure red.
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

} // namespace cm
