#pragma once

#include <QString>

namespace winui {

// The per-user settings store: values kept under an application name, a section and a key.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

} // namespace winui
