#pragma once

// The XFC5245/XFC5246 options of one temperature channel, chosen by TempNumber: 1 remote 1,
// 2 local, 3 remote 2. With any other number the per-channel members transfer nothing and give
// 0 or false; the chip-wide ones (THERMTimerEnabled, AveragingOn) work on every object.
class Temp46 {
public:
    int TempNumber() const { return m_number; }
    void SetTempNumber(int number) { m_number = number; }

    // The channel's bit of 0x7C (bits 5, 6, 7): the get side is true when it is set, while the set
    // side runs the other way and clears it for true (the board window passes true for an unticked
    // THERM output box).
    bool THERMTempLimitEnabled();
    void SetTHERMTempLimitEnabled(bool enabled);
    // 0x78 bit 1.
    void SetTHERMTimerEnabled(bool enabled);
    // Bit 3 of the channel's PWM configuration register 0x5C, 0x5D, 0x5E.
    bool SlowBit();
    void SetSlowBit(bool slow);
    // 0x73 bit 4.
    bool AveragingOn();
    void SetAveragingOn(bool on);
    bool EnableSlowTempRamp();
    void SetEnableSlowTempRamp(bool enabled);
    // Code 0..7.
    int TempRampupTime();
    void SetTempRampupTime(int code);

private:
    bool valid() const { return m_number >= 1 && m_number <= 3; }

    int m_number = 0;
};
