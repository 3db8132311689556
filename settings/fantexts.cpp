/*
 * Builds the text lists that the fan settings windows offer, making a new QStringList on each call
 * and keeping nothing between calls. Because a position in a list stands for a chip code, the
 * order carries meaning: inserting or removing an entry shifts the code of those after it, so a
 * reworded entry must stay in its place.
 */
#include "settings/fantexts.h"

namespace settings::fantexts {

QStringList behaviours() {
    return {QStringLiteral("Remote 1 Temp Controls PWM Drive (AFC Mode Only)"),
            QStringLiteral("Local Temp Controls PWM Drive (AFC Only)"),
            QStringLiteral("Remote 2 Temp Controls PWM Drive (AFC Only)"),
            QStringLiteral("PWM Drive goes to full speed."),
            QStringLiteral("PWM Drive disabled"),
            QStringLiteral("Fastest speed calculated by Local and Remote 2 Temp Controls PWM Drive."),
            QStringLiteral("Fastest speed calculated by all 3 temperature channels"),
            QStringLiteral("Manual Mode, PWM Duty Cycle registers become writable")};
}

// Counting starts at 0, so "No Timeout" is code 0, "1s" is code 5 and "4s" is code 7.
QStringList spinUpTimeouts() {
    return {QStringLiteral("No Timeout"), QStringLiteral("100ms"), QStringLiteral("250ms"),
            QStringLiteral("400ms"),      QStringLiteral("667ms"), QStringLiteral("1s"),
            QStringLiteral("2s"),         QStringLiteral("4s")};
}

// The last entry, index 7, is timed from 33% to 100%, while the seven before it are timed from 0%,
// so its time does not compare directly with theirs.
QStringList rampUpSpeeds() {
    return {QStringLiteral("35s (0%-100%)"),  QStringLiteral("17.6s (0%-100%)"),
            QStringLiteral("18s (0%-100%)"),  QStringLiteral("7s (0%-100%)"),
            QStringLiteral("4.4s (0%-100%)"), QStringLiteral("3s (0%-100%)"),
            QStringLiteral("1.6s (0%-100%)"), QStringLiteral("0.8s (33%-100%)")};
}

// The index is one less than the pulse count: 2 pulses per revolution is index 1.
QStringList pulsesPerRev() {
    return {QStringLiteral("1 Pulse Per Rev"), QStringLiteral("2 Pulses Per Rev"),
            QStringLiteral("3 Pulses Per Rev"), QStringLiteral("4 Pulses Per Rev")};
}

QStringList frequencies() {
    return {QStringLiteral("11.0Hz"), QStringLiteral("14.7Hz"), QStringLiteral("22.1Hz"),
            QStringLiteral("29.4Hz"), QStringLiteral("35.3Hz"), QStringLiteral("44.1Hz"),
            QStringLiteral("58.8Hz"), QStringLiteral("88.2Hz")};
}

QStringList inputThresholds() {
    return {QStringLiteral("+/- 20mV"), QStringLiteral("+/- 40mV"), QStringLiteral("+/- 80mV"),
            QStringLiteral("+/- 130mV")};
}

QStringList pwm2PinFunctions() {
    return {QStringLiteral("PWM 2"), QStringLiteral("SMBusALERT")};
}

QStringList tachPinFunctions() {
    return {QStringLiteral("TACH 4"), QStringLiteral("THERM"), QStringLiteral("SMBusALERT"),
            QStringLiteral("GPIO")};
}

} // namespace settings::fantexts
