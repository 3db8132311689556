#pragma once

#include <QPaintEvent>
#include <QPainter>

namespace zalreginfo {

// A container that paints the plain window background it stands on itself, in the window's
// colours whatever its own state: opaque, a change inside it repaints it and what it holds, not
// its parents and the window behind it.
template <class Base> class Opaque : public Base {
public:
    explicit Opaque(QWidget* parent) : Base(parent) { this->setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            const QWidget* w = this->window();
            const auto group = w->isEnabled() ? (w->isActiveWindow() ? QPalette::Active : QPalette::Inactive)
                                              : QPalette::Disabled;
            QPainter p(this);
            p.fillRect(event->rect(), w->palette().brush(group, w->backgroundRole()));
        }
        Base::paintEvent(event);
    }
};

} // namespace zalreginfo
