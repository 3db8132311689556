#include "app/toolbaricons.h"

#include "app/deferrediconengine.h"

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

// The theme lookup and the parsing of the pictures wait until a window first shows the icon: the
// toolbar is made before the device search window shows, and drawn only after it.
QIcon toolbarIcon(const char* image) {
    initIconResources(); // registering the pictures costs nothing; reading them waits
    const QString own = QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(image));
    const char* themeName = themeNameOf(image);
    return DeferredIconEngine::icon([own, themeName] {
        return themeName ? QIcon::fromTheme(QLatin1String(themeName), QIcon(own)) : QIcon(own);
    });
}

QIcon programIcon() {
    initIconResources();
    return DeferredIconEngine::icon([] { return QIcon(QStringLiteral(":/program/xfc52xx.svg")); });
}

void installProgramIcon() {
    QApplication::setWindowIcon(programIcon());
}
