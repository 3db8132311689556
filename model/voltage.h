#pragma once

// One supply-voltage input: register counts times the volts per count (MinVoltage). Members whose
// register was never set (0) transfer nothing and give 0.
class Voltage {
public:
    // The reading, a count of 0 taken as one count, rounded to three decimals (halves to even).
    double Value();
    double MinVoltage() const { return m_minVoltage; }
    void SetMinVoltage(double volts) { m_minVoltage = volts; }
    double MaxVoltage() const { return m_maxVoltage; }
    void SetMaxVoltage(double volts) { m_maxVoltage = volts; }
    int LowLimitPtr() const { return m_lowLimitPtr; }
    void SetLowLimitPtr(int reg) { m_lowLimitPtr = reg; }
    int ValueAddrPtr() const { return m_valueAddrPtr; }
    void SetValueAddrPtr(int reg) { m_valueAddrPtr = reg; }
    // Limits: get gives count x MinVoltage unrounded; set writes VoltageToRegister of the value.
    double LowLimit();
    void SetLowLimit(double volts);
    double HighLimit();
    void SetHighLimit(double volts);
    int HighLimitPtr() const { return m_highLimitPtr; }
    void SetHighLimitPtr(int reg) { m_highLimitPtr = reg; }

    // The codec. A count of 0 reads as one count. Volts give the count rounded down, at most
    // 255; a value that rounds to 0.000 (or is negative) gives 0, and a value that a count gives
    // gives that count back. A MinVoltage of 0 is replaced by 1e-8 here, and stays.
    double RegisterToVoltage(int count) const;
    int VoltageToRegister(double volts);

private:
    double readLimit(int reg);
    void writeLimit(int reg, double volts);

    int m_valueAddrPtr = 0;
    int m_lowLimitPtr = 0;
    int m_highLimitPtr = 0;
    double m_minVoltage = 0;
    double m_maxVoltage = 0;
};
