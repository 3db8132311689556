/*
 * Swaps in handlers that record each box or dialog request before answering it, and puts the
 * previous handlers back on destruction, so nested scripts must go in reverse order of creation.
 */
#include "tests/support/messagescript.h"

MessageScript::MessageScript() {
    m_oldBox = winui::setMessageHandler([this](const winui::MessageRequest& r) {
        m_boxes.append(r);
        // Queued answers go first, one per box, whatever buttons the box has; the default is not
        // used up.
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        if (m_default)
            return *m_default;
        switch (r.buttons) {
        case winui::MsgButtons::YesNo:
        case winui::MsgButtons::YesNoCancel:
            return winui::MsgResult::Yes;
        case winui::MsgButtons::AbortRetryIgnore:
            return winui::MsgResult::Abort;
        case winui::MsgButtons::RetryCancel:
            return winui::MsgResult::Retry;
        default:
            return winui::MsgResult::OK;
        }
    });
    m_oldDialog =
        winui::setFileDialogHandler([this](const winui::FileDialogRequest& r) -> std::optional<QString> {
            m_dialogs.append(r);
            if (!m_files.isEmpty())
                return m_files.dequeue();
            // With no file queued, the dialog returns no path.
            return std::nullopt;
        });
    m_oldEnd = winui::setEndHandler([this](int) { ++m_ends; });
}

MessageScript::~MessageScript() {
    // The installed handlers capture this, so they must be replaced before the members are
    // destroyed.
    winui::setMessageHandler(std::move(m_oldBox));
    winui::setFileDialogHandler(std::move(m_oldDialog));
    winui::setEndHandler(std::move(m_oldEnd));
}

QStringList MessageScript::texts() const {
    QStringList out;
    for (const auto& b : m_boxes)
        out << b.text;
    return out;
}

void MessageScript::clear() {
    // Queued answers, queued files and the default stay: an unused answer still goes to the next
    // box.
    m_boxes.clear();
    m_dialogs.clear();
    m_ends = 0;
}
