/*
 * Answers questions about a chip's registers from a table of slots that the model's constructor
 * fills. A lookup by address or by name first tries the one-entry cache, then searches the slots
 * from 0 upwards and copies the match into the cache, from which the answer is read. Lookups
 * therefore change the object, though not its table. Default values sit in an array of their own
 * and bypass the cache.
 */
#include "regmaps/registermap.h"

#include <QtGlobal>
#include <algorithm>

Register& RegisterMap::slot(int k) {
    return m_table[static_cast<std::size_t>(k)];
}

// The array has 256 entries, one for each possible address, so no range check is needed.
uint8_t RegisterMap::DefaultRegisterValue(uint8_t AddressPointer) const {
    return m_defaults[AddressPointer];
}

// An unknown address answers false, the same as a writable register.
bool RegisterMap::ReadOnly(uint8_t AddressPointer) {
    return cacheAddress(AddressPointer) ? m_cachedReadOnly : false;
}

QString RegisterMap::BitDescription(uint8_t AddressPointer, uint8_t BitNumber) {
    // The register is cached even when the bit number is out of range.
    if (!cacheAddress(AddressPointer) || BitNumber > 7)
        return QString();
    return m_cachedBits[BitNumber];
}

QString RegisterMap::RegisterName(uint8_t AddressPointer) {
    return cacheAddress(AddressPointer) ? m_cachedName : QString();
}

QString RegisterMap::RegisterDescription(uint8_t AddressPointer) {
    return cacheAddress(AddressPointer) ? m_cachedDescription : QString();
}

float RegisterMap::RegisterAddress(const QString& RegisterName) {
    m_tableCounter = 0;
    // Names compare exactly: case counts and nothing is trimmed. The empty name matches the
    // first empty slot and so answers 0.
    if (m_cacheValid && RegisterName == m_cachedName)
        return m_cachedAddress;
    for (int k = 0; k < Slots; ++k) {
        m_tableCounter = static_cast<uint8_t>(k);
        if (slot(k).RegName == RegisterName) {
            CacheRegister(m_tableCounter);
            return m_cachedAddress;
        }
    }
    // Slots marks a failed search. The cache keeps its last register, and 255 stands for "no such
    // name".
    m_tableCounter = Slots;
    return 255.0f;
}

bool RegisterMap::cacheAddress(uint8_t a) {
    m_tableCounter = 0;
    // The valid flag keeps the zeroed fields of a new map from passing as a cached register 0.
    if (m_cacheValid && a == m_cachedAddressByte)
        return true;
    // The empty slots after the last register hold address 0, so a search for 0 finds the
    // first of them.
    const float wanted = a;
    for (int k = 0; k < Slots; ++k) {
        m_tableCounter = static_cast<uint8_t>(k);
        // Exact comparison works because a float holds each whole number from 0 to 255 exactly.
        if (slot(k).Address == wanted) {
            CacheRegister(m_tableCounter);
            return true;
        }
    }
    m_tableCounter = Slots;
    return false;
}

void RegisterMap::CacheRegister(uint8_t slotNumber) {
    const Register& r = slot(slotNumber);
    m_cachedName = r.RegName;
    m_cachedReadOnly = r.ReadOnly;
    m_cachedAddress = r.Address;
    m_cachedDescription = r.RegDescription;
    // Listed by bit number, because BitDescription uses the bit number as index.
    m_cachedBits = {r.bit0, r.bit1, r.bit2, r.bit3, r.bit4, r.bit5, r.bit6, r.bit7};
    m_cacheValid = true;
    m_cachedAddressByte = static_cast<uint8_t>(r.Address);
}

void RegisterMap::SetDefaultBitTexts(uint8_t slotNumber) {
    Register& r = slot(slotNumber);
    r.bit0 = QStringLiteral("Bit 0");
    r.bit1 = QStringLiteral("Bit 1");
    r.bit2 = QStringLiteral("Bit 2");
    r.bit3 = QStringLiteral("Bit 3");
    r.bit4 = QStringLiteral("Bit 4");
    r.bit5 = QStringLiteral("Bit 5");
    r.bit6 = QStringLiteral("Bit 6");
    r.bit7 = QStringLiteral("Bit 7");
}

void RegisterMap::BuildRegisterTable(std::span<const RegisterRow> rows) {
    // At least one slot must stay empty: it is what the address 0 and the empty name find.
    Q_ASSERT(rows.size() < static_cast<std::size_t>(Slots));
    // Rows beyond 127 are dropped: 130 rows would fill slots 0 to 126 and leave slot 127 empty.
    const auto count = std::min(rows.size(), static_cast<std::size_t>(Slots - 1));
    m_tableCounter = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const RegisterRow& row = rows[i];
        Register& r = slot(m_tableCounter);
        r.Address = row.address;
        r.RegName = QString::fromUtf8(row.name);
        r.RegDescription = QString::fromUtf8(row.description);
        r.ReadOnly = row.readOnly;
        // Own texts suit registers whose bits are not 0 to 7: bit 0 of a TACH high byte reads "Bit
        // 8".
        if (row.ownBits) {
            r.bit0 = QString::fromUtf8(row.bits[0]);
            r.bit1 = QString::fromUtf8(row.bits[1]);
            r.bit2 = QString::fromUtf8(row.bits[2]);
            r.bit3 = QString::fromUtf8(row.bits[3]);
            r.bit4 = QString::fromUtf8(row.bits[4]);
            r.bit5 = QString::fromUtf8(row.bits[5]);
            r.bit6 = QString::fromUtf8(row.bits[6]);
            r.bit7 = QString::fromUtf8(row.bits[7]);
        } else {
            SetDefaultBitTexts(m_tableCounter);
        }
        // Stops on the last filled slot, not past it: three rows leave the counter at 2.
        if (i + 1 < count)
            ++m_tableCounter;
    }
    m_count = static_cast<int>(count);
}

// If an address is listed twice, the later value wins.
void RegisterMap::SetDefaultRegisterValues(std::span<const DefaultValue> values) {
    for (const DefaultValue& v : values)
        m_defaults[v.address] = v.value;
}

XFC5231::XFC5231() {
    BuildRegisterTable(table5231());
    SetDefaultRegisterValues(defaults5231());
}

XFC5243::XFC5243() {
    BuildRegisterTable(table5231());
    SetDefaultRegisterValues(defaults5243());
}

XFC5231& RegisterMap5231() {
    static XFC5231 map;
    return map;
}

// A separate object from the XFC5231's, so its defaults and cache are its own although the rows
// are the same.
XFC5243& RegisterMap5243() {
    static XFC5243 map;
    return map;
}
