/*
 * Counts the pauses in force in one shared counter, so that nested pauses touch the timer only at
 * the outermost.
 */
#include "shell/pollingpause.h"

#include "shell/mainwindowlink.h"

namespace {
int& pauses() {
    static int count = 0;
    return count;
}
} // namespace

PollingPause::PollingPause() {
    if (pauses()++ == 0 && MainWindow().stopPolling)
        MainWindow().stopPolling();
}

// Two nested pauses count 2, 1, 0 on the way out; polling starts only at 0.
PollingPause::~PollingPause() {
    if (--pauses() == 0 && MainWindow().startPolling)
        MainWindow().startPolling();
}

int PollingPause::depth() {
    return pauses();
}
