#include "display/logclock.h"

#include "bus/transfers.h"

namespace display {

namespace {
LogClock systemClock() {
    return {[] { return QDateTime::currentDateTime(); }, [] { return GetSeconds(); }};
}
} // namespace

LogClock& logClock() {
    static LogClock clock = systemClock();
    return clock;
}

void resetLogClock() {
    logClock() = systemClock();
}

} // namespace display
