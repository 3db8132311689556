/*
 * Adjusts the MDI subwindow around a window: its flags and size constraint when the parent
 * changes, its position on the first show.
 */
#include "fancontrol/fixedframe.h"

#include "platform/winui/twips.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QTimer>

namespace fancontrol {

FixedFrame::FixedFrame(QWidget& window) : m_window(window) {}

FixedFrame::FixedFrame(QWidget& window, int leftTwips, int topTwips)
    : m_window(window), m_leftTwips(leftTwips), m_topTwips(topTwips), m_placeOnShow(true) {}

void FixedFrame::parentChanged(const QEvent* event) const {
    if (event->type() != QEvent::ParentChange)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window.parentWidget()); sub && !sub->isVisible()) {
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        // SetFixedSize holds the frame at its layout's size hint, so the user cannot resize it.
        if (sub->layout())
            sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void FixedFrame::shown(QWidget* frame) {
    // A window that is its own frame is not inside a subwindow; m_placed stays false, so a later
    // show inside one still moves it.
    if (!m_placeOnShow || m_placed || frame == &m_window)
        return;
    m_placed = true;
    frame->move(winui::twipsToPixels(m_leftTwips), winui::twipsToPixels(m_topTwips));
}

void stopAndAccept(QTimer* timer, QCloseEvent* event) {
    timer->stop();
    event->accept();
}

} // namespace fancontrol
