/*
 * A timer measures the real time since its last tick and advances the board by that time
 * multiplied by its clock rate; without a board it does not start.
 */
#include "platform/evalboard/realtimedriver.h"

#include "platform/evalboard/evalboard.h"

#include <algorithm>

namespace evalboard {

RealTimeDriver::RealTimeDriver(std::shared_ptr<EvalBoard> board, QObject* parent)
    : QObject(parent), m_board(std::move(board)) {
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &RealTimeDriver::tick);
}

void RealTimeDriver::start() {
    if (!m_board)
        return;
    m_since.start();
    m_timer.start();
}

void RealTimeDriver::stop() {
    m_timer.stop();
}

void RealTimeDriver::tick() {
    // Restarting before the rate is checked keeps time spent at rate 0 from being counted later.
    const double seconds = std::min(static_cast<double>(m_since.restart()) / 1000.0, LongestTick);
    // A stopped clock (rate 0) leaves the chip a plain register file.
    if (m_board->clockRate() > 0)
        m_board->advance(seconds * m_board->clockRate());
}

} // namespace evalboard
