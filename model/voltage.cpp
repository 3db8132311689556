#include "model/voltage.h"

#include "model/chipio.h"

#include <cmath>

using chipio::addr;

namespace {
bool validRegister(int reg) {
    return reg > 0 && reg <= 255;
}

double round3(double value) {
    return std::nearbyint(value * 1000.0) / 1000.0;
}
} // namespace

double Voltage::RegisterToVoltage(int count) const {
    return count == 0 ? m_minVoltage : count * m_minVoltage;
}

int Voltage::VoltageToRegister(double volts) {
    if (!(round3(volts) > 0)) // 0.000, negative or NaN
        return 0;
    if (m_minVoltage == 0)
        m_minVoltage = 0.00000001;
    // The tolerance makes a value that a count gave (count x MinVoltage) give that count back.
    const double count = std::floor(volts / m_minVoltage + 1e-6);
    return count > 255 ? 255 : static_cast<int>(count);
}

double Voltage::Value() {
    if (!validRegister(m_valueAddrPtr))
        return 0;
    return round3(RegisterToVoltage(chipio::read(addr(), static_cast<uint8_t>(m_valueAddrPtr))));
}

double Voltage::readLimit(int reg) {
    return validRegister(reg) ? chipio::read(addr(), static_cast<uint8_t>(reg)) * m_minVoltage : 0;
}

// The codec rounds down; a value that falls short of the next count by no more than `slack` of
// itself is a count's worth that lost its last bits, and writes that count. A value genuinely
// between two counts (3.3 V on 0.0171 V steps: 192.98 counts) still rounds down.
int Voltage::limitCount(double volts, double slack) {
    const int count = VoltageToRegister(volts); // also settles 0, negatives, NaN and a zero scale
    if (count >= 255 || !(round3(volts) > 0))
        return count;
    const double counts = volts / m_minVoltage;
    return counts + counts * slack >= count + 1 ? count + 1 : count;
}

void Voltage::writeLimit(int reg, double volts, double slack) {
    if (validRegister(reg))
        chipio::write(addr(), static_cast<uint8_t>(reg), limitCount(volts, slack));
}

double Voltage::LowLimit() {
    return readLimit(m_lowLimitPtr);
}

double Voltage::HighLimit() {
    return readLimit(m_highLimitPtr);
}
