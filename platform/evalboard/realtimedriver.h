#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace evalboard {

class EvalBoard;

// Runs the simulated board's clock with real time: every tick advances the board by the real
// time since the previous tick, times the board's clock rate (XFC_SIM_SPEED). Only the program's
// start-up uses it; tests step the clock themselves.
class RealTimeDriver : public QObject {
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool active READ isActive)

public:
    static constexpr int DefaultInterval = 100; // milliseconds
    // Real seconds one tick counts at most, so that a stalled event loop does not make the
    // board leap.
    static constexpr double LongestTick = 5.0;

    explicit RealTimeDriver(std::shared_ptr<EvalBoard> board, QObject* parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    bool isActive() const { return m_timer.isActive(); }

public slots:
    void start();
    void stop();

private slots:
    void tick();

private:
    std::shared_ptr<EvalBoard> m_board;
    QTimer m_timer;
    QElapsedTimer m_since;
};

} // namespace evalboard
