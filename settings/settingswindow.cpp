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

SettingsWindow::SettingsWindow(const char* name, Minimise minimise) : ChipWindow(name), m_minimise(minimise) {
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowMaximizeButtonHint;
    if (minimise == Minimise::NotOffered)
        flags &= ~Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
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

void SettingsWindow::showEvent(QShowEvent* event) {
    ChipWindow::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    runGuarded([this] { runOnBus([this] { loadFromChip(); }); });
}

bool SettingsWindow::event(QEvent* event) {
    // Inside the main window the frame around the window offers the same buttons. Set while the
    // frame is not shown yet, since new flags hide a shown window.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isVisible()) {
            Qt::WindowFlags flags = sub->windowFlags() & ~Qt::WindowMaximizeButtonHint;
            if (m_minimise == Minimise::NotOffered)
                flags &= ~Qt::WindowMinimizeButtonHint;
            sub->setWindowFlags(flags);
        }
    }
    return ChipWindow::event(event);
}

} // namespace settings
