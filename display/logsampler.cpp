#include "display/logsampler.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "display/logcolumns.h"
#include "display/logtext.h"
#include "model/features.h"
#include "model/globals.h"

#include <cmath>

namespace display {

namespace {

// The voltage columns' inputs, from column 16 on.
constexpr Voltage& (*VoltageColumns[])() = {Vccp, Vcc, V5, V12, V25};
Voltage& voltage(int column) {
    return VoltageColumns[column - 16]();
}

} // namespace

QStringList sampleLogRow(const std::vector<int>& set, const QLocale& locale) {
    // The temperatures' quarter degrees come from this read: without it, none of them was read.
    const unsigned failuresBefore = ReadFailures();
    IntTemp().UpdateExtraRes();
    const bool extraResRead = ReadFailures() == failuresBefore;
    QStringList fields(LogColumnCount);
    for (int k : set) {
        const unsigned before = ReadFailures();
        QString field;
        if (k <= 2) {
            field = logtext::decimal(features::temperature(k).ValueTemp(), locale);
        } else if (k <= 5) {
            field = logtext::whole(features::pwm(k - 3).PWMDutyCycle());
        } else if (k <= 9) {
            field = logtext::whole(std::llround(features::fan(k - 6).FanSpeed()));
        } else if (k <= 12) {
            field = logtext::whole(features::temperature(k - 10).Tmin());
        } else if (k <= 15) {
            field = logtext::whole(features::temperature(k - 13).OperatingPoint());
        } else if (k <= 20) {
            field = logtext::decimal(voltage(k).Value(), locale);
        } else {
            // Status 1 before status 2.
            const uint8_t address = Chip().DeviceAddress;
            const int status1 = ReadByte(address, 0x41);
            const int status2 = ReadByte(address, 0x42);
            field = logtext::status(status1, status2);
        }
        // A value that was not read is no measurement: its field stays empty.
        const bool wasRead = ReadFailures() == before && (k > 2 || extraResRead);
        if (wasRead)
            fields[k] = field;
    }
    return fields;
}

} // namespace display
