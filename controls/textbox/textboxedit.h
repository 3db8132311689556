#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace zaltxt {

// What the number entry box hears from its inner text box.
class TextBoxEvents {
public:
    virtual ~TextBoxEvents() = default;
    virtual void textBoxKeyDown(short keyCode, short shift) = 0;
    // A character received; gives the character code to insert (0 inserts nothing).
    virtual int textBoxCharacter(int code) = 0;
    virtual void textBoxKeyUp(short keyCode, short shift) = 0;
    virtual void textBoxClick() = 0;
    virtual void textBoxMouseUp(short button, short shift, float x, float y) = 0;
    virtual void textBoxMouseMove(short button, short shift, float x, float y) = 0;
    // Pasted or dropped text, filtered as typed text is.
    virtual QString textBoxFilter(const QString& text) = 0;
    // After a paste or drop; `keyFollows` when a key release (and its range check) follows.
    virtual void textBoxInserted(bool keyFollows) = 0;
};

// The single-line text box inside the number entry box. Every way text gets in (typing,
// pasting by key, menu or middle button, dropping) goes through the box's filter.
class TextBox : public QLineEdit {
public:
    TextBox(TextBoxEvents* events, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void pasteFiltered(QClipboard::Mode mode);
    void character(QKeyEvent* event, int code);
    TextBoxEvents* m_events;
};

// Key codes and shift masks as the box's events carry them.
short keyCodeOf(int qtKey);
short shiftOf(Qt::KeyboardModifiers modifiers);
short buttonOf(Qt::MouseButtons buttons);

} // namespace zaltxt
