/*
 * Implements a slider whose value can be changed by the program, mouse, keys or wheel. Nearly all
 * changes go through store, whose result tells the caller whether to raise signals. Keys, wheel
 * and track clicks share one route that raises display, change and commit together; a drag raises
 * display and change as it moves and leaves commit to its end. While a drag runs, program values
 * wait and range changes leave the value alone, and endDrag settles both. Painting and hit-testing
 * use the same track and thumb rectangles, so the two agree.
 */
#include "platform/instruments/gslider.h"

#include "platform/instruments/repaintonchange.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace instruments {

namespace {
// Qt gives wheel angles in eighths of a degree, and 120 is one 15-degree notch of a common mouse.
constexpr int WheelNotch = 120;
constexpr int Margin = 2;
} // namespace

GSlider::GSlider(QWidget* parent)
    : QWidget(parent), m_back(palette().color(QPalette::Window)), m_fore(QColor(0x3a, 0x6e, 0xa5)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// NaN needs its own case because every comparison with it is false and std::clamp would return it
// unchanged.
double GSlider::clamped(double value) const {
    if (std::isnan(value))
        return m_min;
    return std::clamp(value, m_min, m_max);
}

// The grid starts at Min, and clamping comes last so that rounding cannot leave the range. With
// 0..255 and step 10, 252 gives 250, while 255 rounds to 260 and is brought back to 255.
double GSlider::snapped(double value) const {
    if (m_small > 0)
        value = m_min + std::round((value - m_min) / m_small) * m_small;
    return clamped(value);
}

bool GSlider::store(double value) {
    return repaintOnChange(*this, m_value, value);
}

void GSlider::setValue(double value) {
    if (m_dragging) {
        // Kept unclamped, because the range may still change before the drag ends.
        m_pending = value;
        m_hasPending = true;
        return;
    }
    if (store(clamped(value)))
        emit display(m_value);
}

void GSlider::setMinimum(double min) {
    // A minimum above Max lifts Max with it: on 0..255, setting 300 gives the range 300..300.
    // setMaximum pushes Min down in the same way.
    setRange(min, std::max(min, m_max));
}

void GSlider::setMaximum(double max) {
    setRange(std::min(m_min, max), max);
}

void GSlider::setRange(double min, double max) {
    if (std::isnan(min) || std::isnan(max))
        return;
    const double top = std::max(min, max);
    if (min != m_min || top != m_max)
        update();
    // The new limits must be in place before clamped runs below, since it reads them.
    m_min = min;
    m_max = top;
    // The thumb under a drag keeps its value until release; the program's clamp happens then.
    if (!m_dragging && store(clamped(m_value)))
        emit display(m_value);
}

void GSlider::setSmallChange(double step) {
    // Zero, negative and NaN steps all become 0, which turns snapping off; keys and wheel then
    // step by 1.
    m_small = step > 0 ? step : 0;
}

void GSlider::setLargeChange(double step) {
    m_large = step > 0 ? step : 0;
}

double GSlider::pageStep() const {
    if (m_large > 0)
        return m_large;
    // For 0..255 the tenth is 25.5, rounded to 26. The floor of 1 keeps a page step from being
    // zero on a tiny range.
    const double tenth = std::round((m_max - m_min) / 10);
    return std::max({tenth, m_small, 1.0});
}

void GSlider::setCaption(const QString& caption) {
    repaintOnChange(*this, m_caption, caption);
}

void GSlider::setBackColor(const QColor& color) {
    repaintOnChange(*this, m_back, color);
}

void GSlider::setForeColor(const QColor& color) {
    repaintOnChange(*this, m_fore, color);
}

void GSlider::setOrientation(Qt::Orientation orientation) {
    m_orientation = orientation;
    // The size hint depends on the orientation, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize GSlider::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(169, 25) : QSize(33, 169);
}

// Geometry: the caption takes a band at the top (at most about half the height), the track the rest.
int GSlider::captionBand() const {
    if (m_caption.isEmpty())
        return 0;
    // A slider 25 pixels high has 21 inside the margins, so its caption gets at most 11.
    const int area = height() - 2 * Margin;
    return std::min(fontMetrics().height(), std::max(0, area * 11 / 20));
}

// The widget's font, made smaller where the caption band is lower than a line of it.
QFont GSlider::captionFont() const {
    QFont f = font();
    const int band = captionBand();
    if (band > 0 && band < fontMetrics().height())
        f.setPixelSize(std::max(6, band - 1));
    return f;
}

QRect GSlider::trackRect() const {
    QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    area.setTop(area.top() + captionBand());
    return area;
}

int GSlider::thumbLength() const {
    const QRect track = trackRect();
    // Six tenths of the track's thickness, from 6 to 14 pixels: a track 21 pixels thick gives a
    // 12-pixel thumb.
    const int across = m_orientation == Qt::Horizontal ? track.height() : track.width();
    return std::clamp(across * 6 / 10, 6, 14);
}

int GSlider::travel() const {
    const QRect track = trackRect();
    const int along = m_orientation == Qt::Horizontal ? track.width() : track.height();
    // The distance the leading edge can move. It is 0 when the track is no longer than the thumb,
    // and valueAt checks for that before dividing.
    return std::max(0, along - thumbLength());
}

// Gives the thumb's left or top edge. Vertical sliders invert the fraction because y grows
// downwards while Max is at the top. With 0..255, a track starting at 2 and a travel of 153, value
// 51 lies at 2 + 31 = 33.
int GSlider::positionOf(double value) const {
    const double span = m_max - m_min;
    const double f = span > 0 ? (value - m_min) / span : 0.0;
    const QRect track = trackRect();
    if (m_orientation == Qt::Horizontal)
        return track.left() + static_cast<int>(std::lround(f * travel()));
    return track.top() + static_cast<int>(std::lround((1.0 - f) * travel()));
}

QRect GSlider::thumbRect() const {
    const QRect track = trackRect();
    const int edge = positionOf(m_value);
    if (m_orientation == Qt::Horizontal)
        return QRect(edge, track.top(), thumbLength(), track.height());
    return QRect(track.left(), edge, track.width(), thumbLength());
}

int GSlider::axisPos(const QPoint& p) const {
    return m_orientation == Qt::Horizontal ? p.x() : p.y();
}

// Value whose thumb has its leading edge at the given position.
double GSlider::valueAt(int edge) const {
    const QRect track = trackRect();
    const int t = travel();
    if (t <= 0)
        return m_min;
    // An edge dragged past the track gives a fraction outside 0..1; snapped brings the value back
    // into range.
    double f = m_orientation == Qt::Horizontal ? double(edge - track.left()) / t
                                               : 1.0 - double(edge - track.top()) / t;
    return snapped(m_min + f * (m_max - m_min));
}

void GSlider::userSet(double value) {
    // A step against the end of the range changes nothing and so raises no signal, not even
    // commit.
    if (!store(clamped(value)))
        return;
    // A connected slot may delete the slider, so the guard is checked before each further access
    // to a member.
    QPointer<GSlider> self(this);
    emit display(m_value);
    if (self)
        emit change(m_value);
    if (self)
        emit commit(m_value);
}

void GSlider::userStep(double delta) {
    // Steps are relative to the current value and do not snap: with step 5, a value of 7 goes to
    // 12, not 10.
    userSet(m_value + delta);
}

void GSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_dragging) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const QRect thumb = thumbRect();
    if (thumb.contains(p)) {
        m_dragging = true;
        m_movedInDrag = false;
        // Remembering where the thumb was gripped keeps it from jumping to the pointer. Gripped 5
        // pixels in, the thumb's edge stays 5 pixels behind the pointer throughout the drag.
        m_grabOffset = axisPos(p) - (m_orientation == Qt::Horizontal ? thumb.left() : thumb.top());
    } else if (trackRect().contains(p)) {
        const bool up = m_orientation == Qt::Horizontal ? p.x() > thumb.right() : p.y() < thumb.top();
        userStep(up ? pageStep() : -pageStep());
    }
    event->accept();
}

void GSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double v = valueAt(axisPos(event->position().toPoint()) - m_grabOffset);
    // Moves that stay within one grid step store the same value, so they raise nothing and do not
    // count as moving the thumb.
    if (store(v)) {
        m_movedInDrag = true;
        QPointer<GSlider> self(this);
        emit display(m_value);
        if (self)
            emit change(m_value);
    }
    event->accept();
}

void GSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        endDrag();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Commits the dragged value, then applies what the program set meanwhile (unless it set again since).
void GSlider::endDrag() {
    if (!m_dragging)
        return;
    // Cleared before any signal, so that setValue below stores instead of waiting again, and a
    // slot that hides or disables the slider finds no drag left to end.
    m_dragging = false;
    const bool hadPending = m_hasPending;
    const double pending = m_pending;
    m_hasPending = false;
    QPointer<GSlider> self(this);
    if (m_movedInDrag)
        emit commit(m_value);
    if (!self)
        return;
    if (hadPending && !m_hasPending)
        setValue(pending);
    else if (store(clamped(m_value))) // a range change during the drag
        emit display(m_value);
}

void GSlider::hideEvent(QHideEvent* event) {
    // A hidden slider can miss the release, which would leave it dragging and holding program
    // values back.
    endDrag();
    QWidget::hideEvent(event);
}

void GSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endDrag();
    QWidget::changeEvent(event);
}

void GSlider::keyPressEvent(QKeyEvent* event) {
    // Keys are swallowed during a drag, so that the value does not part from the thumb under the
    // pointer.
    if (m_dragging) {
        event->accept();
        return;
    }
    const double small = m_small > 0 ? m_small : 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        userStep(-small);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        userStep(small);
        break;
    case Qt::Key_PageUp:
        userStep(pageStep());
        break;
    case Qt::Key_PageDown:
        userStep(-pageStep());
        break;
    case Qt::Key_Home:
        userSet(m_min);
        break;
    case Qt::Key_End:
        userSet(m_max);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GSlider::wheelEvent(QWheelEvent* event) {
    if (m_dragging) {
        event->accept();
        return;
    }
    const QPoint delta = event->angleDelta();
    // Fine-grained wheels and touchpads send parts of a notch, which add up here. Three deltas of
    // 50 make 150: one step, with 30 carried over. Horizontal movement counts only when there is
    // no vertical movement.
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = m_wheelRemainder / WheelNotch;
    m_wheelRemainder %= WheelNotch;
    const double small = m_small > 0 ? m_small : 1;
    QPointer<GSlider> self(this);
    // Each notch is a full user step with its own signals, and the loop ends if a slot deletes the
    // slider.
    for (int i = 0; i < std::abs(notches) && self; ++i)
        userStep(notches > 0 ? small : -small);
    event->accept();
}

void GSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);

    const QRect track = trackRect();
    if (!m_caption.isEmpty()) {
        const QRect band(track.left(), Margin, track.width(), track.top() - Margin);
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.setFont(captionFont());
        // Measured after the font is set, so the text is cut to fit the font actually drawn.
        const QString text = painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, band.width());
        painter.drawText(
            band, (m_orientation == Qt::Horizontal ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
            text);
    }

    // Groove along the middle of the track, sunken.
    const int half = thumbLength() / 2;
    // The groove is inset by half a thumb at both ends, so it spans about the path of the thumb's
    // centre.
    QRect groove;
    if (m_orientation == Qt::Horizontal)
        groove = QRect(track.left() + half, track.center().y() - 2, std::max(1, track.width() - 2 * half), 4);
    else
        groove = QRect(track.center().x() - 2, track.top() + half, 4, std::max(1, track.height() - 2 * half));
    painter.fillRect(groove, QColor(0xc8, 0xc8, 0xc8));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(groove.topLeft(), groove.topRight());
    painter.drawLine(groove.topLeft(), groove.bottomLeft());

    const QRect thumb = thumbRect();
    const QColor face = isEnabled() ? m_fore : QColor(0xa0, 0xa0, 0xa0);
    painter.fillRect(thumb, face);
    painter.setPen(face.darker(160));
    // A one-pixel outline extends one pixel beyond the rectangle's width and height, hence the
    // reduction.
    painter.drawRect(thumb.adjusted(0, 0, -1, -1));

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace instruments
