#pragma once

#include "platform/evalboard/boardphysics.h"
#include "platform/evalboard/chiplayout.h"
#include "platform/evalboard/fanloop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace evalboard {

// What of the board the chip sees: its analog switches and the microcontroller's heater bits.
struct BoardWiring {
    uint8_t switch4A = 0; // U4: bit 0 connects Q1 to D1, bit 3 Q2 to D2
    uint8_t switch4B = 0; // U3: bit 1 disables the PWM 2 fan drive, bit 7 connects the TACH 4 circuit
    uint8_t micro0 = 0;   // bit 0 heater Q1, bit 1 heater Q2
};

// The chip at work on its register file: it measures the board, runs its fan control, latches
// its status bits and answers reads and writes as a chip does. It does nothing until it is
// started (the first advance of the clock), so until then the register file stays exactly as
// seeded and written.
class ChipSimulation {
public:
    static constexpr double StepSeconds = 0.1;
    static constexpr double ThermTimerStep = 0.02276; // seconds per count of register 0x79
    static constexpr uint16_t Fan4Count = 5400;       // 1000 RPM on the TACH 4 circuit's fan

    ChipSimulation(ChipModel model, RegisterFile& regs);

    bool running() const { return m_running; }
    double elapsed() const { return m_elapsed; }

    // Starts from what the register file holds now; a no-op when already running.
    void start(const BoardWiring& wiring);
    void advance(double seconds, const BoardWiring& wiring);

    // Transfer side effects while running: status and THERM timer reads clear what they
    // latched, a tach low byte read latches the high byte, duty writes need manual mode.
    uint8_t read(uint8_t pointer);
    bool acceptsWrite(uint8_t pointer) const;

    BoardPhysics& physics() { return m_physics; }
    const BoardPhysics& physics() const { return m_physics; }
    void setNoiseSeed(uint32_t seed) { m_rng.seed(seed); }
    void setNoiseEnabled(bool enabled) { m_noise = enabled; }

private:
    void step(double dt, const BoardWiring& wiring);
    std::array<bool, 3> heating(const BoardWiring& wiring) const;
    double noise(double sigma);
    void writeTemperatures();
    void writeVoltages();
    void writeTachs(const BoardWiring& wiring);
    void latchStatus();
    uint8_t status1Conditions() const;
    uint8_t status2Conditions() const;
    void updateOutOfLimit();
    uint16_t tachCount(int fan) const;

    const ChipLayout& m_layout;
    RegisterFile& m_regs;
    BoardPhysics m_physics;
    FanLoop m_loop;
    std::mt19937 m_rng{0x5231};
    bool m_noise = true;
    bool m_running = false;
    double m_elapsed = 0.0;
    std::array<double, 3> m_readings{}; // what the chip measured, to the quarter degree
    std::array<double, 3> m_drive{};    // effective duty at each fan
    double m_thermSeconds = 0.0;        // THERM asserted since 0x79 was last read
    std::array<std::optional<uint8_t>, 4> m_latchedHigh;
};

} // namespace evalboard
