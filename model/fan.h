#pragma once

#include "model/acoustics.h"
#include "model/pwm.h"

#include <cstdint>
#include <memory>

// One fan channel, numbered 1 to 4: tach speed and its limit in RPM, the fan's configuration bits
// and pulses per revolution. Owns its PWM output and acoustic enhancement, numbered like the fan.
// Members whose registers or fan number were never set transfer nothing and give 0 or false.
class Fan {
public:
    Fan();
    ~Fan();
    Fan(const Fan&) = delete;
    Fan& operator=(const Fan&) = delete;

    uint8_t FanNumber() const { return m_number; }
    // Also numbers the fan's Acoustics and PWM objects.
    void SetFanNumber(uint8_t number);
    uint8_t LowByteAddressPointer() const { return m_low; }
    void SetLowByteAddressPointer(uint8_t reg) { m_low = reg; }
    uint8_t HighByteAddressPointer() const { return m_high; }
    void SetHighByteAddressPointer(uint8_t reg) { m_high = reg; }
    uint8_t LowByteLimitAddressPointer() const { return m_lowLimit; }
    void SetLowByteLimitAddressPointer(uint8_t reg) { m_lowLimit = reg; }
    uint8_t HighByteLimitAddressPointer() const { return m_highLimit; }
    void SetHighByteLimitAddressPointer(uint8_t reg) { m_highLimit = reg; }

    // Speed from the tach count (low byte read first): Int(5400000 / count), a count of 0 taken as 1.
    float FanSpeed();
    // The minimum-speed limit. The getter reads the high byte first; the setter writes the count
    // Int(5400000 / Int(rpm)), 0 or less taken as 1 RPM, at most 65535, high byte first.
    float Limit();
    void SetLimit(float rpm);
    // Get gives the pulses per revolution 1..4; set takes the 2-bit code 0..3 (pulses - 1).
    uint8_t PulsesPerRev();
    void SetPulsesPerRev(int code);

    bool MaskInterrupt();
    void SetMaskInterrupt(bool masked);
    // True when the fan's bit of 0x73 is clear.
    bool Enable2WireMeasurement();
    void SetEnable2WireMeasurement(bool enabled);
    bool EnableContinuousTACHMeasurement();
    void SetEnableContinuousTACHMeasurement(bool enabled);
    // One bit for all fans (0x78 bit 3).
    bool EnableFastTachMeasurements();
    void SetEnableFastTachMeasurements(bool enabled);
    // One bit for all fans (0x7D bit 3), true when clear.
    bool FanSpeedAt100POnTHERM();
    void SetFanSpeedAt100POnTHERM(bool enabled);
    // One field for all fans (0x7D bits 3:2), 0..3.
    int InputThreshold();
    void SetInputThreshold(int threshold);

    ::PWM& PWM() { return *m_pwm; }
    ::Acoustics& Acoustics() { return *m_acoustics; }

    // The tach codec: count to RPM and RPM to the count written.
    static float CountToRpm(int count);
    static int RpmToCount(float rpm);

private:
    bool valid() const { return m_number >= 1 && m_number <= 4; }
    float readSpeed(uint8_t first, uint8_t second, bool lowFirst);

    uint8_t m_number = 0;
    uint8_t m_low = 0;
    uint8_t m_high = 0;
    uint8_t m_lowLimit = 0;
    uint8_t m_highLimit = 0;
    std::unique_ptr<::Acoustics> m_acoustics;
    std::unique_ptr<::PWM> m_pwm;
};
