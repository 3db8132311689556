/*
 * Draws the fixed parts of a board picture, namely the wires, the dots where they join and the
 * transistor symbols, as small child widgets. Each takes its place in twips, sets its pixel
 * geometry in its constructor and then paints inside it in the palette's window text colour. All
 * let the mouse through, so they can overlap switches without taking their clicks.
 */
#include "board/boarddrawing.h"

#include "platform/winui/twips.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace board {

using winui::twipsToPixels;

namespace {
constexpr int LinePixels = 2;
constexpr int DotPixels = 7;
} // namespace

// Position and size are converted separately, so the right or bottom edge can land a pixel away
// from where converting that edge itself would put it.
QRect pixelRect(TwipRect rect) {
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

DrawnLine::DrawnLine(TwipPoint from, TwipPoint to, QWidget* parent)
    : QWidget(parent), m_from(from), m_to(to) {
    const int x1 = twipsToPixels(std::min(from.x, to.x));
    const int x2 = twipsToPixels(std::max(from.x, to.x));
    const int y1 = twipsToPixels(std::min(from.y, to.y));
    const int y2 = twipsToPixels(std::max(from.y, to.y));
    // The thickness straddles the position: a level line at pixel row 100 fills rows 99 and 100.
    // Anything not level is drawn upright at the smaller x, so slanted ends must not be passed in.
    // The minimum of 1 keeps a line with equal ends visible.
    if (y1 == y2)
        setGeometry(x1, y1 - LinePixels / 2, std::max(1, x2 - x1), LinePixels);
    else
        setGeometry(x1 - LinePixels / 2, y1, LinePixels, std::max(1, y2 - y1));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool DrawnLine::passesThrough(TwipPoint p) const {
    // Half comes to one pixel in twips. The box also reaches that far beyond both ends, so a point
    // just past an end still counts.
    constexpr int Half = winui::TwipsPerPixel * LinePixels / 2;
    const int left = std::min(m_from.x, m_to.x) - Half;
    const int right = std::max(m_from.x, m_to.x) + Half;
    const int top = std::min(m_from.y, m_to.y) - Half;
    const int bottom = std::max(m_from.y, m_to.y) + Half;
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

void DrawnLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
}

JunctionDot::JunctionDot(TwipPoint centre, QWidget* parent) : QWidget(parent) {
    // The odd size leaves a true centre pixel: 7 / 2 = 3, with three pixels on either side.
    setGeometry(twipsToPixels(centre.x) - DotPixels / 2, twipsToPixels(centre.y) - DotPixels / 2, DotPixels,
                DotPixels);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void JunctionDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    // The half pixel inset keeps the smoothed edge from being cut off at the widget's border.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TransistorPicture::TransistorPicture(TwipRect place, QWidget* parent) : QWidget(parent) {
    setGeometry(pixelRect(place));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An NPN transistor wired as a diode: base and collector on the left, emitter below.
void TransistorPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 2));
    const double w = width();
    const double h = height();
    const QPointF centre(w * 0.6, h * 0.5);
    const double r = std::min(w, h) * 0.3;
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, r, r);
    const double barX = centre.x() - r * 0.45;
    painter.drawLine(QPointF(barX, centre.y() - r * 0.6), QPointF(barX, centre.y() + r * 0.6));
    // The leads leave at a quarter and three quarters of the height to meet the wires: for Q1 in
    // the first window, top 3720 and height 600 give 3870 and 4170, the rows of D1+ and D1-.
    painter.drawLine(QPointF(0, h * 0.25), QPointF(barX, h * 0.25));
    painter.drawLine(QPointF(barX, h * 0.25), QPointF(barX, centre.y()));
    const QPointF collector(centre.x() + r * 0.5, centre.y() - r * 0.8);
    const QPointF emitter(centre.x() + r * 0.5, centre.y() + r * 0.8);
    painter.drawLine(QPointF(barX, centre.y() - r * 0.2), collector);
    painter.drawLine(QPointF(barX, centre.y() + r * 0.2), emitter);
    painter.drawLine(emitter, QPointF(emitter.x(), h * 0.75));
    painter.drawLine(QPointF(emitter.x(), h * 0.75), QPointF(0, h * 0.75));
    // Leads the collector back to the base's wire, which makes the diode connection.
    painter.drawLine(collector, QPointF(collector.x(), h * 0.25));
    painter.drawLine(QPointF(collector.x(), h * 0.25), QPointF(barX, h * 0.25));
    // The emitter's arrow.
    painter.setBrush(ink);
    QPainterPath arrow;
    arrow.moveTo(emitter);
    arrow.lineTo(emitter.x() - r * 0.35, emitter.y() - r * 0.1);
    arrow.lineTo(emitter.x() - r * 0.1, emitter.y() - r * 0.35);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

} // namespace board
