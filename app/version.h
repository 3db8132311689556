/*
 * Composes the version text from three compile-time numbers, so changing one changes the text.
 */
#pragma once

#include <QString>

// The program's version: 4.1.0.
constexpr int VersionMajor = 4;
constexpr int VersionMinor = 1;
constexpr int VersionRevision = 0;

inline QString versionText() {
    return QStringLiteral("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}
