#pragma once

#include <functional>
#include <utility>

namespace board {

// Switches the board's heaters: waits 20 ms, reads the microcontroller's two bytes and writes
// byte 0 with the requested heater bits (the others as read) and byte 1 with bits 4 and 5 set.
// Updates run one at a time: a change asked for while one waits on the bus is applied by one
// more update once it ends, with the requested states of that moment. A failed read writes
// nothing.
class HeaterUpdate {
public:
    // The requested states of heaters Q1 and Q2, taken right before the write.
    using States = std::function<std::pair<bool, bool>()>;

    // `pausesPolling`: the main window's polling stays off from the read to the write.
    // `closing`: the window went away during a wait; nothing more is done.
    HeaterUpdate(bool pausesPolling, std::function<bool()> closing)
        : m_pausesPolling(pausesPolling), m_closing(std::move(closing)) {}

    bool running() const { return m_running; }
    // Runs an update with these states, and the ones asked for meanwhile.
    void run(States states);
    // While an update runs: one more follows it, with these states.
    void again(States states);

private:
    void updateOnce();

    bool m_pausesPolling;
    std::function<bool()> m_closing;
    States m_states;
    bool m_running = false;
    bool m_again = false;
};

} // namespace board
