#include "regmaps/registermap.h"

// XFC5232 register map; the XFC5244 shares this table and these defaults.

namespace {

// One row per register in ascending address order; own bit texts are listed bit 0 first.
// clang-format off
constexpr RegisterRow kTable5232[] = {
    {0x20, "2.5V value", "", true, false, {}},
    {0x21, "Vccp value", "", true, false, {}},
    {0x22, "Vcc value", "", true, false, {}},
    {0x23, "5V value", "", true, false, {}},
    {0x24, "12V value", "", true, false, {}},
    {0x25, "Remote 1 temperature", "", true, false, {}},
    {0x26, "Local temperature", "", true, false, {}},
    {0x27, "Remote 2 temperature", "", true, false, {}},
    {0x28, "TACH 1 Low byte", "", true, false, {}},
    {0x29, "TACH 1 High byte", "", true, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x2A, "TACH 2 Low byte", "", true, false, {}},
    {0x2B, "TACH 2 High byte", "", true, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x2C, "TACH 3 Low byte", "", true, false, {}},
    {0x2D, "TACH 3 High byte", "", true, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x2E, "TACH 4 Low byte", "", true, false, {}},
    {0x2F, "Tach 4 High byte", "", true, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x30, "PWM1 Current Duty Cycle", "", false, false, {}},
    {0x31, "PWM2 Current Duty Cycle", "", false, false, {}},
    {0x32, "PWM3 Current Duty Cycle", "", false, false, {}},
    {0x33, "Remote temp 1 operating point", "", false, false, {}},
    {0x34, "Local temp operating point", "", false, false, {}},
    {0x35, "Remote temp 2 operating point", "", false, false, {}},
    {0x36, "Dynamic Tmin Control Register 1", "", false, true, {"CYR2", "VccpLO", "PHTR1", "PHTL", "PHTR2", "R1T", "LT", "R2T"}},
    {0x37, "Dynamic Tmin Control Register 2", "", false, true, {"CYR 1", "CYR 1", "CYR 1", "CYL", "CYL", "CYL", "CYR 2", "CYR 2"}},
    {0x38, "Max PWM 1 duty cycle", "", false, false, {}},
    {0x39, "Max PWM 2 duty cycle", "", false, false, {}},
    {0x3A, "Max PWM 3 duty cycle", "", false, false, {}},
    {0x3D, "Device ID", "", true, false, {}},
    {0x3E, "Company ID", "", true, false, {}},
    {0x3F, "Revision", "", true, true, {"STP", "STP", "STP", "STP", "VER", "VER", "VER", "VER"}},
    {0x40, "Configuration 1", "", false, true, {"STRT", "LOCK", "RDY", "FSPD", "VxI", "FSPDIS", "TODIS", "Vcc"}},
    {0x41, "Interrupt Status 1", "", true, true, {"2.5V", "Vccp", "Vcc", "5V", "R1 T", "L T", "R2 T", "OOL"}},
    {0x42, "Interrupt Status 2", "", true, true, {"12V/VC", "OVT", "FAN 1", "FAN 2", "FAN 3", "F4P", "D 1", "D 2"}},
    {0x43, "VID Config", "", true, true, {"VID 0", "VID 1", "VID 2", "VID 3", "VID 4", "VID 5", "THLD", "VIDSEL"}},
    {0x44, "2.5V Low Limit", "", false, false, {}},
    {0x45, "2.5V High Limit", "", false, false, {}},
    {0x46, "Vccp Low Limit", "", false, false, {}},
    {0x47, "Vccp High Limit", "", false, false, {}},
    {0x48, "Vcc Low Limit", "", false, false, {}},
    {0x49, "Vcc High Limit", "", false, false, {}},
    {0x4A, "5V Low Limit", "", false, false, {}},
    {0x4B, "5V High Limit", "", false, false, {}},
    {0x4C, "12V Low Limit", "", false, false, {}},
    {0x4D, "12V High Limit", "", false, false, {}},
    {0x4E, "Remote 1 Temp Low Limit", "", false, false, {}},
    {0x4F, "Remote Temp 1 High Limit", "", false, false, {}},
    {0x50, "Local Temp Low Limit", "", false, false, {}},
    {0x51, "Local Temp High Limit", "", false, false, {}},
    {0x52, "Remote 2 Temp Low Limit", "", false, false, {}},
    {0x53, "Remote 2 Temp High Limit", "", false, false, {}},
    {0x54, "TACH1 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x55, "TACH1 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x56, "TACH2 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x57, "TACH2 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x58, "TACH3 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x59, "TACH3 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x5A, "TACH4 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x5B, "TACH4 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x5C, "PWM 1 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "SLOW", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5D, "PWM 2 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "SLOW", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5E, "PWM 3 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "SLOW", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5F, "Remote 1 Trange/PWM 1 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "THRM", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x60, "Local Trange/PWM 2 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "THRM", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x61, "Remote 2 Trange/PWM 3 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "THRM", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x62, "Enhance Acoustics 1", "", false, true, {"ACOU", "ACOU", "ACOU", "EN 1", "SYNC", "MIN 1", "MIN 2", "MIN 3"}},
    {0x63, "Enhance Acoustics 2", "", false, true, {"ACOU 3", "ACOU 3", "ACOU 3", "EN 3", "ACOU 2", "ACOU 2", "ACOU 2", "EN 2"}},
    {0x64, "PWM 1 Min Duty Cycle", "", false, false, {}},
    {0x65, "PWM 2 Min Duty Cycle", "", false, false, {}},
    {0x66, "PWM 3 Min Duty Cycle", "", false, false, {}},
    {0x67, "Remote 1 Temp Tmin", "", false, false, {}},
    {0x68, "Local Temp Tmin", "", false, false, {}},
    {0x69, "Remote 2 Temp Tmin", "", false, false, {}},
    {0x6A, "Remote 1 THERM Limit", "", false, false, {}},
    {0x6B, "Local THERM Limit", "", false, false, {}},
    {0x6C, "Remote 2 THERM Limit", "", false, false, {}},
    {0x6D, "Remote 1/Local Hysteresis", "", false, true, {"HYS L", "HYS L", "HYS L", "HYS L", "HYS R1", "HYS R1", "HYS R1", "HYS R1"}},
    {0x6E, "Remote 2 Temp Hysteresis", "", false, true, {"RES", "RES", "RES", "RES", "HYS R2", "HYS R2", "HYS R2", "HYS R2"}},
    {0x6F, "XNOR Tree Test Enable", "", false, true, {"XEN", "RES", "RES", "RES", "RES", "RES", "RES", "RES"}},
    {0x70, "Remote 1 Temperature Offset", "", false, false, {}},
    {0x71, "Local Temperature Offset", "", false, false, {}},
    {0x72, "Remote 2 Temperature Offset", "", false, false, {}},
    {0x73, "Configuration 2", "", false, true, {"AIN 1", "AIN 2", "AIN 3", "AIN 4", "AVG", "ATTN", "CONV", "SHDN"}},
    {0x74, "Interrupt Mask 1", "", false, true, {"2.5V", "Vccp", "Vcc", "5V", "R1T", "LT", "R2T", "OOL"}},
    {0x75, "Interrupt Mask 2", "", false, true, {"12V/VC", "OVT", "Fan 1", "Fan 2", "Fan 3", "F4P", "D1", "D2"}},
    {0x76, "Extended Resolution 1", "", true, true, {"2.5V", "2.5V", "Vccp", "Vccp", "Vcc", "Vcc", "5V", "5V"}},
    {0x77, "Extended Resolution 2", "", true, true, {"12V", "12V", "TDM 1", "TDM 1", "LTMP", "LTMP", "TDM 2", "TDM 2"}},
    {0x78, "Configuration 3", "", false, true, {"Alert Enable", "THERM", "BOOST", "FAST", "DC 1", "DC 2", "DC 3", "DC 4"}},
    {0x79, "THERM Status", "", true, true, {"ASRT/TMR 0", "TMR 1", "TMR 2", "TMR 3", "TMR 4", "TMR 5", "TMR 6", "TMR 7"}},
    {0x7A, "THERM Limit", "", false, false, {}},
    {0x7B, "Fan Pulses Per Revolution", "", false, true, {"Fan 1", "Fan 1", "Fan 2", "Fan 2", "Fan 3", "Fan 3", "Fan 4", "Fan 4"}},
    {0x7C, "Configuration 5", "", false, true, {"2s C", "LF/HF", "GPIOD", "GPIOP", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x7D, "Configuration 4", "", false, true, {"P14FUNC", "P14FUNC", "AINL", "AINL", "BpAtt2.5V", "BpAttVccp", "BpAtt5V", "BpAtt12V"}},
    {0x7E, "Test 1", "Do not write to this register.", false, false, {}},
    {0x7F, "Test 2", "Do not write to this register.", false, false, {}},
};

// Default values of the writable registers; every other address defaults to 0.
constexpr DefaultValue kDefaults5232[] = {
    {0x30, 0x00}, // PWM1 Current Duty Cycle
    {0x31, 0x00}, // PWM2 Current Duty Cycle
    {0x32, 0x00}, // PWM3 Current Duty Cycle
    {0x33, 0xA4}, // Remote temp 1 operating point
    {0x34, 0xA4}, // Local temp operating point
    {0x35, 0xA4}, // Remote temp 2 operating point
    {0x36, 0x00}, // Dynamic Tmin Control Register 1
    {0x37, 0x00}, // Dynamic Tmin Control Register 2
    {0x38, 0xFF}, // Max PWM 1 duty cycle
    {0x39, 0xFF}, // Max PWM 2 duty cycle
    {0x3A, 0xFF}, // Max PWM 3 duty cycle
    {0x40, 0x05}, // Configuration 1
    {0x44, 0x00}, // 2.5V Low Limit
    {0x45, 0xFF}, // 2.5V High Limit
    {0x46, 0x00}, // Vccp Low Limit
    {0x47, 0xFF}, // Vccp High Limit
    {0x48, 0x00}, // Vcc Low Limit
    {0x49, 0xFF}, // Vcc High Limit
    {0x4A, 0x00}, // 5V Low Limit
    {0x4B, 0xFF}, // 5V High Limit
    {0x4C, 0x00}, // 12V Low Limit
    {0x4D, 0xFF}, // 12V High Limit
    {0x4E, 0x01}, // Remote 1 Temp Low Limit
    {0x4F, 0xFF}, // Remote Temp 1 High Limit
    {0x50, 0x01}, // Local Temp Low Limit
    {0x51, 0xFF}, // Local Temp High Limit
    {0x52, 0x01}, // Remote 2 Temp Low Limit
    {0x53, 0xFF}, // Remote 2 Temp High Limit
    {0x54, 0xFF}, // TACH1 Minimum Low Byte
    {0x55, 0xFF}, // TACH1 Minimum High Byte
    {0x56, 0xFF}, // TACH2 Minimum Low Byte
    {0x57, 0xFF}, // TACH2 Minimum High Byte
    {0x58, 0xFF}, // TACH3 Minimum Low Byte
    {0x59, 0xFF}, // TACH3 Minimum High Byte
    {0x5A, 0xFF}, // TACH4 Minimum Low Byte
    {0x5B, 0xFF}, // TACH4 Minimum High Byte
    {0x5C, 0x82}, // PWM 1 Configuration
    {0x5D, 0x82}, // PWM 2 Configuration
    {0x5E, 0x82}, // PWM 3 Configuration
    {0x5F, 0xC4}, // Remote 1 Trange/PWM 1 Freq
    {0x60, 0xC4}, // Local Trange/PWM 2 Freq
    {0x61, 0xC4}, // Remote 2 Trange/PWM 3 Freq
    {0x62, 0x00}, // Enhance Acoustics 1
    {0x63, 0x00}, // Enhance Acoustics 2
    {0x64, 0x80}, // PWM 1 Min Duty Cycle
    {0x65, 0x80}, // PWM 2 Min Duty Cycle
    {0x66, 0x80}, // PWM 3 Min Duty Cycle
    {0x67, 0x9A}, // Remote 1 Temp Tmin
    {0x68, 0x9A}, // Local Temp Tmin
    {0x69, 0x9A}, // Remote 2 Temp Tmin
    {0x6A, 0xA4}, // Remote 1 THERM Limit
    {0x6B, 0xA4}, // Local THERM Limit
    {0x6C, 0xA4}, // Remote 2 THERM Limit
    {0x6D, 0x44}, // Remote 1/Local Hysteresis
    {0x6E, 0x40}, // Remote 2 Temp Hysteresis
    {0x6F, 0x00}, // XNOR Tree Test Enable
    {0x70, 0x00}, // Remote 1 Temperature Offset
    {0x71, 0x00}, // Local Temperature Offset
    {0x72, 0x00}, // Remote 2 Temperature Offset
    {0x73, 0x00}, // Configuration 2
    {0x74, 0x00}, // Interrupt Mask 1
    {0x75, 0x00}, // Interrupt Mask 2
    {0x78, 0x00}, // Configuration 3
    {0x7A, 0x00}, // THERM Limit
    {0x7B, 0x55}, // Fan Pulses Per Revolution
    {0x7C, 0x00}, // Configuration 5
    {0x7D, 0x00}, // Configuration 4
    {0x7E, 0x00}, // Test 1
    {0x7F, 0x00}, // Test 2
};
// clang-format on

} // namespace

std::span<const RegisterRow> table5232() {
    return kTable5232;
}

std::span<const DefaultValue> defaults5232() {
    return kDefaults5232;
}

XFC5232::XFC5232() {
    BuildRegisterTable(table5232());
    SetDefaultRegisterValues(defaults5232());
}

XFC5232& RegisterMap5232() {
    static XFC5232 map;
    return map;
}

XFC5232& RegisterMap5244() {
    static XFC5232 map;
    return map;
}
