/*
 * Reads and writes single string values through QSettings in the user scope, opening the store
 * anew for each call.
 */
#include "platform/winui/settingsstore.h"

#include <QSettings>

namespace winui {

namespace {
// QSettings takes the slash as a group separator, so the section becomes a group that holds the
// key.
QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("XFC52XX"), appName);
    // The default is used when the key is absent; a stored empty string comes back empty.
    return store.value(path(section, key), defaultValue).toString();
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("XFC52XX"), appName);
    store.setValue(path(section, key), value);
}

} // namespace winui
