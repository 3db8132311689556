#pragma once

#include <array>
#include <cstdint>

namespace board {

// The bits of one chip register that a board-window control owns: the control's value k sits at
// `shift` within the `owned` bits.
struct RegisterField {
    uint8_t reg;
    uint8_t owned;
    int shift;

    // The byte to write back: the read byte with only the owned bits replaced by k.
    constexpr uint8_t with(uint8_t read, int k) const {
        return static_cast<uint8_t>((read & ~owned) | ((k << shift) & owned));
    }
    // The control's value in a byte read from the chip.
    constexpr int value(uint8_t read) const { return (read & owned) >> shift; }
};

namespace fields {
inline constexpr RegisterField ConfigPWM2{0x78, 0x01, 0};    // PWM 2 or SMBALERT on pin 5 / pin 10
inline constexpr RegisterField THERM5V{0x78, 0x02, 1};       // THERM enable (first window)
inline constexpr RegisterField THERMTimer{0x78, 0x02, 1};    // THERM timer enable (second window)
inline constexpr RegisterField TACHConfig{0x7D, 0x03, 0};    // function of pin 9 / pin 14
inline constexpr RegisterField PWM1XTOConfig{0x6F, 0x01, 0}; // XNOR tree test on pin 15 / pin 24
inline constexpr RegisterField GPIODir{0x7C, 0x04, 2};
inline constexpr RegisterField GPIOPol{0x7C, 0x08, 3};
} // namespace fields

// THERM direction of the local (0), remote 1 (1) and remote 2 (2) channel: in register 0x7C on
// the XFC5243's first board window, otherwise bit 3 of the channel's Trange register.
RegisterField thermDirectionField(int channel, bool inConfig5);

// THERM output enable of THERM option box i (remote 1, local, remote 2): register 0x7C bits 5 to 7.
RegisterField thermOutputField(int box);

// Which board window a rule belongs to.
enum class BoardWindowKind {
    First,  // SwitchAccessFRM
    Second, // SwitchAccess4546FRM
};

// Pin 14 entries of TACHConfigCOMBO.
enum TachEntry { Tach4 = 0, Therm = 1, SMBusAlert = 2, Gpio = 3 };

// What the pin 9 list shows and hides. line9[i] is item i of the connector lines (1 to 5).
struct Pin9Display {
    bool therm5v = false;
    bool gpioDir = false;
    bool gpioPol = false;
    std::array<bool, 6> line9{};
    bool thermDirection = false;
    bool operator==(const Pin9Display&) const = default;
};

// The display rule of the pin 9 list for its entry and the entries of the THERM enable and GPIO
// direction lists.
Pin9Display pin9Display(BoardWindowKind window, int tachIndex, int therm5vIndex, int gpioDirIndex);

// The two switches of U3 that the second window sets for a pin 9 entry: item 8 (TACH 4 circuit)
// and item 7 (THERM circuit); none for the entries that leave them.
struct TachSwitches {
    bool set = false;
    bool item8 = false;
    bool item7 = false;
};
TachSwitches tachSwitches(int tachIndex);

} // namespace board
