#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QProgressBar>
#include <QRadioButton>
#include <QRect>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

// Finds the controls of a window that cover one another: visible sibling controls whose drawn
// areas intersect, at every level of the window's tree of controls.
//
// What counts as a control, and what as covering:
// - A widget the toolkit composes of parts (list, spin box, combo box, button, slider, ...) is
//   one control; its parts are not searched. A container (group box, frame, a control of our
//   own) is one control to its siblings and is searched inside: its children are its own.
// - A plain widget or frameless frame that paints nothing is no control: its children stand
//   among its siblings (a row of labels grouped only for placing them covers nothing).
// - Every page of a stack or tab widget is searched, the pages not shown too (laid out first),
//   since the user sees each of them in turn.
// - A label, check box or radio button paints only its text (and box): it covers what its text
//   covers, not the empty rest of its rectangle nor the empty top and bottom of its font's lines.
// - A control lying wholly on a sibling frame, group box or drawing surface (a widget that
//   takes no focus and is no toolkit composite) that lies below it is placed there, as a
//   design places a control on a frame or a picture.
// - A drawing (a widget transparent to the mouse: a line or dot of a diagram) may run under
//   the controls it connects; only a drawing on top of a control covers it.
// - Two captions set one above the other may share the depth of the upper one's descenders:
//   those fall between the lower line's letters, as in any tightly set text.
// - Rectangles that share no more than a one-pixel band share an edge: twips designs put
//   neighbours 15 twips into each other, which rounds to one pixel of border.
namespace overlaps {

struct Overlap {
    QWidget* below = nullptr;
    QWidget* above = nullptr; // the one drawn on top
    QRect common;             // in the coordinates of the parent searched

    QString describe() const {
        const auto name = [](const QWidget* w) {
            const QString n = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
            return QStringLiteral("%1 %2 [%3,%4 %5x%6]")
                .arg(QLatin1String(w->metaObject()->className()), n)
                .arg(w->x())
                .arg(w->y())
                .arg(w->width())
                .arg(w->height());
        };
        const QWidget* parent = below->parentWidget();
        return QStringLiteral("in %1: %2 under %3, common %4x%5 at %6,%7")
            .arg(parent ? parent->objectName() : QString(), name(below), name(above))
            .arg(common.width())
            .arg(common.height())
            .arg(common.x())
            .arg(common.y());
    }
};

inline bool isToolkitPart(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_"));
}

inline bool isComposite(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QStackedWidget*>(w);
}

// Paints nothing of its own: only its children show.
inline bool isTransparentContainer(const QWidget* w) {
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground))
        return false;
    const char* cls = w->metaObject()->className();
    if (qstrcmp(cls, "QWidget") == 0)
        return true;
    const auto* frame = qobject_cast<const QFrame*>(w);
    return frame && qstrcmp(cls, "QFrame") == 0 && frame->frameShape() == QFrame::NoFrame;
}

inline bool isDrawing(const QWidget* w) {
    return w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->children().isEmpty();
}

// A sibling that other controls are placed on.
inline bool isSurface(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    if (isComposite(w))
        return false;
    if (const auto* frame = qobject_cast<const QFrame*>(w); frame && frame->frameShape() != QFrame::NoFrame)
        return true;
    return w->focusPolicy() == Qt::NoFocus && !isDrawing(w);
}

// What the widget paints, in its own coordinates.
inline QRect drawnRect(const QWidget* w) {
    const QRect all = w->rect();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->autoFillBackground() || label->frameShape() != QFrame::NoFrame)
            return all;
        if (label->text().trimmed().isEmpty()) // a picture, or nothing
            return label->pixmap().isNull() ? QRect() : all;
        QSize hint = label->sizeHint();
        if (label->wordWrap())
            hint = QSize(all.width(), label->heightForWidth(all.width()));
        const QSize size = hint.boundedTo(all.size());
        const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const int x = a & Qt::AlignRight     ? all.width() - size.width()
                      : a & Qt::AlignHCenter ? (all.width() - size.width()) / 2
                                             : 0;
        const int y = a & Qt::AlignBottom ? all.height() - size.height()
                      : a & Qt::AlignTop  ? 0
                                          : (all.height() - size.height()) / 2;
        // Lines of text take the font's full line height, but its glyphs leave the top of the
        // ascent and the bottom of the descent empty (and empty lines, all of it): stacked
        // captions may share that space.
        const QFontMetrics fm = label->fontMetrics();
        QStringList lines = label->text().split(QLatin1Char('\n'));
        int topGap = 0;
        int bottomGap = 0;
        while (lines.size() > 1 && lines.first().trimmed().isEmpty()) {
            lines.removeFirst();
            topGap += fm.lineSpacing();
        }
        while (lines.size() > 1 && lines.last().trimmed().isEmpty()) {
            lines.removeLast();
            bottomGap += fm.lineSpacing();
        }
        const QRect ink = fm.tightBoundingRect(lines.join(QLatin1Char(' ')));
        topGap += qMax(0, fm.ascent() + ink.top());
        bottomGap += qMax(0, fm.descent() - ink.bottom() - 1);
        return QRect(QPoint(x, y), size).adjusted(0, topGap, 0, -bottomGap);
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const QSize size = w->sizeHint().boundedTo(all.size());
        const int x = w->layoutDirection() == Qt::RightToLeft ? all.width() - size.width() : 0;
        return QRect(QPoint(x, (all.height() - size.height()) / 2), size);
    }
    return all;
}

// Paints only text (and its box) on what lies below it.
inline bool isCaption(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame;
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// A control among its siblings, with its rectangle and drawn area in the searched parent.
struct Placed {
    QWidget* widget;
    QRect rect;
    QRect drawn;
};

inline bool shown(const QWidget* w) {
    return !w->isWindow() && !isToolkitPart(w) && w->isVisibleTo(w->parentWidget()) && !w->size().isEmpty();
}

// Lays out a page that is not shown (its layouts wait for it to show).
inline void layOut(QWidget* w) {
    if (QLayout* l = w->layout())
        l->activate();
    for (QObject* o : w->children())
        if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow())
            layOut(child);
}

inline void gather(QWidget* parent, QPoint offset, QList<Placed>& out, QList<QWidget*>& inner) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !shown(w))
            continue;
        const QPoint at = offset + w->pos();
        if (isTransparentContainer(w) && !w->children().isEmpty()) {
            gather(w, at, out, inner);
            continue;
        }
        out << Placed{w, QRect(at, w->size()), drawnRect(w).translated(at)};
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                inner << tabs->widget(i);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                inner << stack->widget(i);
        } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            if (scroll->widget())
                inner << scroll->widget();
        } else if (!isComposite(w)) {
            inner << w;
        }
    }
}

// The descent of the upper of two captions that overlap.
inline int descentBetween(const Placed& a, const Placed& b) {
    const Placed& upper = a.drawn.top() <= b.drawn.top() ? a : b;
    return upper.widget->fontMetrics().descent();
}

inline void collect(QWidget* container, QList<Overlap>& out) {
    QList<Placed> kids; // in stacking order: a later one is drawn over an earlier one
    QList<QWidget*> inner;
    gather(container, QPoint(), kids, inner);
    for (qsizetype i = 0; i < kids.size(); ++i) {
        for (qsizetype j = i + 1; j < kids.size(); ++j) {
            const Placed& below = kids[i];
            const Placed& above = kids[j];
            const QRect common = below.drawn.intersected(above.drawn);
            if (common.width() <= 1 || common.height() <= 1)
                continue;
            if (isSurface(below.widget) && below.rect.contains(above.rect))
                continue;
            if (isDrawing(below.widget))
                continue;
            if (isCaption(below.widget) && isCaption(above.widget) &&
                common.height() <= descentBetween(below, above))
                continue;
            out << Overlap{below.widget, above.widget, common};
        }
    }
    for (QWidget* w : inner) {
        if (!w->isVisible())
            layOut(w);
        collect(w, out);
    }
}

// Every pair of visible sibling controls of `window` that cover one another.
inline QList<Overlap> overlappingSiblings(QWidget* window) {
    QList<Overlap> out;
    if (window)
        collect(window, out);
    return out;
}

inline QStringList describe(const QList<Overlap>& list) {
    QStringList out;
    for (const Overlap& o : list)
        out << o.describe();
    return out;
}

} // namespace overlaps
