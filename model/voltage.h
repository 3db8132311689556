#pragma once

#include <concepts>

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
    // Limits: get gives count x MinVoltage unrounded; set writes the count of the value, rounded
    // down as VoltageToRegister does, except that a value within its own precision of a whole
    // count writes that count: what a get gave, written back, writes the same count, also after
    // a trip through single precision (the gauges and sliders work in float). A float argument
    // takes the float overload; integers and doubles take the double one.
    double LowLimit();
    void SetLowLimit(double volts) { writeLimit(m_lowLimitPtr, volts, kDoubleSlack); }
    template <std::same_as<float> F> void SetLowLimit(F volts) {
        writeLimit(m_lowLimitPtr, volts, kFloatSlack);
    }
    double HighLimit();
    void SetHighLimit(double volts) { writeLimit(m_highLimitPtr, volts, kDoubleSlack); }
    template <std::same_as<float> F> void SetHighLimit(F volts) {
        writeLimit(m_highLimitPtr, volts, kFloatSlack);
    }
    int HighLimitPtr() const { return m_highLimitPtr; }
    void SetHighLimitPtr(int reg) { m_highLimitPtr = reg; }

    // The codec. A count of 0 reads as one count. Volts give the count rounded down, at most
    // 255; a value that rounds to 0.000 (or is negative) gives 0, and a value that a count gives
    // gives that count back. A MinVoltage of 0 is replaced by 1e-8 here, and stays.
    double RegisterToVoltage(int count) const;
    int VoltageToRegister(double volts);

private:
    // How far, relative to itself, a limit value may be off a count's worth (count x MinVoltage)
    // and still write that count. A float keeps 24 bits, so its rounding alone moves a count's
    // worth by up to 2^-24 of itself; allow that several times over for float arithmetic on
    // the way. A double needs nothing beyond the codec's own tolerance.
    static constexpr double kFloatSlack = 1.0 / (1 << 21);
    static constexpr double kDoubleSlack = 0;

    double readLimit(int reg);
    void writeLimit(int reg, double volts, double slack);
    int limitCount(double volts, double slack);

    int m_valueAddrPtr = 0;
    int m_lowLimitPtr = 0;
    int m_highLimitPtr = 0;
    double m_minVoltage = 0;
    double m_maxVoltage = 0;
};
