/*
 * Converts between eight toggles and one switch byte. setByte changes only the toggles, while
 * setRead also marks the bank as known, so it belongs after a successful chip read.
 */
#include "board/switchbank.h"

#include "board/switchbyte.h"
#include "platform/instruments/toggle.h"

#include <algorithm>

namespace board {

bool SwitchBank::contains(const instruments::Toggle* toggle) const {
    return std::find(m_items.begin(), m_items.end(), toggle) != m_items.end();
}

uint8_t SwitchBank::byte() const {
    uint8_t b = 0;
    // Items count from 1: items 1 and 4 on give 0x01 | 0x08 = 0x09.
    for (int i = 1; i <= 8; ++i)
        b = withSwitch(b, i, item(i)->value());
    return b;
}

void SwitchBank::setByte(uint8_t byte) {
    for (int i = 1; i <= 8; ++i)
        item(i)->setValue(switchOn(byte, i));
}

void SwitchBank::setRead(uint8_t byte) {
    setByte(byte);
    m_known = true;
}

void SwitchBank::setEnabled(bool enabled) {
    for (instruments::Toggle* t : m_items)
        t->setEnabled(enabled);
}

} // namespace board
