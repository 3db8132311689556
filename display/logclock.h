#pragma once

#include <QDateTime>
#include <functional>

namespace display {

// Where the log window takes the date and time of its file name and stamps, and the seconds
// counter of its rows. Tests set their own.
struct LogClock {
    std::function<QDateTime()> now;
    std::function<double()> seconds;
};

LogClock& logClock();
// Back to the system clock and GetSeconds.
void resetLogClock();

} // namespace display
