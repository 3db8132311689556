#include "platform/winui/designfonts.h"

#include <QApplication>

namespace winui {

namespace {

// Liberation Sans is drawn to Arial's metrics: a caption that fits in Arial fits in it. For
// "MS Sans Serif", whose widths lie close to Arial's, it is the closest fit a free system has.
// The fonts come from scripts/setup (fonts-liberation2, fonts-dejavu-core).
// A family found on the machine is used as it is; the substitute stands in where it is missing.
void substitute(const char* family, const char* by) {
    QFont::insertSubstitution(QLatin1String(family), QLatin1String(by)); // adds it once
}

} // namespace

QFont designFont(qreal pointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    return font;
}

void installDesignFonts() {
    substitute("Arial", "Liberation Sans");
    substitute("MS Sans Serif", "Liberation Sans");
    // The graphs' "MS Serif" lists and "Terminal" captions: Liberation Serif has the widths of
    // the Times face MS Serif was drawn after; Terminal, a fixed-pitch face, gets one of those.
    substitute("MS Serif", "Liberation Serif");
    substitute("Terminal", "Liberation Mono");
    const QFont font = designFont();
    if (QApplication::font() != font)
        QApplication::setFont(font);
}

} // namespace winui
