/*
 * Draws a horizontal progress bar with its whole percentage written over it. The setters store
 * through repaintOnChange(), which asks for a paint when the setting changed; a NaN value or bound
 * is dropped before it gets there. Nothing derived is kept: paintEvent() calls percent() afresh,
 * so the value and the bounds may be set in any order.
 */
#include "platform/instruments/percent.h"

#include "platform/instruments/repaintonchange.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace instruments {

Percent::Percent(QWidget* parent) : QWidget(parent) {
    // paintEvent() fills the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize Percent::sizeHint() const {
    return QSize(200, 17);
}

void Percent::setValue(double value) {
    if (std::isnan(value))
        return;
    repaintOnChange(*this, m_value, value);
}

void Percent::setMinimum(double min) {
    if (std::isnan(min))
        return;
    repaintOnChange(*this, m_min, min);
}

void Percent::setMaximum(double max) {
    if (std::isnan(max))
        return;
    repaintOnChange(*this, m_max, max);
}

double Percent::percent() const {
    // An empty range is complete whatever the value.
    if (m_value >= m_max || !(m_max > m_min))
        return 100.0;
    if (m_value <= m_min)
        return 0.0;
    // Min 0, Max 200 and Value 50 give 25. The divisor is above zero here, as the first test has
    // returned for Max at or below Min.
    const double p = (m_value - m_min) / (m_max - m_min) * 100.0;
    // Only a value at Max reads as complete.
    return std::min(p, std::nextafter(100.0, 0.0));
}

void Percent::setBackColor(const QColor& color) {
    repaintOnChange(*this, m_back, color);
}

void Percent::setForeColor(const QColor& color) {
    repaintOnChange(*this, m_fore, color);
}

void Percent::setShowText(bool on) {
    repaintOnChange(*this, m_showText, on);
}

void Percent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const double p = percent();
    // Rounded to the nearest pixel, while the text is rounded down: at 99.9 percent an interior
    // 198 pixels wide is filled completely and the text reads 99%.
    const int filled = static_cast<int>(std::lround(inner.width() * p / 100.0));
    const QRect bar(inner.left(), inner.top(), filled, inner.height());
    painter.fillRect(bar, m_fore);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_showText)
        return;
    // The text reads in the bar's colour over the background and in the background's over the bar.
    const QString text = QString::number(static_cast<int>(std::floor(p))) + QLatin1Char('%');
    painter.setPen(m_fore);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(m_back);
    painter.drawText(inner, Qt::AlignCenter, text);
}

} // namespace instruments
