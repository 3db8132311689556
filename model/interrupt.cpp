/*
 * Turns the chip's two status registers into one flag per event, along one of two paths chosen by
 * the facts of the found chip. Both paths read status 1 first, and its bit 7 decides whether
 * status 2 is read or a set of flags is cleared instead. The configuration registers decide
 * whether the THERM timeout flag may be assigned.
 */
#include "model/interrupt.h"

#include "model/chipfacts.h"
#include "model/chipio.h"

using chipio::addr;

namespace {
constexpr uint8_t Status1 = 0x41;
constexpr uint8_t Status2 = 0x42;
constexpr uint8_t Mask2 = 0x75;
constexpr uint8_t Config3 = 0x78;
constexpr uint8_t Config4 = 0x7D;

bool bit(int value, int n) {
    return (value >> n) & 1;
}

uint8_t read(uint8_t reg) {
    return chipio::read(addr(), reg);
}

// THERM timer enabled (0x78 bit 1) with the THERM pin as timer input (0x7D bits 1:0 = 01).
bool timerInput(int config3, int config4) {
    return (config4 & 0x03) == 0x01 && bit(config3, 1);
}
} // namespace

void Interrupt::ReadInterrupt() {
    if (foundChipFacts().firstStatusForm)
        readFirstForm();
    else
        readSecondForm();
}

void Interrupt::clearStatus2Flags() {
    m_thermTrip = m_fan1Trip = m_fan2Trip = m_fan3Trip = false;
    m_thermTimeout = m_d1Fault = m_d2Fault = false;
}

void Interrupt::assignStatus2(int status2) {
    m_thermTrip = bit(status2, 1);
    m_fan1Trip = bit(status2, 2);
    m_fan2Trip = bit(status2, 3);
    m_fan3Trip = bit(status2, 4);
}

void Interrupt::readFirstForm() {
    const int status1 = read(Status1);
    m_vccpTrip = bit(status1, 1);
    m_vccTrip = bit(status1, 2);
    m_d1Trip = bit(status1, 4);
    m_localTrip = bit(status1, 5);
    m_d2Trip = bit(status1, 6);
    // With bit 7 clear the call ends after a single register read.
    if (!bit(status1, 7)) {
        clearStatus2Flags();
        return;
    }
    const int status2 = read(Status2);
    assignStatus2(status2);
    const int config3 = read(Config3);
    const int config4 = read(Config4);
    // Status 2 bit 1 feeds two flags: always the THERM trip, and the timeout as well when the pin
    // is the timer's input; otherwise the timeout keeps its earlier value.
    if (timerInput(config3, config4))
        m_thermTimeout = bit(status2, 1);
    m_d1Fault = bit(status2, 6);
    m_d2Fault = bit(status2, 7);
}

void Interrupt::readSecondForm() {
    const int status1 = read(Status1);
    m_25VTrip = bit(status1, 0);
    m_vccpTrip = bit(status1, 1);
    m_vccTrip = bit(status1, 2);
    const int config3 = read(Config3);
    const int config4 = read(Config4);
    // Skipped only when the timer is enabled and 0x7D bits 1:0 are not 01: 0x78 = 0x02 with 0x7D =
    // 0x00 leaves the flag alone, while 0x78 = 0x00 assigns it.
    if (timerInput(config3, config4) || !bit(config3, 1))
        m_thermTimeout = bit(status1, 3);
    m_d1Trip = bit(status1, 4);
    m_localTrip = bit(status1, 5);
    m_d2Trip = bit(status1, 6);
    if (!bit(status1, 7)) {
        clearStatus2Flags();
        return;
    }
    const int mask2 = read(Mask2);
    const int status2 = read(Status2);
    // The 12 V input shares status 2 bit 0 ("12V/VC") with VID change.
    if (bit(mask2, 0))
        m_12VTrip = bit(status2, 0);
    assignStatus2(status2);
    // The chip sees the configuration registers read again here; no flag depends on them.
    read(Config3);
    read(Config4);
    m_d1Fault = bit(status2, 6);
    m_d2Fault = bit(status2, 7);
}
