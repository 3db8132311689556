/*
 * Builds the common controls of the fan control windows from positions given in twips. The
 * builders create a widget or canvas item, name it, set its look and then place it, through
 * TwipsCanvas::place for plain widgets and through the item's own setter for lines and labels. The
 * parent or canvas passed in owns the result, so callers keep the pointer without having to delete
 * it.
 */
#include "fancontrol/designparts.h"

#include "fancontrol/afctexts.h"
#include "fancontrol/twipscanvas.h"
#include "platform/instruments/gslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>

namespace fancontrol::parts {

// Joins name and number with an underscore: "RedBox" and 1 give "RedBox_1".
QString indexed(const char* name, int index) {
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

QFont smallFont(const QWidget* w, double points) {
    QFont f = w->font();
    f.setPointSizeF(points);
    return f;
}

QFont terminalFont(double points) {
    QFont f(QStringLiteral("Terminal"));
    // Makes Qt look for a typewriter face where no Terminal font is installed.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

instruments::GSlider* slider(QWidget* parent, const QString& name, QRect twips, double max,
                             std::optional<double> value, const QString& toolTip) {
    auto* s = new instruments::GSlider(parent);
    // wireSliders copies this name as the slider's key on the bus queue, so it must be set before
    // the wiring.
    s->setObjectName(name);
    s->setRange(0, max);
    if (value)
        s->setValue(*value);
    s->setToolTip(toolTip);
    TwipsCanvas::place(s, twips.x(), twips.y(), twips.width(), twips.height());
    return s;
}

QFont serifListFont() {
    QFont f(QStringLiteral("MS Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(6.75);
    return f;
}

QComboBox* fanBehaviorList(QWidget* parent, int index, QLabel* caption, QRect twips, bool enabled,
                           const std::optional<QFont>& font, const QString& toolTip) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(indexed("FanBehaviorCOMBO", index));
    for (const char* text : FanBehaviorTexts)
        combo->addItem(QLatin1String(text));
    // Adding the first entry to an empty list selects it; -1 undoes that, so no behavior shows
    // until one is set.
    combo->setCurrentIndex(-1);
    if (!enabled)
        combo->setEnabled(false);
    if (font)
        combo->setFont(*font);
    if (!toolTip.isEmpty())
        combo->setToolTip(toolTip);
    TwipsCanvas::place(combo, twips.x(), twips.y(), twips.width(), twips.height());
    caption->setBuddy(combo);
    return combo;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setFont(smallFont(parent, 7));
    TwipsCanvas::place(box, left, top, width, 255);
    return box;
}

QWidget* filled(QWidget* parent, const QString& name, const QColor& color, QRect twips) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    // Without this a plain child widget does not paint its palette's Window color, and the square
    // would not show.
    w->setAutoFillBackground(true);
    TwipsCanvas::place(w, twips.x(), twips.y(), twips.width(), twips.height());
    return w;
}

TwipsLine* line(TwipsCanvas* canvas, const QString& name, QLineF twips, const QColor& color, int width,
                Qt::PenStyle style, bool visible) {
    // The constructor appends the line to the canvas's list, so the order of calls to this
    // function decides which line lies on top.
    auto* l = new TwipsLine(canvas, name);
    l->setPoints(static_cast<float>(twips.x1()), static_cast<float>(twips.y1()),
                 static_cast<float>(twips.x2()), static_cast<float>(twips.y2()));
    l->setPen(color, width, style);
    l->setVisible(visible);
    return l;
}

TwipsLabel* label(QWidget* parent, const QString& name, const QString& caption, QRectF twips,
                  const QColor& color, const std::optional<QFont>& font,
                  std::optional<Qt::Alignment> alignment) {
    auto* l = new TwipsLabel(parent, name, caption);
    if (font)
        l->setFont(*font);
    l->setForeColor(color);
    // When none is given, the label keeps QLabel's default: left and vertically centred.
    if (alignment)
        l->setAlignment(*alignment);
    l->setPlace(static_cast<float>(twips.x()), static_cast<float>(twips.y()),
                static_cast<float>(twips.width()), static_cast<float>(twips.height()));
    return l;
}

} // namespace fancontrol::parts
