/*
 * Passes the text box's keys, mouse actions, pastes and drops to a TextBoxEvents receiver, in the
 * units and key codes that the receiver expects. Typed characters go through textBoxCharacter(),
 * which may drop or replace them; pasted and dropped texts go through textBoxFilter() and are
 * followed by textBoxInserted(). The remaining input is left to QLineEdit, and mouse and key-up
 * reports come after it has done its work.
 */
#include "controls/textbox/textboxedit.h"

#include "platform/winui/twips.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace zaltxt {

// Translates Qt keys to Windows virtual key codes. Digits and letters have the same numbers in
// both sets, and F1 to F16 map to 112 to 127. A key without an entry gives 0.
short keyCodeOf(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return short(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return short(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Period:
        return 190;
    default:
        return 0;
    }
}

short shiftOf(Qt::KeyboardModifiers m) {
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                 (m & Qt::AltModifier ? 4 : 0));
}

short buttonOf(Qt::MouseButtons b) {
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                 (b & Qt::MiddleButton ? 4 : 0));
}

// Only the pointer is kept and it is used without a test, so events must be valid and outlive the
// box.
TextBox::TextBox(TextBoxEvents* events, QWidget* parent) : QLineEdit(parent), m_events(events) {}

void TextBox::keyPressEvent(QKeyEvent* event) {
    // Reported before the text changes, so the receiver still sees the old content at key down.
    m_events->textBoxKeyDown(keyCodeOf(event->key()), shiftOf(event->modifiers()));
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered(QClipboard::Clipboard);
        m_events->textBoxInserted(true);
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (text.size() != 1 || shortcut) {
        // Keys without a character (cursor keys) and shortcuts (copy, cut, undo) as usual.
        QLineEdit::keyPressEvent(event);
        return;
    }
    character(event, text[0].unicode());
}

// The receiver's answer decides: 0 discards the key, the same code lets QLineEdit handle it, and
// another code replaces it. If "a" (97) is answered with 65, the box inserts "A".
void TextBox::character(QKeyEvent* event, int code) {
    const int result = m_events->textBoxCharacter(code);
    event->accept();
    if (result == 0)
        return;
    if (result == code) {
        QLineEdit::keyPressEvent(event); // Backspace deletes, Enter inserts nothing
        return;
    }
    if (result == 8)
        backspace();
    else if (result >= 32 && result != 127)
        insert(QString(QChar(char16_t(result))));
}

void TextBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // A held key sends repeated releases; only the real one is reported.
    if (event->isAutoRepeat())
        return;
    m_events->textBoxKeyUp(keyCodeOf(event->key()), shiftOf(event->modifiers()));
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    // Middle-click paste is done here because QLineEdit would insert the selection unfiltered. The
    // cursor moves first, so the text lands where the mouse points.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteFiltered(QClipboard::Selection);
        m_events->textBoxInserted(false);
        event->accept();
    } else {
        QLineEdit::mouseReleaseEvent(event);
    }
    const float x = float(winui::pixelsToTwips(int(event->position().x())));
    const float y = float(winui::pixelsToTwips(int(event->position().y())));
    m_events->textBoxMouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), x, y);
    // A click counts only if the left button is released inside the box, and it follows the
    // mouse-up report.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_events->textBoxClick();
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    const float x = float(winui::pixelsToTwips(int(event->position().x())));
    const float y = float(winui::pixelsToTwips(int(event->position().y())));
    // A move event has no button of its own, so the set of held buttons is reported.
    m_events->textBoxMouseMove(buttonOf(event->buttons()), shiftOf(event->modifiers()), x, y);
}

void TextBox::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData filtered;
    filtered.setText(m_events->textBoxFilter(event->mimeData()->text()));
    // The event's data cannot be exchanged, so QLineEdit gets a copy of the event with the
    // filtered text.
    QDropEvent copy(event->position(), event->possibleActions(), &filtered, event->buttons(),
                    event->modifiers(), event->type());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    // The drag source reads the result from the original event; without these two lines it would
    // not learn whether the text was copied, moved or refused.
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
    m_events->textBoxInserted(false);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Removes QLineEdit's own paste from the action; otherwise one choice would insert the
        // text twice, once unfiltered.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] {
            pasteFiltered(QClipboard::Clipboard);
            m_events->textBoxInserted(false);
        });
    }
    // exec() returns only after the menu has closed, so it can be deleted right after; the menu
    // belongs to the caller.
    menu->exec(event->globalPos());
    delete menu;
}

void TextBox::pasteFiltered(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString filtered = m_events->textBoxFilter(QGuiApplication::clipboard()->text(mode));
    // Inserting an empty text deletes the selection, so a paste that the filter empties still
    // replaces selected text with nothing.
    if (!filtered.isEmpty() || hasSelectedText())
        insert(filtered);
}

} // namespace zaltxt
