#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace zalreginfo {

// Waits, with the event loop running, until the master has served the control's pending
// request. Gives up after a time in which the master served nothing, and can be called off.
class MasterWait : public QObject {
    Q_OBJECT
public:
    enum Outcome { Served, TimedOut, Cancelled };
    static constexpr int IdleLimitMs = 2000;

    explicit MasterWait(QObject* parent = nullptr);

    // Runs until served(true), cancel() or the idle limit. One wait at a time.
    Outcome wait();
    bool waiting() const { return m_loop.isRunning(); }

    // The master completed a request; `cleared` when the request flag stayed down.
    void served(bool cleared);
    void cancel();

private:
    void finish(Outcome outcome);
    QEventLoop m_loop;
    QTimer m_idle;
    Outcome m_outcome = Served;
    bool m_finished = false;
};

} // namespace zalreginfo
