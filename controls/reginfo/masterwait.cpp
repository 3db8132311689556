#include "controls/reginfo/masterwait.h"

namespace zalreginfo {

MasterWait::MasterWait(QObject* parent) : QObject(parent) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleLimitMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { finish(TimedOut); });
}

MasterWait::Outcome MasterWait::wait() {
    m_outcome = Served;
    m_finished = false;
    m_idle.start();
    m_loop.exec();
    m_idle.stop();
    return m_outcome;
}

void MasterWait::served(bool cleared) {
    if (!m_loop.isRunning() || m_finished)
        return;
    if (cleared)
        finish(Served);
    else
        m_idle.start(); // the master is alive: auto read keeps it busy
}

void MasterWait::cancel() {
    if (m_loop.isRunning())
        finish(Cancelled);
}

void MasterWait::finish(Outcome outcome) {
    if (m_finished)
        return; // the first outcome stands until the loop has returned
    m_finished = true;
    m_outcome = outcome;
    m_idle.stop();
    m_loop.quit();
}

} // namespace zalreginfo
