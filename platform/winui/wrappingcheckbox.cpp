/*
 * Measures and paints a check box whose caption may take several lines. The geometry comes from
 * one chain: option() describes the box for a given rectangle, the style derives the indicator and
 * the caption's room from it, and the font metrics wrap the text in that room. Sizing, painting
 * and hit testing share that chain and TextFlags, so a change to one must keep the others in step.
 */
#include "platform/winui/wrappingcheckbox.h"

#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace winui {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    // sizePolicy() returns a copy, so the flag counts once the policy is set back.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStyleOptionButton WrappingCheckBox::option(const QRect& rect) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = rect;
    return opt;
}

QRect WrappingCheckBox::indicatorRect(const QStyleOptionButton& opt) const {
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
}

QRect WrappingCheckBox::roomIn(const QStyleOptionButton& opt) const {
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
}

QRect WrappingCheckBox::textRoom() const {
    return roomIn(option(rect()));
}

QRect WrappingCheckBox::textRect() const {
    const QRect room = textRoom();
    // A long word or too many lines can overflow the room; clipping keeps the caption's click area
    // within it.
    return fontMetrics().boundingRect(room, TextFlags, text()).intersected(room);
}

int WrappingCheckBox::heightForWidth(int width) const {
    // Just the width of the room is wanted here, so the height is made too large to limit the
    // text.
    const QStyleOptionButton opt = option(QRect(0, 0, width, QWIDGETSIZE_MAX / 2));
    const QRect room = roomIn(opt);
    const int textHeight =
        fontMetrics()
            .boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX / 2), TextFlags, text())
            .height();
    // The taller part decides: a 13 pixel indicator beside 45 pixels of text needs 45.
    return std::max(indicatorRect(opt).height(), textHeight);
}

QSize WrappingCheckBox::sizeHint() const {
    // Placed boxes wrap at their own width; an unplaced one wants its caption on one line.
    const int width = testAttribute(Qt::WA_Resized) ? this->width() : QCheckBox::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    return sizeHint();
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QStyleOptionButton opt = option(rect());
    // The primitive fills its option's rectangle, so it gets a copy narrowed to the indicator
    // while opt keeps the whole box.
    QStyleOptionButton indicator = opt;
    indicator.rect = indicatorRect(opt);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &p, this);
    const QRect room = roomIn(opt);
    style()->drawItemText(&p, room, TextFlags, opt.palette, isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // One pixel of air on either side of the text, cut off at the widget's edge.
        focus.rect = textRect().adjusted(-1, 0, 1, 0).intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

// Empty space beside or below the caption does not count as a hit, so pressing there does not
// toggle the box.
bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    return indicatorRect(option(rect())).contains(pos) || textRect().contains(pos);
}

} // namespace winui
