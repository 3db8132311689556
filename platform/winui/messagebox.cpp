/*
 * Turns the caller's arguments into a MessageRequest and gets one MsgResult back for it, from the
 * installed handler or from a real box. The handler is the shared state here and is looked up on
 * each call, so a replacement takes effect with the next message. Line breaks are normalised on
 * the way into the real box, so a handler receives the text exactly as the caller passed it. The
 * default title, in contrast, is filled in before the handler sees the request.
 */
#include "platform/winui/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace winui {

namespace {
// Being a function-local static, the handler is constructed on first use, so it exists even when
// another file's static initialiser calls in.
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

MsgResult showReal(const MessageRequest& r) {
    QMessageBox box(r.parent);
    box.setWindowTitle(r.title);
    box.setText(displayText(r.text));
    switch (r.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        MsgResult result;
    };
    // The order of the entries counts: the first one becomes the default button and is also the
    // last fallback answer.
    QList<Choice> choices;
    switch (r.buttons) {
    case MsgButtons::OK:
        choices = {{QMessageBox::Ok, MsgResult::OK}};
        break;
    case MsgButtons::OKCancel:
        choices = {{QMessageBox::Ok, MsgResult::OK}, {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    case MsgButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, MsgResult::Abort},
                   {QMessageBox::Retry, MsgResult::Retry},
                   {QMessageBox::Ignore, MsgResult::Ignore}};
        break;
    case MsgButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, MsgResult::Yes},
                   {QMessageBox::No, MsgResult::No},
                   {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    case MsgButtons::YesNo:
        choices = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
        break;
    case MsgButtons::RetryCancel:
        choices = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // first() needs a non-empty list, which holds because each MsgButtons enumerator fills it
    // above.
    box.setDefaultButton(choices.first().button);
    // The box holds standard buttons alone, so the int from exec() is a StandardButton value and
    // can be matched against the choices.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& c : choices)
        if (c.button == pressed)
            return c.result;
    // Closed with the close box or Escape: the box's cancel answer, else its only answer.
    for (const auto& c : choices)
        if (c.result == MsgResult::Cancel || c.result == MsgResult::No)
            return c.result;
    // Reached by the sets without Cancel or No: a lone OK gives OK, and Abort/Retry/Ignore gives
    // Abort.
    return choices.first().result;
}
} // namespace

QString defaultMessageTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("XFC52XX Eval Software") : name;
}

// Each CR, with a directly following LF swallowed, becomes one LF: "a\r\nb\rc" gives "a\nb\nc".
// The result is never longer than the input, so the reserve is enough.
QString displayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 QWidget* parent) {
    // The test is isNull, not isEmpty: an omitted title gets the default one, while an explicit ""
    // stays an empty title.
    MessageRequest r{text, title.isNull() ? defaultMessageTitle() : title, buttons, icon, parent};
    if (handler())
        return handler()(r);
    return showReal(r);
}

MessageHandler setMessageHandler(MessageHandler h) {
    // A moved-from std::function has an unspecified value, so the assignment that follows must not
    // be dropped even when h is empty.
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace winui
