#pragma once

#include <cstdint>

// One PWM output, numbered 1 to 3 by its fan (fan 4's object is numbered 4 and has no registers):
// duty cycles as raw bytes, the fields of the configuration byte, the frequency code and the
// high-frequency mode. An output without registers transfers nothing and gives 0 or false.
class PWM {
public:
    uint8_t FanNumber() const { return m_number; }
    void SetFanNumber(uint8_t number) { m_number = number; }

    // Raw bytes 0..255; a value outside that range raises the overflow error.
    uint8_t PWMDutyCycle();
    void SetPWMDutyCycle(int duty);
    uint8_t MaxPWMDutyCycle();
    void SetMaxPWMDutyCycle(int duty);
    uint8_t MinPWMDutyCycle();
    void SetMinPWMDutyCycle(int duty);

    // Fields of the configuration byte: bits 7:5 behaviour (0..7), bit 4 inversion, bit 3 slow
    // ramp-up, bits 2:0 spin-up timeout (0..7). A get reads the byte and keeps all four fields;
    // a set reads the byte, changes its own field only and writes it back.
    int FanBehavior();
    void SetFanBehavior(int behavior);
    bool InvertPWM();
    void SetInvertPWM(bool invert);
    int FanSpinupTimeout();
    void SetFanSpinupTimeout(int timeout);
    // Reads the configuration byte into the four fields (a failed read as 0); gives false when the
    // read failed.
    bool ReadPWMConfig();
    // Writes the configuration byte built from the four fields as the object holds them.
    void WritePWMConfig();

    // Bits 2:0 of the frequency register (0..7); bits 7:3 are kept.
    int Frequency();
    void SetFrequency(int code);
    // Bit 3 of the frequency register, on the XFC5243, XFC5244, XFC5245 and XFC5246 only.
    bool HighFreqModeEnabled();
    void SetHighFreqModeEnabled(bool enabled);

private:
    uint8_t reg(uint8_t output1) const;
    // Reads the byte, then writes it back with `change` applied to the fields.
    template <typename Change> void changeConfig(Change change);

    uint8_t m_number = 0;
    int m_fanBehavior = 0;
    bool m_invertPWM = false;
    bool m_slowRampUp = false;
    int m_fanSpinupTimeout = 0;
};
