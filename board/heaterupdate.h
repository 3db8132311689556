#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace board {

// Switches the board's heaters: waits 20 ms, reads the microcontroller's two bytes and writes
// byte 0 with the requested heater bits (the others as read) and byte 1 with bits 4 and 5 set.
// A failed read writes nothing. A change asked for while an update waits on the bus runs after
// it (the window's bus scope queues it); a window closed meanwhile ends the update at the end of
// its wait.
class HeaterUpdate {
public:
    // The requested states of heaters Q1 and Q2, taken right before the write.
    using States = std::function<std::pair<bool, bool>()>;

    // `pausesPolling`: the main window's polling stays off from the read to the write.
    explicit HeaterUpdate(bool pausesPolling) : m_pausesPolling(pausesPolling) {}

    // Runs one update: the states written, none when the heaters were not switched (a failed
    // read or write).
    std::optional<std::pair<bool, bool>> run(const States& states) const;

private:
    bool m_pausesPolling;
};

} // namespace board
