/*
 * Gives a control its geometry in twips over Qt's pixels, a layout pass on each resize event and a
 * slot for one failure. Host and class pointers start null, and the accessors here fall back to
 * the widget's own font and an empty name.
 */
#include "platform/controlmodel/control.h"

#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/registry.h"
#include "platform/winui/twips.h"

namespace cm {

Control::Control(QWidget* parent) : QWidget(parent) {}

QString Control::typeName() const {
    return m_class ? m_class->className : QString();
}

QFont Control::ambientFont() const {
    return m_host ? m_host->ambientFont() : font();
}

void Control::setPlacement(int left, int top, int width, int height) {
    using winui::twipsToPixels;
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QRect Control::placement() const {
    using winui::pixelsToTwips;
    const QRect g = geometry();
    return QRect(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
                 pixelsToTwips(g.height()));
}

int Control::scaleWidth() const {
    return winui::pixelsToTwips(width());
}
int Control::scaleHeight() const {
    return winui::pixelsToTwips(height());
}

std::optional<XfcError> Control::takeFailure() {
    // Swapping with an empty optional clears the slot, so a failure is handed out once and cannot
    // surface again in a later access.
    std::optional<XfcError> f;
    f.swap(m_failure);
    return f;
}

void Control::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControl();
}

} // namespace cm
