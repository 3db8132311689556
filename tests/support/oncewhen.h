#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs an action once, at the first turn of the event loop (a bus wait's, a test's) at which
// its condition holds: a test acts on what happened, not after a fixed time, so that a slow
// machine makes it slower, never red.
class OnceWhen : public QObject {
public:
    OnceWhen(std::function<bool()> ready, std::function<void()> action, QObject* parent = nullptr)
        : QObject(parent), m_ready(std::move(ready)), m_action(std::move(action)) {
        m_watch.setInterval(1);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            if (m_done || !m_ready())
                return;
            m_done = true;
            m_watch.stop();
            m_action();
        });
        m_watch.start();
    }

    bool done() const { return m_done; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    QTimer m_watch;
    bool m_done = false;
};
