/*
 * Keeps lines and rectangles as float twips and paints them in pixels beneath the canvas's child
 * widgets. An item adds itself to its canvas when built, and a setter that really changes it calls
 * the canvas's changed(), which emits itemChanged at once and queues a later check. That check
 * compares the visible items with the list saved by the last paint and repaints only if they
 * differ. Labels are child widgets outside this path: they set their own geometry and share only
 * the canvas's hidden top.
 */
#include "fancontrol/common/twipscanvas.h"

#include "platform/winui/twips.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace fancontrol {

namespace {
// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int pixels(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(winui::TwipsPerPixel)));
}
} // namespace

TwipsLine::TwipsLine(TwipsCanvas* canvas, const QString& name) : QObject(canvas), m_canvas(canvas) {
    setObjectName(name);
    // Nothing takes an item out of the canvas's list again, so an item must live as long as its
    // canvas; as its child, it is deleted with it.
    canvas->add(this);
}

void TwipsLine::changed() {
    m_canvas->changed(m_visible);
}

void TwipsLine::setX1(float x) {
    if (m_x1 == x)
        return;
    m_x1 = x;
    changed();
}

void TwipsLine::setY1(float y) {
    if (m_y1 == y)
        return;
    m_y1 = y;
    changed();
}

void TwipsLine::setX2(float x) {
    if (m_x2 == x)
        return;
    m_x2 = x;
    changed();
}

void TwipsLine::setY2(float y) {
    if (m_y2 == y)
        return;
    m_y2 = y;
    changed();
}

void TwipsLine::setPoints(float x1, float y1, float x2, float y2) {
    if (m_x1 == x1 && m_y1 == y1 && m_x2 == x2 && m_y2 == y2)
        return;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    changed();
}

void TwipsLine::setPen(const QColor& color, int width, Qt::PenStyle style) {
    if (m_color == color && m_width == width && m_style == style)
        return;
    m_color = color;
    m_width = width;
    m_style = style;
    changed();
}

void TwipsLine::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    // Passes true rather than m_visible, because a line just hidden must still be wiped from the
    // picture.
    m_canvas->changed(true);
}

TwipsShape::TwipsShape(TwipsCanvas* canvas, const QString& name) : QObject(canvas), m_canvas(canvas) {
    setObjectName(name);
    canvas->add(this);
}

void TwipsShape::changed() {
    m_canvas->changed(m_visible);
}

void TwipsShape::setLeft(float left) {
    if (m_left == left)
        return;
    m_left = left;
    changed();
}

void TwipsShape::setWidth(float width) {
    if (m_width == width)
        return;
    m_width = width;
    changed();
}

void TwipsShape::setGeometry(float left, float top, float width, float height) {
    if (m_left == left && m_top == top && m_width == width && m_height == height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    changed();
}

void TwipsShape::setColors(const QColor& fill, const QColor& border) {
    if (m_fill == fill && m_border == border)
        return;
    m_fill = fill;
    m_border = border;
    changed();
}

void TwipsShape::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_canvas->changed(true);
}

TwipsLabel::TwipsLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(caption, parent) {
    setObjectName(name);
    // Transparent: the lines under it stay visible.
    setAutoFillBackground(false);
}

void TwipsLabel::setLeft(float left) {
    m_left = left;
    place();
}

void TwipsLabel::setTop(float top) {
    m_top = top;
    place();
}

void TwipsLabel::setPlace(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    place();
}

void TwipsLabel::setForeColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

// Works from the stored twips each time, so rounding does not add up over moves. On a canvas with
// 300 hidden twips, a label at 450 lands at the pixel for 150; under another kind of parent
// nothing is taken off.
void TwipsLabel::place() {
    const auto* canvas = qobject_cast<const TwipsCanvas*>(parentWidget());
    const float hidden = canvas ? static_cast<float>(canvas->hiddenTopTwips()) : 0.0f;
    setGeometry(pixels(m_left), pixels(m_top - hidden), pixels(m_width), pixels(m_height));
}

TwipsCanvas::TwipsCanvas(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    m_back = palette().color(QPalette::Window);
}

void TwipsCanvas::setBackColor(const QColor& color) {
    if (m_back == color)
        return;
    m_back = color;
    // The background is not part of shownItems(), so its change must ask for the repaint itself.
    update();
}

void TwipsCanvas::place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(winui::twipsToPixels(left), winui::twipsToPixels(top), winui::twipsToPixels(width),
                        winui::twipsToPixels(height));
}

// A top of -300 with a height of 2000 gives a hidden top of 300, a widget top of 0 and a height of
// 1700. The parent must already have its size, because the result is cut to the parent's present
// rectangle.
void TwipsCanvas::placeInParent(int left, int top, int width, int height) {
    m_hiddenTop = std::max(0, -top);
    place(this, left, top + m_hiddenTop, width, height - m_hiddenTop);
    if (const QWidget* parent = parentWidget())
        setGeometry(geometry().intersected(parent->rect()));
    // The labels' pixels depend on m_hiddenTop, which may just have changed; painted items need
    // only the repaint.
    for (TwipsLabel* label : findChildren<TwipsLabel*>(Qt::FindDirectChildrenOnly))
        label->place();
    update();
}

void TwipsCanvas::add(QObject* item) {
    m_items.push_back(item);
    changed();
}

void TwipsCanvas::changed(bool repaint) {
    // A window may move an item and put it back within one call (the curves do): whether the
    // picture changed is seen once the call is over, against what was last painted.
    if (repaint && !m_checkQueued) {
        // Lets many changes within one call share one check. A line moved from 100 to 200 and back
        // leaves the list equal to m_painted, so no repaint follows.
        m_checkQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_checkQueued = false;
                if (shownItems() != m_painted)
                    update();
            },
            Qt::QueuedConnection);
    }
    emit itemChanged();
}

QList<qreal> TwipsCanvas::shownItems() const {
    QList<qreal> shown;
    shown.reserve(static_cast<qsizetype>(m_items.size()) * 9);
    qreal index = 0;
    for (QObject* item : m_items) {
        ++index;
        if (auto* shape = qobject_cast<TwipsShape*>(item); shape && shape->isVisible())
            shown << index << shape->left() << shape->top() << shape->width() << shape->height()
                  << shape->fillColor().rgba() << shape->borderColor().rgba();
        else if (auto* line = qobject_cast<TwipsLine*>(item); line && line->isVisible())
            shown << index << line->x1() << line->y1() << line->x2() << line->y2() << line->color().rgba()
                  << line->width() << static_cast<int>(line->style());
    }
    return shown;
}

void TwipsCanvas::paintEvent(QPaintEvent*) {
    m_painted = shownItems();
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Draw in twips; cosmetic pens keep their widths in pixels.
    const qreal scale = 1.0 / winui::TwipsPerPixel;
    painter.scale(scale, scale);
    // Comes after the scale, so the shift is in twips: with 300 hidden, an item at 300 is drawn at
    // the widget's top edge.
    painter.translate(0, -m_hiddenTop);
    for (QObject* item : m_items) {
        if (auto* shape = qobject_cast<TwipsShape*>(item)) {
            if (!shape->isVisible())
                continue;
            QPen pen(shape->borderColor());
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(shape->fillColor());
            painter.drawRect(QRectF(shape->left(), shape->top(), shape->width(), shape->height()));
        } else if (auto* line = qobject_cast<TwipsLine*>(item)) {
            if (!line->isVisible())
                continue;
            QPen pen(line->color(), line->width(), line->style());
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawLine(QLineF(line->x1(), line->y1(), line->x2(), line->y2()));
        }
    }
}

} // namespace fancontrol
