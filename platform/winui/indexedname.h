#pragma once

#include <QLatin1String>
#include <QString>

namespace winui {

// The object name of one control of a control array: the array's name, "_" and the index.
inline QString indexedName(const QString& name, int index) {
    return name + QLatin1Char('_') + QString::number(index);
}
inline QString indexedName(const char* name, int index) {
    return indexedName(QLatin1String(name), index);
}

} // namespace winui
