#pragma once

// Pauses the main window's polling timer CommsManager while a window uses the bus on its own.
// Pauses nest: the first stops the timer and the last to end starts it again, also when the
// work inside ended with an error.
class PollingPause {
public:
    PollingPause();
    ~PollingPause();
    PollingPause(const PollingPause&) = delete;
    PollingPause& operator=(const PollingPause&) = delete;

    // How many pauses are in force.
    static int depth();
};
