#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace settings {

// What a pin-function list's state label shows: its text and its colour.
struct PinState {
    QString text;
    QColor colour;
    bool operator==(const PinState& other) const = default;
};

// The conversions between the fan settings windows' controls and the chip's register fields.
class FanFields {
public:
    static QColor green() { return QColor(0, 128, 0); }
    static QColor darkRed() { return QColor(192, 0, 0); }

    // Register 0x7C bit 1 clear means high-frequency mode: the box is ticked.
    static bool highFrequencyTicked(uint8_t config5) { return (config5 & 0x02) == 0; }
    // The pin lists: PWM 2 pin in 0x78 bit 0, pin 9/14 in 0x7D bits 1:0.
    static int pwm2PinIndex(uint8_t config3) { return config3 & 0x01; }
    static int tachPinIndex(uint8_t config4) { return config4 & 0x03; }
    // Pulses per revolution (1 to 4) as the list index (the 2-bit code).
    static int pulsesIndex(int pulsesPerRev) { return pulsesPerRev - 1; }
    // A slider's value as the duty-cycle byte: the nearest whole number within 0..255.
    static int sliderByte(double value);

    static PinState pwm2State(int index);
    static PinState tach4State(int index);
};

} // namespace settings
