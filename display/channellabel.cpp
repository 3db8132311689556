/*
 * Paints a channel caption in a palette colour and turns a left press and release on the label
 * into one click. Colour changes pass through setForeColor, while the mouse handlers share
 * m_pressed to link a release to its press.
 */
#include "display/channellabel.h"

#include <QMouseEvent>

namespace display {

QPalette::ColorRole paletteRole(SystemColour colour) {
    switch (colour) {
    case SystemColour::Desktop:
        return QPalette::Shadow;
    case SystemColour::Highlight:
        return QPalette::Highlight;
    case SystemColour::AppWorkspace:
        break;
    }
    return QPalette::Dark; // the colour behind the main window's child windows
}

ChannelLabel::ChannelLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // emit nothing.
    setMouseTracking(true);
    applyColour();
}

void ChannelLabel::setForeColor(SystemColour colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    applyColour();
}

void ChannelLabel::applyColour() {
    QPalette p = palette();
    // Only WindowText is overwritten, and paletteRole does not return it, so repeated calls do not
    // build on their own result.
    p.setColor(QPalette::WindowText, p.color(paletteRole(m_colour)));
    setPalette(p);
}

void ChannelLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ChannelLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void ChannelLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    emit mouseMoved();
}

} // namespace display
