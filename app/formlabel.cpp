/*
 * Builds a label from a rectangle in twips, converting position and size to pixels one by one; the
 * parent owns the label.
 */
#include "app/formlabel.h"

#include "platform/winui/twips.h"

#include <QLabel>

using winui::twipsToPixels;

QLabel* formLabel(QWidget* parent, const char* name, const QString& text, QRect twips, Qt::Alignment align,
                  bool bold, int pointSize) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                   twipsToPixels(twips.height()));
    l->setAlignment(align);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(bold);
    // A size of 0 keeps the label's own font size.
    if (pointSize)
        f.setPointSize(pointSize);
    l->setFont(f);
    return l;
}
