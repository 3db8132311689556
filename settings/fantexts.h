#pragma once

#include <QString>
#include <QStringList>

namespace settings::fantexts {

// The entries of the fan settings windows' lists, in list order (the index is the chip's code).
QStringList behaviours();
QStringList spinUpTimeouts();
QStringList rampUpSpeeds();
QStringList pulsesPerRev();
QStringList frequencies();
QStringList inputThresholds();
QStringList pwm2PinFunctions();
QStringList tachPinFunctions();

} // namespace settings::fantexts
