/*
 * Keeps saved control properties in memory and carries them to and from JSON. A resource file is
 * parsed into one bag per control, and each bag holds its entries in a list searched by key. Typed
 * reads look up an entry and run an automation conversion on it, falling back to the caller's
 * default. FormResource takes in and hands out whole bags, while the JSON helpers treat fonts as
 * objects.
 */
#include "platform/controlmodel/propertybag.h"

#include "platform/controlmodel/automation.h"

#include <QFile>
#include <QJsonDocument>

namespace cm {

// Lookups by key go through this linear search, so keys that differ only in case never make two
// entries.
int PropertyBag::indexOf(const QString& key) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    const int i = indexOf(key);
    return i < 0 ? defaultValue : m_entries[i].second;
}

// Rewriting a key keeps its place and first spelling. With a default of 10, writing "Width" = 5
// and then "WIDTH" = 7 leaves one entry, "Width" with 7; writing "width" = 10 then removes it.
void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue) {
    const int i = indexOf(key);
    if (sameValue(value, defaultValue)) {
        if (i >= 0)
            m_entries.removeAt(i);
        return;
    }
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({key, value});
}

bool PropertyBag::contains(const QString& key) const {
    return indexOf(key) >= 0;
}

void PropertyBag::remove(const QString& key) {
    const int i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

QStringList PropertyBag::keys() const {
    QStringList k;
    for (const auto& e : m_entries)
        k << e.first;
    return k;
}

namespace {
template <class T, class Convert>
T readConverted(const PropertyBag& bag, const QString& key, T defaultValue, Convert convert) {
    // A missing key returns here, before convert could be given an invalid value. Only XfcError
    // counts as a failed conversion; other exceptions pass through.
    if (!bag.contains(key))
        return defaultValue;
    try {
        return convert(bag.read(key));
    } catch (const XfcError&) {
        return defaultValue;
    }
}
} // namespace

bool PropertyBag::readBoolean(const QString& key, bool d) const {
    return readConverted(*this, key, d, toBoolean);
}
quint8 PropertyBag::readByte(const QString& key, quint8 d) const {
    return readConverted(*this, key, d, toByte);
}
qint16 PropertyBag::readInteger(const QString& key, qint16 d) const {
    return readConverted(*this, key, d, toInteger);
}
qint32 PropertyBag::readLong(const QString& key, qint32 d) const {
    return readConverted(*this, key, d, toLong);
}
quint32 PropertyBag::readColor(const QString& key, quint32 d) const {
    return readConverted(*this, key, d, toColor);
}
float PropertyBag::readSingle(const QString& key, float d) const {
    return readConverted(*this, key, d, toSingle);
}
double PropertyBag::readDouble(const QString& key, double d) const {
    return readConverted(*this, key, d, toDouble);
}
QString PropertyBag::readString(const QString& key, const QString& d) const {
    return readConverted(*this, key, d, toString);
}

QFont PropertyBag::readFont(const QString& key, const QFont& defaultValue) const {
    const QVariant v = read(key);
    if (v.metaType().id() == QMetaType::QFont)
        return v.value<QFont>();
    // A font written as text is in QFont's own form: "Arial,8.25,..." (family and size at least).
    const QStringList parts = v.toString().split(QLatin1Char(','));
    QFont f;
    bool sized = false;
    // The size must parse before fromString is tried, because fromString also accepts a bare
    // family name: "Arial" gives the default, "Arial,8.25" a font of 8.25 points. A missing key
    // leaves an invalid variant, which gives the default too.
    if (v.metaType().id() == QMetaType::QString && parts.size() >= 2)
        parts[1].toDouble(&sized);
    if (sized && f.fromString(v.toString()))
        return f;
    return defaultValue;
}

namespace {
QJsonValue fontToJson(const QFont& f) {
    QJsonObject o;
    o.insert("Name", f.family());
    o.insert("Size", f.pointSizeF());
    o.insert("Bold", f.bold());
    o.insert("Italic", f.italic());
    o.insert("Underline", f.underline());
    o.insert("Strikethrough", f.strikeOut());
    return o;
}

QFont fontFromJson(const QJsonObject& o) {
    QFont f(o.value("Name").toString());
    // An object without "Size" gets 8.25 points; missing style flags read as false.
    f.setPointSizeF(o.value("Size").toDouble(8.25));
    f.setBold(o.value("Bold").toBool());
    f.setItalic(o.value("Italic").toBool());
    f.setUnderline(o.value("Underline").toBool());
    f.setStrikeOut(o.value("Strikethrough").toBool());
    return f;
}

QJsonValue valueToJson(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QFont:
        return fontToJson(value.value<QFont>());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
        // fromVariant writes the 8-bit types as one-character texts; numbers stay numbers.
        return value.toDouble();
    default:
        return QJsonValue::fromVariant(value);
    }
}
} // namespace

QJsonObject PropertyBag::toJson() const {
    QJsonObject o;
    // QJsonObject sorts its members by key, so the order of first writing is lost once a bag has
    // been through JSON.
    for (const auto& [key, value] : m_entries)
        o.insert(key, valueToJson(value));
    return o;
}

PropertyBag PropertyBag::fromJson(const QJsonObject& object) {
    PropertyBag bag;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A nested object is always read as a font, so no other kind of value can be stored as
        // one.
        const QVariant v =
            it.value().isObject() ? QVariant(fontFromJson(it.value().toObject())) : it.value().toVariant();
        // JSON keys may differ only in case: {"Width": 1, "width": 2} ends as one entry, "Width"
        // with 2. Entries are set directly, not through write(), because no defaults are known
        // here.
        const int i = bag.indexOf(it.key());
        if (i >= 0)
            bag.m_entries[i].second = v;
        else
            bag.m_entries.append({it.key(), v});
    }
    return bag;
}

bool PropertyBag::operator==(const PropertyBag& other) const {
    if (count() != other.count())
        return false;
    // Equal counts and unique keys make a one-way check enough; the order of entries does not
    // matter.
    for (const auto& [key, value] : m_entries) {
        if (!other.contains(key) || !sameValue(value, other.read(key)))
            return false;
    }
    return true;
}

FormResource FormResource::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XfcError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // This also catches valid JSON whose top level is not an object, such as an array.
    if (!doc.isObject())
        throw XfcError(
            err::TypeMismatch,
            QStringLiteral("Stored control entries in %1 are unreadable: %2").arg(path, error.errorString()));
    return fromJson(doc.object());
}

FormResource FormResource::fromJson(const QJsonObject& object) {
    FormResource r;
    // A member that is not an object becomes an empty bag, since toObject() then returns an empty
    // object.
    for (auto it = object.begin(); it != object.end(); ++it)
        r.insert(it.key(), PropertyBag::fromJson(it.value().toObject()));
    return r;
}

// The pointer leads into m_controls and may dangle after the next insert, so finish with it or
// copy the bag first.
const PropertyBag* FormResource::find(const QString& controlName) const {
    for (const auto& c : m_controls) {
        if (c.first.compare(controlName, Qt::CaseInsensitive) == 0)
            return &c.second;
    }
    return nullptr;
}

void FormResource::insert(const QString& controlName, const PropertyBag& bag) {
    for (auto& c : m_controls) {
        if (c.first.compare(controlName, Qt::CaseInsensitive) == 0) {
            // The stored bag is replaced whole, not merged, and the name keeps its first spelling.
            c.second = bag;
            return;
        }
    }
    m_controls.append({controlName, bag});
}

QStringList FormResource::controlNames() const {
    QStringList names;
    for (const auto& c : m_controls)
        names << c.first;
    return names;
}

QJsonObject FormResource::toJson() const {
    QJsonObject o;
    for (const auto& c : m_controls)
        o.insert(c.first, c.second.toJson());
    return o;
}

} // namespace cm
