/*
 * Turns single bits of the microcontroller's byte 0 into label text: 0x04 reads as 12 V OK and 5 V
 * not available.
 */
#include "board/heaterbytes.h"

namespace board {

QString supply12VText(uint8_t byte0) {
    return (byte0 & 0x04) ? QStringLiteral("12V supply OK.") : QStringLiteral("12V supply not available.");
}

QString supply5VText(uint8_t byte0) {
    return (byte0 & 0x08) ? QStringLiteral("5V supply OK.") : QStringLiteral("5V supply not available.");
}

} // namespace board
