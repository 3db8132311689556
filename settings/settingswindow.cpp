#include "settings/settingswindow.h"

#include "platform/instruments/gslider.h"
#include "platform/instruments/lgauge.h"
#include "platform/winui/twips.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <algorithm>

namespace settings {

SettingsWindow::SettingsWindow(const char* name, Minimise minimise) : ChipWindow(name) {
    FrameOptions options;
    options.minimise = minimise == Minimise::Offered;
    setFrameOptions(options);
}

void SettingsWindow::fixSize(int widthTwips, int heightTwips) {
    ensurePolished();
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    const QSize given(winui::twipsToPixels(widthTwips), winui::twipsToPixels(heightTwips));
    setFixedSize(wanted.expandedTo(given));
}

void SettingsWindow::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (auto* slider : findChildren<instruments::GSlider*>())
        slider->setBackColor(back);
    for (auto* gauge : findChildren<instruments::LGauge*>())
        gauge->setBackColor(back);
    for (auto* w : findChildren<QWidget*>()) {
        if (qobject_cast<QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, back);
            w->setPalette(p);
        }
    }
}

} // namespace settings
