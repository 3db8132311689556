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
    const QString title = window ? window->window()->windowTitle() : QString();
    msgBox(errorText(error), MsgButtons::OK, MsgIcon::None, title, window);
}

} // namespace winui
