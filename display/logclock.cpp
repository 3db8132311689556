#include "display/logclock.h"

#include "bus/transfers.h"

#include <QTimeZone>

namespace display {

namespace {
// The system's time zone is read once, when the clock is made: a stamp is then the UTC time in
// that zone's rules (summer time included) without asking the system for its zone again per row.
LogClock systemClock() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return {[zone] { return QDateTime::currentDateTimeUtc().toTimeZone(zone); }, [] { return GetSeconds(); }};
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
