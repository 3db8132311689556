#pragma once

#include <csignal>

// A write beyond the process's file-size limit (ulimit -f) raises SIGXFSZ, whose default action
// ends the program, leaving a log cut in the middle of a row. Ignored, the write fails with
// EFBIG instead, which every writer reports as it reports a full disk. Writers call this before
// they write, so that they hold wherever they run; it only sets the signal's action.
inline void ignoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}
