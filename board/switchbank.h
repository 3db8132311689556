#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace instruments {
class Toggle;
}

namespace board {

// The eight toggles that stand for one switch chip's byte, item 1 the least significant bit.
// The toggles are the program's only copy of the byte; hidden items count like shown ones. Until
// the chip's byte was read the toggles hold nothing of the chip: such a bank is never sent.
class SwitchBank {
public:
    SwitchBank(uint8_t address, const std::array<instruments::Toggle*, 8>& items)
        : m_address(address), m_items(items) {}

    uint8_t address() const { return m_address; }
    instruments::Toggle* item(int i) const { return m_items[static_cast<size_t>(i - 1)]; }
    bool contains(const instruments::Toggle* toggle) const;

    uint8_t byte() const;
    // Sets every item from a byte; the toggles raise nothing.
    void setByte(uint8_t byte);
    void setEnabled(bool enabled);

    // The chip's byte was read into the toggles since the window opened.
    bool known() const { return m_known; }
    // Sets every item from a byte read from the chip.
    void setRead(uint8_t byte);

private:
    uint8_t m_address;
    std::array<instruments::Toggle*, 8> m_items;
    bool m_known = false;
};

} // namespace board
