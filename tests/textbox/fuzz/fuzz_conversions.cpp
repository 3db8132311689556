// libFuzzer target: the number box's text-to-number conversions and its range check must
// never crash, hang or leave a corrected text that still exceeds the maximum.
#include "controls/textbox/numberbase.h"
#include "platform/controlmodel/automation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int nibbles = data[0] % 17;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const double d = zaltxt::leadingNumber(text);
    if (std::isnan(d))
        std::abort();
    cm::parseNumber(text);
    try {
        if (zaltxt::binToValue(text) < 0)
            std::abort();
    } catch (const XfcError&) {
    }
    try {
        if (zaltxt::octToValue(text) < 0)
            std::abort();
    } catch (const XfcError&) {
    }
    try {
        const double h = zaltxt::hexToValue(text);
        if (h < 0 || h > 1.84467440737096E+19)
            std::abort();
    } catch (const XfcError&) {
    }

    for (int base = zaltxt::Binary1; base <= zaltxt::Hex4; ++base) {
        try {
            if (zaltxt::exceedsMax(base, nibbles, text) || base == zaltxt::Binary1) {
                const QString corrected = zaltxt::correctedText(base, nibbles, text);
                if (zaltxt::exceedsMax(base, nibbles, corrected))
                    std::abort(); // a corrected text is always within the maximum
            }
        } catch (const XfcError&) {
        }
    }

    // Numbers back to text: the writers take any double the readers give.
    try {
        zaltxt::valueToHex(std::min(d, zaltxt::maxValue(nibbles)), nibbles);
    } catch (const XfcError&) {
    }
    try {
        zaltxt::valueToHexStr(d, nibbles);
    } catch (const XfcError&) {
    }
    try {
        zaltxt::valueToBin(std::min(d, zaltxt::maxValue(nibbles)));
    } catch (const XfcError&) {
    }
    return 0;
}
