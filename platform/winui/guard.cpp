#include "platform/winui/guard.h"

#include "platform/winui/messagebox.h"

#include <QWidget>

namespace winui {

QString errorText(int number, const QString& description) {
    return QStringLiteral("Error:") + QString::number(number) + QStringLiteral(", ") + description;
}

QString errorText(const XfcError& error) {
    return errorText(error.number(), error.description());
}

void reportClickError(QWidget* window, const XfcError& error) {
    // Titled by the window itself; a window inside the main window has a caption of its own.
    QString title;
    if (window) {
        title = window->windowTitle();
        if (title.isEmpty())
            title = window->window()->windowTitle();
    }
    msgBox(errorText(error), MsgButtons::OK, MsgIcon::None, title, window);
}

} // namespace winui
