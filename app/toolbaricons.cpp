#include "app/toolbaricons.h"

#include <QApplication>
#include <QString>
#include <cstring>

// The pictures live in the app library's resources; a static library needs them registered.
static void registerIconResources() {
    Q_INIT_RESOURCE(toolbar);
}

static void initIconResources() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
}

namespace {

struct ThemeName {
    const char* image;
    const char* themeName; // freedesktop icon naming
};

// Only where the theme's standard picture means what the key does; the rest stay ours.
constexpr ThemeName ThemeNames[] = {
    {"Open", "document-open"},
    {"Save", "document-save"},
};

const char* themeNameOf(const char* image) {
    for (const ThemeName& t : ThemeNames)
        if (std::strcmp(t.image, image) == 0)
            return t.themeName;
    return nullptr;
}

} // namespace

QIcon toolbarIcon(const char* image) {
    initIconResources();
    const QIcon own(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(image)));
    const char* themeName = themeNameOf(image);
    return themeName ? QIcon::fromTheme(QLatin1String(themeName), own) : own;
}

QIcon programIcon() {
    initIconResources();
    return QIcon(QStringLiteral(":/program/xfc52xx.svg"));
}

void installProgramIcon() {
    QApplication::setWindowIcon(programIcon());
}
