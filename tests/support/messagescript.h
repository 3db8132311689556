#pragma once

#include "platform/winui/filedialog.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/programend.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <optional>

// Scripts the program's message boxes, file dialogs and program end for one test: records every
// request, answers from a queue (the box's first button when the queue is empty) and records an
// end of the program instead of ending the test process. Restores the real services when it goes.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    void answer(winui::MsgResult result) { m_answers.enqueue(result); }
    // The answer when the queue is empty (without one: the box's first button).
    void setDefaultAnswer(std::optional<winui::MsgResult> result) { m_default = result; }
    void chooseFile(std::optional<QString> path) { m_files.enqueue(path); }

    const QList<winui::MessageRequest>& boxes() const { return m_boxes; }
    QStringList texts() const;
    const QList<winui::FileDialogRequest>& dialogs() const { return m_dialogs; }
    int ends() const { return m_ends; }
    void clear();

private:
    QQueue<winui::MsgResult> m_answers;
    QQueue<std::optional<QString>> m_files;
    QList<winui::MessageRequest> m_boxes;
    QList<winui::FileDialogRequest> m_dialogs;
    int m_ends = 0;
    std::optional<winui::MsgResult> m_default;
    winui::MessageHandler m_oldBox;
    winui::FileDialogHandler m_oldDialog;
    winui::EndHandler m_oldEnd;
};
