#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace winui {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QWidget* parent = nullptr;
};

using MessageHandler = std::function<MsgResult(const MessageRequest&)>;

// Every message box of the program goes through here. With no handler installed it shows a
// modal QMessageBox; tests install a handler that records the request and scripts the answer.
MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const QString& title = QString(), QWidget* parent = nullptr);

// Installs a handler (an empty one restores the real box); gives the one it replaces.
MessageHandler setMessageHandler(MessageHandler handler);

// The title a box gets when its caller names none: the program's title.
QString defaultMessageTitle();

// The text as the window system shows it: a lone CR breaks the line like CR LF does.
QString displayText(const QString& text);

} // namespace winui
