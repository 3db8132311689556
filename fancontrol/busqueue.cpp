/*
 * Lets a window's bus operations run one at a time, each inside a BusScope of that window. run()
 * files a request by its key and runWaiting() works through the list from the front; when no scope
 * can be had, a single-shot timer of 10 ms tries again, so requests wait without blocking the
 * caller.
 */
#include "fancontrol/busqueue.h"

#include "shell/chipwindow.h"

#include <QTimer>
#include <algorithm>

namespace fancontrol {

namespace {
constexpr int RetryMs = 10;
}

BusQueue::BusQueue(shell::ChipWindow& window)
    : QObject(&window), m_window(window), m_retry(new QTimer(this)) {
    m_retry->setSingleShot(true);
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] { runWaiting(); });
}

void BusQueue::run(const QString& key, std::function<void()> operation) {
    if (m_window.closing())
        return;
    auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == key; });
    if (m_window.busy()) {
        shell::ChipWindow::BusScope scope(m_window);
        if (scope) {
            // Raised by the window's own operation (a box it sets): part of that operation.
            if (it != m_waiting.end())
                m_waiting.erase(it);
            m_window.runGuarded(operation);
            return;
        }
    }
    if (it != m_waiting.end())
        it->second = std::move(operation);
    else
        m_waiting.emplace_back(key, std::move(operation));
    runWaiting();
}

void BusQueue::runWaiting() {
    while (!m_waiting.empty()) {
        if (m_window.closing()) {
            m_waiting.clear();
            return;
        }
        shell::ChipWindow::BusScope scope(m_window);
        if (!scope) {
            m_retry->start();
            return;
        }
        // Taken off the list before it runs, because the operation may call run() itself and
        // change m_waiting; erasing the first entry afterwards could then remove a different
        // request.
        std::function<void()> operation = std::move(m_waiting.front().second);
        m_waiting.erase(m_waiting.begin());
        m_window.runGuarded(operation);
        // Closed meanwhile: the window goes when this scope ends, and nothing else may run.
        if (m_window.closing()) {
            m_waiting.clear();
            return;
        }
    }
}

} // namespace fancontrol
