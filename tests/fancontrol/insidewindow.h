#pragma once

#include "fancontrol/common/tabcontrol.h"

#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// The controls of a window that a user would see reaching outside it: every control shown, on the
// pages of tabs not in view too, whose rectangle is not wholly inside the window's own.
inline QStringList controlsOutside(QWidget* window) {
    const auto shown = [window](const QWidget* w) {
        for (; w && w != window; w = w->parentWidget()) {
            const bool tabPage = qobject_cast<const fancontrol::TabControl*>(w->parentWidget()) &&
                                 !qobject_cast<const QTabBar*>(w);
            if (w->isHidden() && !tabPage)
                return false;
        }
        return w == window;
    };
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")) || !shown(w))
            continue;
        const QRect r(w->mapTo(window, QPoint()), w->size());
        if (!window->rect().contains(r))
            out << QStringLiteral("%1 [%2,%3 %4x%5]")
                       .arg(w->objectName())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    return out;
}
