#pragma once

#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace cm {

// The saved properties of one control: text keys, matched without regard to case, each with
// one value. A write equal to its default stores nothing and drops what was written earlier
// under that key, so a read always gives the last value written (or the default).
class PropertyBag {
public:
    QVariant read(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    void clear() { m_entries.clear(); }
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList keys() const; // in the order first written

    // Typed reads with the automation conversions; an entry that cannot be converted gives
    // the default, so one bad entry never stops a load.
    bool readBoolean(const QString& key, bool defaultValue) const;
    quint8 readByte(const QString& key, quint8 defaultValue) const;
    qint16 readInteger(const QString& key, qint16 defaultValue) const;
    qint32 readLong(const QString& key, qint32 defaultValue) const;
    quint32 readColor(const QString& key, quint32 defaultValue) const;
    float readSingle(const QString& key, float defaultValue) const;
    double readDouble(const QString& key, double defaultValue) const;
    QString readString(const QString& key, const QString& defaultValue) const;
    QFont readFont(const QString& key, const QFont& defaultValue) const;

    // JSON form: Booleans, numbers and texts as they are; a font as an object with "Name",
    // "Size", "Bold", "Italic", "Underline" and "Strikethrough".
    QJsonObject toJson() const;
    static PropertyBag fromJson(const QJsonObject& object);

    bool operator==(const PropertyBag& other) const;

private:
    int indexOf(const QString& key) const;
    QList<QPair<QString, QVariant>> m_entries;
};

// The stored control entries of one window, kept as a resource of that window: a JSON object
// with one member per control name, each holding that control's property bag.
class FormResource {
public:
    static FormResource load(const QString& path); // XfcError 53 when missing, 13 when malformed
    static FormResource fromJson(const QJsonObject& object);

    const PropertyBag* find(const QString& controlName) const; // case-insensitive; null if none
    void insert(const QString& controlName, const PropertyBag& bag);
    QStringList controlNames() const;
    QJsonObject toJson() const;

private:
    QList<QPair<QString, PropertyBag>> m_controls;
};

} // namespace cm
