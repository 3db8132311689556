/*
 * Holds work back until a window has painted, by means of a helper object that filters the
 * window's events and deletes itself.
 */
#include "app/firstpaintwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

void FirstPaintWatch::runAfterFirstPaint(QWidget* window, std::function<void()> work) {
    if (!window) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
        return;
    }
    new FirstPaintWatch(window, std::move(work));
}

// The parent is the application, not the window, so the watch outlives the window and can still
// run the work when it is destroyed.
FirstPaintWatch::FirstPaintWatch(QWidget* window, std::function<void()> work)
    : QObject(QCoreApplication::instance()), m_window(window), m_work(std::move(work)) {
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &FirstPaintWatch::finish);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Paint) {
        // The filter sees the paint before the window handles it, hence the timer.
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
        QTimer::singleShot(0, this, &FirstPaintWatch::finish);
    }
    return false;
}

void FirstPaintWatch::finish() {
    if (!m_work)
        return;
    // Emptying the member first makes a second call do nothing.
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    deleteLater();
    work();
}
