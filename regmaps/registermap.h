#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

// One register of a model's table. A new record has address 0, empty texts and is writable.
struct Register {
    float Address = 0.0f;
    QString RegName;
    QString RegDescription;
    bool ReadOnly = false;
    QString bit1, bit2, bit3, bit4, bit5, bit6, bit7;
    QString bit0;
};

// One row of a model's register table as the table sources write it. `bits` is indexed by bit
// number (bits[0] is bit 0); a row whose `ownBits` is false gets the default texts "Bit 0"..."Bit 7".
struct RegisterRow {
    uint8_t address;
    const char* name;
    const char* description; // UTF-8; "" for none
    bool readOnly;
    bool ownBits;
    std::array<const char*, 8> bits; // bit 0 first
};

// One default value of a model's list.
struct DefaultValue {
    uint8_t address;
    uint8_t value;
};

// What the program knows about the registers of one chip model: names, addresses,
// descriptions, read-only flags, bit texts and default values. Built once, never changed;
// lookups share one table counter and a one-entry cache, so a run of questions about one
// register costs a single search.
class RegisterMap {
public:
    static constexpr int Slots = 128;

    uint8_t DefaultRegisterValue(uint8_t AddressPointer) const;
    bool ReadOnly(uint8_t AddressPointer);
    QString BitDescription(uint8_t AddressPointer, uint8_t BitNumber);
    QString RegisterName(uint8_t AddressPointer);
    float RegisterAddress(const QString& RegisterName);
    QString RegisterDescription(uint8_t AddressPointer);

    // Inspection for tests and tools; reads counter and cache without touching them. A lookup
    // answered from the cache leaves the counter at 0, a search at the slot that answered
    // (or at Slots when none did).
    int registerCount() const { return m_count; }
    uint8_t tableCounter() const { return m_tableCounter; }
    bool cacheValid() const { return m_cacheValid; }
    uint8_t cachedAddressByte() const { return m_cachedAddressByte; }
    QString cachedName() const { return m_cachedName; }

protected:
    RegisterMap() = default;
    // The table builder: rows in ascending order of address, slot 0 upwards.
    void BuildRegisterTable(std::span<const RegisterRow> rows);
    // Fills the default table, in the list's order; other addresses keep 0.
    void SetDefaultRegisterValues(std::span<const DefaultValue> values);

private:
    Register& slot(int k);
    void CacheRegister(uint8_t slotNumber);
    void SetDefaultBitTexts(uint8_t slotNumber);
    // Makes the cache hold the register with address a: true when the cache already held it
    // or a search found and cached it; false (cache untouched) when no slot holds it.
    bool cacheAddress(uint8_t a);

    std::array<Register, Slots> m_table{};
    uint8_t m_tableCounter = 0;
    bool m_cacheValid = false;
    uint8_t m_cachedAddressByte = 0;
    bool m_cachedReadOnly = false;
    std::array<QString, 8> m_cachedBits{};
    float m_cachedAddress = 0.0f;
    QString m_cachedDescription;
    QString m_cachedName;
    std::array<uint8_t, 256> m_defaults{};
    int m_count = 0;
};

// The models' maps. XFC5231 and XFC5243 share one table and differ in their defaults;
// the XFC5244 is answered by a second XFC5232 object; XFC5245 and XFC5246 have no defaults.
class XFC5231 : public RegisterMap {
public:
    XFC5231();
};
class XFC5243 : public RegisterMap {
public:
    XFC5243();
};
class XFC5232 : public RegisterMap {
public:
    XFC5232();
};
class XFC5245 : public RegisterMap {
public:
    XFC5245();
};
class XFC5246 : public RegisterMap {
public:
    XFC5246();
};

// The program's maps, each created on first use and kept to the end.
XFC5231& RegisterMap5231();
XFC5232& RegisterMap5232();
XFC5243& RegisterMap5243();
XFC5232& RegisterMap5244();
XFC5245& RegisterMap5245();
XFC5246& RegisterMap5246();

// The tables themselves, one source file each (shared by the classes above and by tools
// that need a model's register layout).
std::span<const RegisterRow> table5231(); // also the XFC5243's
std::span<const DefaultValue> defaults5231();
std::span<const DefaultValue> defaults5243();
std::span<const RegisterRow> table5232(); // also the XFC5244's
std::span<const DefaultValue> defaults5232();
std::span<const RegisterRow> table5245();
std::span<const RegisterRow> table5246();
