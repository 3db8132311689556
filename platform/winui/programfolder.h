#pragma once

#include <QString>

namespace winui {

// The folder the program runs from: where it finds its firmware, control libraries and
// EasySetup files, and where it writes its logs. Tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder); // empty: back to the executable's folder

// A file name inside the program folder.
QString programFile(const QString& name);

} // namespace winui
