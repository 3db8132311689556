/*
 * Draws a vertical scale with a value bar and a fixed set of pointers, each a marker line at one
 * value or a zone between two, which the user can drag. Setters store through repaintOnChange, and
 * painting works the layout out afresh from the stored settings. yForValue and valueForY convert
 * between values and pixels, and band turns a pointer into the rectangle that painting,
 * hit-testing and pointerHandle all share. A drag runs from press through moves to endDrag: moves
 * that change the pointer raise pointerMoved, and the end raises limitChange once if there were
 * any.
 */
#include "platform/instruments/lgauge.h"

#include "platform/instruments/repaintonchange.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace instruments {

namespace {
// Extra pixels around a pointer that still count as a hit, since a thin line is hard to press
// exactly.
constexpr int HitTolerance = 3;

QFont smallFont(const QFont& base) {
    QFont f = base;
    // Four fifths of the base size but at least 5 points: 9 points become 7.2.
    f.setPointSizeF(std::max(5.0, base.pointSizeF() * 0.8));
    return f;
}
} // namespace

LGauge::LGauge(QWidget* parent)
    : QWidget(parent), m_back(palette().color(QPalette::Window)), m_fore(QColor(0x00, 0x40, 0xc0)) {
    // The widget promises to paint every pixel itself, so paintEvent has to start with a full
    // background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pointers[0].color = QColor(0xd0, 0x00, 0x00);
    m_pointers[1].color = QColor(0x00, 0x00, 0xd0);
    for (int i : {2, 3}) {
        m_pointers[i].kind = Zone;
        m_pointers[i].color = QColor(0xff, 0xa0, 0x00);
    }
    // Placements are fractions of the width. The bar column takes 0.25 to 0.75, so these two zones
    // stand clear of it at the right and left edges.
    m_pointers[2].start = 0.88;
    m_pointers[2].end = 1.0;
    m_pointers[3].start = 0.01;
    m_pointers[3].end = 0.14;
}

QSize LGauge::sizeHint() const {
    return QSize(73, 387);
}

// Only NaN is refused. Min may reach or pass Max: yForValue then puts every value at the bottom,
// and the drag code sorts the two ends itself.
void LGauge::setMinimum(double min) {
    if (std::isnan(min))
        return;
    repaintOnChange(*this, m_min, min);
}

void LGauge::setMaximum(double max) {
    if (std::isnan(max))
        return;
    repaintOnChange(*this, m_max, max);
}

void LGauge::setValue(double value) {
    repaintOnChange(*this, m_value, value);
}

void LGauge::setCaption(const QString& caption) {
    repaintOnChange(*this, m_caption, caption);
}

void LGauge::setBackColor(const QColor& color) {
    repaintOnChange(*this, m_back, color);
}

void LGauge::setForeColor(const QColor& color) {
    repaintOnChange(*this, m_fore, color);
}

void LGauge::setRedraw(int redraw) {
    // Every change is painted as it is set; turning Redraw on again paints at the event loop's
    // next turn, and setting it while on asks for nothing more.
    if (redraw != 0 && m_redraw == 0)
        update();
    m_redraw = redraw;
}

// An index out of range leaves the current pointer as it was. Pressing a pointer with the mouse
// selects it too.
void LGauge::setCurrentPointer(int index) {
    if (index >= 0 && index < PointerCountFixed)
        m_current = index;
}

LGauge::Pointer* LGauge::at(int index) {
    return index >= 0 && index < PointerCountFixed ? &m_pointers[static_cast<size_t>(index)] : nullptr;
}

const LGauge::Pointer* LGauge::at(int index) const {
    return index >= 0 && index < PointerCountFixed ? &m_pointers[static_cast<size_t>(index)] : nullptr;
}

// Getters and setters of the indexed pointer settings; a bad index reads 0 and sets nothing.
#define XFC_POINTER_FIELD(Type, getter, setter, field)                                                       \
    Type LGauge::getter(int index) const {                                                                   \
        const Pointer* p = at(index);                                                                        \
        return p ? p->field : Type{};                                                                        \
    }                                                                                                        \
    void LGauge::setter(int index, Type v) {                                                                 \
        if (Pointer* p = at(index))                                                                          \
            repaintOnChange(*this, p->field, v);                                                             \
    }

// Each line defines one getter and one setter. The setter repaints through the shared helper, so a
// new plain field needs only a line here and its declarations.
XFC_POINTER_FIELD(int, pointerStyle, setPointerStyle, kind)
XFC_POINTER_FIELD(double, pointerValue, setPointerValue, value)
XFC_POINTER_FIELD(double, pointerUpperValue, setPointerUpperValue, upper)
XFC_POINTER_FIELD(double, pointerLowerValue, setPointerLowerValue, lower)
XFC_POINTER_FIELD(double, pointerStep, setPointerStep, step)
XFC_POINTER_FIELD(int, pointerDecimals, setPointerDecimals, decimals)
XFC_POINTER_FIELD(double, pointerPlacementStart, setPointerPlacementStart, start)
XFC_POINTER_FIELD(double, pointerPlacementEnd, setPointerPlacementEnd, end)
XFC_POINTER_FIELD(double, pointerSize, setPointerSize, size)
XFC_POINTER_FIELD(bool, pointerShowValue, setPointerShowValue, showValue)
XFC_POINTER_FIELD(bool, pointerDraggable, setPointerDraggable, draggable)
#undef XFC_POINTER_FIELD

QColor LGauge::pointerColor(int index) const {
    const Pointer* p = at(index);
    return p ? p->color : QColor();
}

void LGauge::setPointerColor(int index, const QColor& color) {
    if (Pointer* p = at(index))
        repaintOnChange(*this, p->color, color);
}

// A pointer is hidden by equal placements or a size of 0. The size test covers zones as well,
// although a zone's band does not depend on its size.
bool LGauge::isPointerShown(int index) const {
    const Pointer* p = at(index);
    return p && p->start != p->end && p->size > 0;
}

// Leaves a label's height above the scale and a label plus the caption below it. With a 14-pixel
// label and a 19-pixel caption, a gauge 387 high has a scale from 14 to 354. The minimum height of
// 1 keeps valueForY from dividing by zero on a very small widget.
QRect LGauge::scaleRect() const {
    const int label = QFontMetrics(smallFont(font())).height() + 2;
    const int captionHeight = fontMetrics().height() + 4;
    const int top = label;
    const int bottom = height() - captionHeight - label;
    return QRect(0, top, width(), std::max(1, bottom - top));
}

double LGauge::yForValue(double value) const {
    const QRect s = scaleRect();
    const double span = m_max - m_min;
    // Written as a negation so that an empty and a reversed range are both caught before the
    // division.
    if (!(span > 0))
        return s.top() + s.height();
    // Min lies at the bottom edge. On a 0..100 scale that starts at 14 and is 340 high, 25 gives
    // 14 + 340 - 85 = 269.
    const double y = s.top() + s.height() - (value - m_min) / span * s.height();
    // Keep far-off values within reach of the widget so drawing stays sane.
    return std::clamp(y, -2.0 * height(), 3.0 * height());
}

// The inverse of yForValue, without a clamp: positions beyond the scale give values beyond its
// ends, and snapClamp limits the dragged result.
double LGauge::valueForY(double y) const {
    const QRect s = scaleRect();
    return m_min + (s.top() + s.height() - y) / s.height() * (m_max - m_min);
}

QRectF LGauge::band(const Pointer& p) const {
    // Both the placements and a zone's limits may be given in either order; sorting them keeps the
    // rectangle's width and height from going negative.
    const double x0 = std::min(p.start, p.end) * width();
    const double x1 = std::max(p.start, p.end) * width();
    if (p.kind == Zone) {
        const double yUp = yForValue(std::max(p.upper, p.lower));
        const double yLo = yForValue(std::min(p.upper, p.lower));
        // A zone whose limits coincide still gets two pixels, so it can be seen and pressed.
        return QRectF(x0, yUp, x1 - x0, std::max(2.0, yLo - yUp));
    }
    // A marker's height comes from the widget's width, and the same length sets its arrowheads. At
    // size 0.1 and width 70 it is 7 pixels high, centred on the value.
    const double s = p.size * width();
    const double y = yForValue(p.value);
    return QRectF(x0, y - s / 2, x1 - x0, s);
}

QPoint LGauge::pointerHandle(int index) const {
    const Pointer* p = at(index);
    // A bad index gives the point (0, 0).
    if (!p)
        return {};
    return band(*p).center().toPoint();
}

// Values stay within the scale and on whole multiples of the step counted from 0.
double LGauge::snapClamp(double v, double step) const {
    const double lo = std::min(m_min, m_max);
    const double hi = std::max(m_min, m_max);
    // Rounding can step over an end, so the nearest multiple inside is taken instead. On 0..100
    // with step 30, 105 rounds to 120 and comes back to 90; on 10..100, 12 rounds to 0 and goes up
    // to 30.
    if (step > 0) {
        v = std::round(v / step) * step;
        if (v > hi)
            v = std::floor(hi / step) * step;
        if (v < lo)
            v = std::ceil(lo / step) * step;
    }
    // Matters when no multiple lies inside the scale: on 10..20 with step 30, 14 becomes 30 and
    // ends at 20, off the grid but within range.
    return std::clamp(v, lo, hi);
}

// Markers win over zones; among markers the nearest line.
int LGauge::pointerAt(const QPoint& pos) const {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < PointerCountFixed; ++i) {
        const Pointer& p = m_pointers[static_cast<size_t>(i)];
        // Fixed or hidden markers are passed over, so they do not block a draggable pointer
        // beneath them.
        if (p.kind != Marker || !p.draggable || !isPointerShown(i))
            continue;
        const QRectF b = band(p);
        if (pos.x() < b.left() - HitTolerance || pos.x() > b.right() + HitTolerance)
            continue;
        const double distance = std::abs(pos.y() - b.center().y());
        // The reach is half the marker's height, at least 1 pixel, plus the tolerance. The strict
        // comparison gives a tie to the lower index.
        if (distance <= std::max(b.height() / 2, 1.0) + HitTolerance &&
            (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0)
        return best;
    // Where zones overlap, the one with the lowest index is taken.
    for (int i = 0; i < PointerCountFixed; ++i) {
        const Pointer& p = m_pointers[static_cast<size_t>(i)];
        if (p.kind == Zone && p.draggable && isPointerShown(i) &&
            band(p).adjusted(-HitTolerance, -HitTolerance, HitTolerance, HitTolerance).contains(pos))
            return i;
    }
    return -1;
}

void LGauge::mousePressEvent(QMouseEvent* event) {
    // A press during a running drag is not looked up, so it cannot switch the drag to another
    // pointer.
    const int index =
        event->button() == Qt::LeftButton && m_drag < 0 ? pointerAt(event->position().toPoint()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Pointer& p = m_pointers[static_cast<size_t>(index)];
    m_current = index;
    m_drag = index;
    m_movedInDrag = false;
    // Moves are measured from these starting values and not from the last event. Otherwise, with a
    // step of 5, a slow drag of one unit per event would be rounded back each time and go nowhere.
    m_grabValue = valueForY(event->position().y());
    m_startValue = p.value;
    // Sorted here, so the move code can rely on lower <= upper whichever way the limits were set.
    m_startLower = std::min(p.lower, p.upper);
    m_startUpper = std::max(p.lower, p.upper);
    event->accept();
}

void LGauge::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    Pointer& p = m_pointers[static_cast<size_t>(m_drag)];
    const double delta = valueForY(event->position().y()) - m_grabValue;
    bool moved = false;
    if (p.kind == Zone) {
        // The band moves as a whole and stops at the ends of the scale.
        const double lo = std::min(m_min, m_max);
        const double hi = std::max(m_min, m_max);
        // The band may shift by down to up. On 0..100 a band of 20..40 allows -20 to 60, so
        // dragging it by 80 leaves it at 80..100.
        const double down = lo - m_startLower;
        const double up = hi - m_startUpper;
        // A band wider than the scale makes down exceed up, which std::clamp does not allow; its
        // lower limit is then put at the scale's lower end.
        const double d = down > up ? down : std::clamp(delta, down, up);
        const double lower = snapClamp(m_startLower + d, p.step);
        const double upper = snapClamp(m_startUpper + d, p.step);
        moved = lower != p.lower || upper != p.upper;
        p.lower = lower;
        p.upper = upper;
    } else {
        const double value = snapClamp(m_startValue + delta, p.step);
        moved = value != p.value;
        p.value = value;
    }
    // The fields were written directly and not through the setters, so the repaint has to be asked
    // for here.
    if (moved) {
        m_movedInDrag = true;
        update();
        emit pointerMoved();
    }
}

void LGauge::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag >= 0 && event->button() == Qt::LeftButton) {
        event->accept();
        // Comes last because limitChange runs other code; nothing of the gauge is used after it.
        endDrag();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LGauge::hideEvent(QHideEvent* event) {
    // The release may not arrive once the gauge is hidden, so the drag ends here and a moved limit
    // is still reported.
    endDrag();
    QWidget::hideEvent(event);
}

void LGauge::endDrag() {
    if (m_drag < 0)
        return;
    // Cleared before the signal: a slot that hides the gauge comes back here through hideEvent and
    // must not raise limitChange a second time.
    m_drag = -1;
    // A plain press without movement reports nothing. A pointer dragged away and back to its start
    // still does.
    if (m_movedInDrag)
        emit limitChange();
}

void LGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QRect s = scaleRect();
    const int w = width();

    // Bar column with ticks either side.
    const QRectF column(w * 0.25, s.top(), w * 0.5, s.height());
    painter.fillRect(column, Qt::white);
    const double lo = std::min(m_min, m_max);
    const double hi = std::max(m_min, m_max);
    // An empty or reversed range still passes for sorted ends, so only equal limits leave the
    // column white.
    if (hi > lo) {
        // Clamped so that a value off the scale fills the column fully or not at all, without
        // spilling over the labels.
        const double top = yForValue(std::clamp(m_value, lo, hi));
        painter.fillRect(QRectF(column.left(), top, column.width(), column.bottom() - top), m_fore);
    }
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(column);
    // Eleven tick positions divide the scale into tenths, with longer ticks at both ends and in
    // the middle.
    for (int i = 0; i <= 10; ++i) {
        const double y = s.top() + s.height() * i / 10.0;
        const double len = (i % 5 == 0) ? w * 0.08 : w * 0.05;
        painter.drawLine(QPointF(column.left() - len, y), QPointF(column.left(), y));
        painter.drawLine(QPointF(column.right(), y), QPointF(column.right() + len, y));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // Zones are painted first so that marker lines stay visible on top, matching the order in
    // which pointerAt prefers them.
    for (int kind : {int(Zone), int(Marker)})
        for (int i = 0; i < PointerCountFixed; ++i)
            if (m_pointers[static_cast<size_t>(i)].kind == kind && isPointerShown(i))
                paintPointer(painter, m_pointers[static_cast<size_t>(i)]);
    painter.setRenderHint(QPainter::Antialiasing, false);

    for (const DrawnText& t : drawnTexts()) {
        painter.setFont(t.font);
        painter.setPen(t.color);
        painter.drawText(t.place, static_cast<int>(t.alignment), t.text);
    }
}

// Uses the same rectangle, font and alignment as the drawing call, so it gives the space the text
// takes up on screen.
QRectF LGauge::DrawnText::area() const {
    return QFontMetricsF(font).boundingRect(place, static_cast<int>(alignment), text);
}

// The single list of all texts with their places, from which paintEvent draws. The Max and Min
// labels fill the strips that scaleRect leaves above and below the scale, both as high as its top
// offset.
QList<LGauge::DrawnText> LGauge::drawnTexts() const {
    const QRect s = scaleRect();
    const QFont small = smallFont(font());
    const int w = width();
    const QColor ink = palette().color(QPalette::WindowText);
    QList<DrawnText> texts;
    texts << DrawnText{QString::number(m_max, 'g', 6), small, QRectF(0, 0, w, s.top()), Qt::AlignCenter, ink};
    texts << DrawnText{QString::number(m_min, 'g', 6), small, QRectF(0, s.bottom() + 1, w, s.top()),
                       Qt::AlignCenter, ink};
    for (int i = 0; i < PointerCountFixed; ++i) {
        const Pointer& p = m_pointers[static_cast<size_t>(i)];
        // Zones have no value text, even with showValue set.
        if (p.kind == Marker && p.showValue && isPointerShown(i))
            texts << pointerText(p);
    }
    const QFontMetrics fm = fontMetrics();
    texts << DrawnText{fm.elidedText(m_caption, Qt::ElideRight, w), font(),
                       QRectF(0, height() - fm.height() - 4, w, fm.height() + 4), Qt::AlignCenter, ink};
    return texts;
}

LGauge::DrawnText LGauge::pointerText(const Pointer& p) const {
    const QRectF b = band(p);
    const double y = b.center().y();
    const double s = b.height();
    const QFont small = smallFont(font());
    const double h = QFontMetricsF(small).height();
    // The value stands above its line; a line at the top of the scale has it below, clear of the
    // scale's top value.
    const bool above = y - h - 1 >= scaleRect().top();
    // With the scale's top at 14 and text 12 high, a line at 30 has room above, as 17 >= 14; a
    // line at 20 would need 7, so its text starts at 22. The sides are inset by the arrowheads'
    // length, and the width stops at 0 on a narrow pointer.
    const QRectF place(b.left() + s, above ? y - h - 1 : y + 2, std::max(0.0, b.width() - 2 * s), h);
    return {QString::number(p.value, 'f', std::clamp(p.decimals, 0, 15)), small, place,
            Qt::AlignRight | (above ? Qt::AlignBottom : Qt::AlignTop), p.color.darker(130)};
}

void LGauge::paintPointer(QPainter& painter, const Pointer& p) const {
    const QRectF b = band(p);
    if (p.kind == Zone) {
        QColor fill = p.color;
        // Partly transparent, so that whatever the zone covers still shows through.
        fill.setAlpha(170);
        painter.setPen(QPen(p.color.darker(150), 1));
        painter.setBrush(fill);
        painter.drawRect(b);
        return;
    }
    const double y = b.center().y();
    const double s = b.height();
    painter.setPen(QPen(p.color, 2));
    painter.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.color);
    // Two triangles with their bases at the ends of the line and their tips pointing inwards, each
    // as long as the band is high.
    QPainterPath arrows;
    arrows.addPolygon(
        QPolygonF({QPointF(b.left(), y - s / 2), QPointF(b.left() + s, y), QPointF(b.left(), y + s / 2)}));
    arrows.addPolygon(
        QPolygonF({QPointF(b.right(), y - s / 2), QPointF(b.right() - s, y), QPointF(b.right(), y + s / 2)}));
    painter.drawPath(arrows);
}

} // namespace instruments
