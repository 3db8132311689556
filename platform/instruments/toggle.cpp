/*
 * Presents one Boolean state as a lever switch or a round lamp and turns mouse and keyboard input
 * into flips. A left press and release inside the widget, or the space bar, reaches userFlip,
 * which emits change; setValue alters the same m_value without that signal. The style decides
 * which input counts and which paint routine runs, while m_pressed ties a release to the press
 * before it.
 */
#include "platform/instruments/toggle.h"

#include "platform/instruments/repaintonchange.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace instruments {

Toggle::Toggle(QWidget* parent) : Toggle(Style::Switch, parent) {}

Toggle::Toggle(Style style, QWidget* parent) : QWidget(parent), m_back(palette().color(QPalette::Window)) {
    setStyle(style);
}

void Toggle::setValue(bool value) {
    repaintOnChange(*this, m_value, value);
}

// Clearing m_pressed drops a press begun under the old style; mouseReleaseEvent tests that flag
// and not the style, so a lamp could otherwise still flip.
void Toggle::setStyle(Style style) {
    m_style = style;
    m_pressed = false;
    setFocusPolicy(style == Style::Switch ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void Toggle::setBackColor(const QColor& color) {
    repaintOnChange(*this, m_back, color);
}

QColor Toggle::lampColor(bool value) {
    return value ? QColor(0xff, 0x00, 0x00) : QColor(0x00, 0xc0, 0x00);
}

QSize Toggle::sizeHint() const {
    return m_style == Style::Lamp ? QSize(9, 17) : QSize(17, 33);
}

// The new state is stored before the signal goes out, so a slot that calls value() sees the same
// state as its argument.
void Toggle::userFlip() {
    m_value = !m_value;
    update();
    emit change(m_value);
}

void Toggle::mousePressEvent(QMouseEvent* event) {
    if (m_style == Style::Switch && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// A flip needs press and release on the switch, as with a button.
void Toggle::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        // Releasing outside the widget cancels the flip, yet the event still counts as handled
        // because its press was taken here.
        if (rect().contains(event->position().toPoint()))
            userFlip();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Toggle::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat events are passed over, so holding the space bar down flips once.
    if (m_style == Style::Switch && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        userFlip();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_style == Style::Lamp)
        paintLamp(painter);
    else
        paintSwitch(painter);
}

void Toggle::paintLamp(QPainter& painter) {
    // At the 9 x 17 size hint the diameter is 7 and the lens starts at (1, 5). The lower bound of
    // 2 keeps the circle from vanishing in a tiny widget.
    const int d = std::max(2, std::min(width(), height()) - 2);
    const QRectF lens(QPointF((width() - d) / 2.0, (height() - d) / 2.0), QSizeF(d, d));
    const QColor c = lampColor(m_value);
    painter.setPen(QPen(c.darker(170), 1));
    painter.setBrush(c);
    painter.drawEllipse(lens);
}

// A slot with a lever: vertical when taller than wide (on = lever up), else horizontal (on = lever right).
void Toggle::paintSwitch(QPainter& painter) {
    const QRectF slot = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool vertical = height() > width();
    const double radius = std::min(slot.width(), slot.height()) / 2;
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.setBrush(m_value ? QColor(0x40, 0x90, 0x40) : QColor(0xb0, 0xb0, 0xb0));
    painter.drawRoundedRect(slot, radius, radius);

    // The lever is half the slot, moved to the side of the state and then inset. At 17 x 33 the
    // slot is 14 x 30 from (1.5, 1.5); when off, the lever's top moves to 16.5 and the inset
    // leaves 11 x 12.
    QRectF lever = slot;
    if (vertical) {
        lever.setHeight(slot.height() / 2);
        if (!m_value)
            lever.moveTop(slot.top() + slot.height() / 2);
    } else {
        lever.setWidth(slot.width() / 2);
        if (m_value)
            lever.moveLeft(slot.left() + slot.width() / 2);
    }
    lever.adjust(1.5, 1.5, -1.5, -1.5);
    painter.setBrush(isEnabled() ? QColor(0xf4, 0xf4, 0xf4) : QColor(0xd0, 0xd0, 0xd0));
    painter.drawRoundedRect(lever, radius - 1.5, radius - 1.5);

    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel outline extends one pixel past the rectangle's width and height, so both
        // shrink by one to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace instruments
