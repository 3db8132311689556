#pragma once

#include <cstdint>

// One temperature channel, chosen by its value register: 0x25 remote 1, 0x26 local, 0x27 remote 2.
// Every member transfers at once; nothing is cached but the shared coding flag and quarter degrees
// (model/globals.h). Temperatures are whole degrees in the coding that ExtendedTempRange selects.
// Members of a channel whose registers were never set transfer nothing and give 0 or false.
class Temperature {
public:
    static constexpr uint8_t Remote1 = 0x25;
    static constexpr uint8_t Local = 0x26;
    static constexpr uint8_t Remote2 = 0x27;

    bool MaskInterrupt();
    void SetMaskInterrupt(bool masked);
    double OffsetResolution();
    void SetOffsetResolution(double resolution);
    double TemperatureOffset();
    void SetTemperatureOffset(double degrees);
    void UpdateExtraRes();
    bool VccpLow();
    void SetVccpLow(bool low);
    bool CopyTempToOpPt();
    void SetCopyTempToOpPt(bool copy);
    int TminCycleTime();
    void SetTminCycleTime(int code);
    bool DynamicTminEnabled();
    void SetDynamicTminEnabled(bool enabled);
    int Thyst();
    void SetThyst(int degrees);
    int Tmin();
    void SetTmin(int degrees);
    int OperatingPoint();
    void SetOperatingPoint(int degrees);
    float THERM();
    void SetTHERM(float degrees);
    int Trange_();
    void SetTrange_(int code);
    uint8_t LowLimitAddress() const { return m_lowLimitAddress; }
    void SetLowLimitAddress(uint8_t reg) { m_lowLimitAddress = reg; }
    int LowLimitTemp();
    void SetLowLimitTemp(int degrees);
    int HighLimitTemp();
    void SetHighLimitTemp(int degrees);
    uint8_t HighLimitAddress() const { return m_highLimitAddress; }
    void SetHighLimitAddress(uint8_t reg) { m_highLimitAddress = reg; }
    double ValueTemp();
    uint8_t ValueAddress() const { return m_valueAddress; }
    void SetValueAddress(uint8_t reg) { m_valueAddress = reg; }
    // Refreshes ExtendedTempRange from register 0x7C; always gives 0. A failed read keeps the flag.
    int ReadUpdateTempRange();

    // The temperature code in force: register byte to degrees and back. TempToRegister expects a
    // value that the coding can hold (see ClampTemp).
    static int RegisterToTemp(int code);
    static int TempToRegister(int degrees);
    // Limits a temperature to what the coding in force can hold: -64..191 or -127..127.
    static int ClampTemp(int degrees);

private:
    // 1 remote 1, 2 local, 3 remote 2; 0 for any other value register.
    int channel() const;
    uint8_t channelRegister(uint8_t remote1, uint8_t local, uint8_t remote2) const;
    int readTemp(uint8_t reg);
    void writeTemp(uint8_t reg, int degrees);

    uint8_t m_valueAddress = 0;
    uint8_t m_lowLimitAddress = 0;
    uint8_t m_highLimitAddress = 0;
};
