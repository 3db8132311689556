#pragma once

#include <cstdint>

// Acoustic enhancement of one PWM output (1 to 3, numbered by its fan) in registers 0x62 and 0x63.
// Fan 4's object is numbered 4: its per-output members transfer nothing and give 0 or false.
class Acoustics {
public:
    uint8_t FanNumber() const { return m_number; }
    void SetFanNumber(uint8_t number) { m_number = number; }

    // True lets the fan turn off below Tmin minus the hysteresis (its bit clear).
    bool EnableTmin_HystBelow();
    void SetEnableTmin_HystBelow(bool enabled);
    // One bit for the whole chip, whatever the output.
    bool SyncFanSpeedMeasurements();
    void SetSyncFanSpeedMeasurements(bool enabled);
    bool EnablePWMRampup();
    void SetEnablePWMRampup(bool enabled);
    // The ramp rate code 0..7.
    int PWMRampup();
    void SetPWMRampup(int code);

private:
    bool valid() const { return m_number >= 1 && m_number <= 3; }

    uint8_t m_number = 0;
};
