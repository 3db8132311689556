/*
 * Holds one chip's register list as constant data and offers the map object built from it. Data
 * flows one way: table5245() exposes the rows as a span, the XFC5245 constructor passes that span
 * to BuildRegisterTable(), and RegisterMap5245() creates the shared map on its first call. The
 * rows are constexpr, so they are ready before constructors of global objects run, and callers
 * need no set-up call before asking for the map. A further register takes a new row at its place
 * in the address order and no change to the functions.
 */
#include "regmaps/registermap.h"

// XFC5245 register map. It sets no default values, so every default reads 0.

namespace {

// One row per register in ascending address order; own bit texts are listed bit 0 first.
// clang-format off
constexpr RegisterRow kTable5245[] = {
    {0x10, "Configuration 6", "", false, true, {"Slow R1", "Slow L", "Slow R2", "THERMinMan", "RES", "RES", "VccpLow", "ExtraSlow"}},
    {0x11, "Configuration 7", "", false, true, {"DisTHERMHyst", "RES", "RES", "RES", "RES", "RES", "RES", "RES"}},
    {0x21, "Vccp value", "", true, false, {}},
    {0x22, "Vcc value", "", true, false, {}},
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
    {0x38, "Max PWM 1 duty cycle", "", false, false, {}},
    {0x39, "Max PWM 2 duty cycle", "", false, false, {}},
    {0x3A, "Max PWM 3 duty cycle", "", false, false, {}},
    {0x3D, "Device ID", "", true, false, {}},
    {0x3E, "Company ID", "", true, false, {}},
    {0x3F, "Revision", "", true, true, {"STP", "STP", "STP", "STP", "VER", "VER", "VER", "VER"}},
    {0x40, "Configuration 1", "", false, true, {"STRT", "LOCK", "RDY", "FSPD", "VxI", "FSPDIS", "TODIS", "RES"}},
    {0x41, "Interrupt Status 1", "", true, true, {"THERM", "Vccp", "Vcc", "Reserved", "R1 T", "L T", "R2 T", "OOL"}},
    {0x42, "Interrupt Status 2", "", true, true, {"Reserved", "OVT", "FAN 1", "FAN 2", "FAN 3", "F4P", "D 1", "D 2"}},
    {0x46, "Vccp Low Limit", "", false, false, {}},
    {0x47, "Vccp High Limit", "", false, false, {}},
    {0x48, "Vcc Low Limit", "", false, false, {}},
    {0x49, "Vcc High Limit", "", false, false, {}},
    {0x4E, "Remote 1 Temp Low Limit", "", false, false, {}},
    {0x4F, "Remote Temp 1 High Limit", "", false, false, {}},
    {0x50, "Local Temp Low Limit", "", false, false, {}},
    {0x51, "Local Temp High Limit", "", false, false, {}},
    {0x52, "Remote 2 Temp Low Limit", "", false, false, {}},
    {0x53, "Remote 2 Temp High Limit", "", false, false, {}},
    {0x54, "TACH1 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x55, "TACH1 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit13/SCADC", "Bit14/SCADC", "Bit15/SCADC"}},
    {0x56, "TACH2 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x57, "TACH2 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x58, "TACH3 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x59, "TACH3 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x5A, "TACH4 Minimum Low Byte", "", false, true, {"Bit 0", "Bit 1", "Bit 2", "Bit 3", "Bit 4", "Bit 5", "Bit 6", "Bit 7"}},
    {0x5B, "TACH4 Minimum High Byte", "", false, true, {"Bit 8", "Bit 9", "Bit 10", "Bit 11", "Bit 12", "Bit 13", "Bit 14", "Bit 15"}},
    {0x5C, "PWM 1 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "RES", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5D, "PWM 2 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "RES", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5E, "PWM 3 Configuration", "", false, true, {"SPIN", "SPIN", "SPIN", "RES", "INV", "BHVR", "BHVR", "BHVR"}},
    {0x5F, "Remote 1 Trange/PWM 1 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "HF/LF", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x60, "Local Trange/PWM 2 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "HF/LF", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x61, "Remote 2 Trange/PWM 3 Freq", "", false, true, {"FREQ", "FREQ", "FREQ", "HF/LF", "RANGE", "RANGE", "RANGE", "RANGE"}},
    {0x62, "Enhance Acoustics 1", "", false, true, {"SmoothTR1", "SmoothTR1", "SmoothTR1", "EN1", "SYNC", "MIN 1", "MIN 2", "MIN 3"}},
    {0x63, "Enhance Acoustics 2", "", false, true, {"SmoothTR2", "SmoothTR2", "SmoothTR2", "EN3", "SmoothTL", "SmoothTL", "SmoothTL", "EN2"}},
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
    {0x73, "Configuration 2", "", false, true, {"RES", "RES", "RES", "RES", "AVG", "ATTN", "CONV", "RES"}},
    {0x74, "Interrupt Mask 1", "", false, true, {"THERM", "Vccp", "Vcc", "Reserved", "R1T", "LT", "R2T", "OOL"}},
    {0x75, "Interrupt Mask 2", "", false, true, {"Reserved", "OVT", "Fan 1", "Fan 2", "Fan 3", "F4P", "D1", "D2"}},
    {0x76, "Extended Resolution 1", "", false, true, {"Reserved", "Reserved", "Vccp", "Vccp", "Vcc", "Vcc", "Reserved", "Reserved"}},
    {0x77, "Extended Resolution 2", "", false, true, {"Reserved", "Reserved", "TDM 1", "TDM 1", "LTMP", "LTMP", "TDM 2", "TDM 2"}},
    {0x78, "Configuration 3", "", false, true, {"Alert Enable", "THERM", "BOOST", "FAST", "DC 1", "DC 2", "DC 3", "DC 4"}},
    {0x79, "THERM Status", "", true, true, {"ASRT/TMR 0", "TMR 1", "TMR 2", "TMR 3", "TMR 4", "TMR 5", "TMR 6", "TMR 7"}},
    {0x7A, "THERM Limit", "", false, false, {}},
    {0x7B, "Fan Pulses Per Revolution", "", false, true, {"Fan 1", "Fan 1", "Fan 2", "Fan 2", "Fan 3", "Fan 3", "Fan 4", "Fan 4"}},
    {0x7C, "Configuration 5", "", false, true, {"2s C", "TempOffset", "GPIOD", "GPIOP", "Reserved", "R1 THERM O/P only", "L THERM O/P only", "R2 THERM O/P only"}},
    {0x7D, "Configuration 4", "", false, true, {"P9FUNC", "P9FUNC", "THERM Disable", "FMax on THERM", "Reserved", "BpAttVccp", "Reserved", "Reserved"}},
    {0x7E, "Test 1", "Do not write to this register.", false, false, {}},
    {0x7F, "Test 2", "Do not write to this register.", false, false, {}},
};
// clang-format on

} // namespace

// The array has internal linkage, so other files reach it through this function. The span copies
// no rows and stays valid for the whole run, because the array has static storage. A row's
// position says nothing about its register address, since the addresses have gaps: index 0 is
// 0x10, index 1 is 0x11 and index 2 is already 0x21. Find a register by the address in its row,
// not by an offset from the first one.
std::span<const RegisterRow> table5245() {
    // The span takes its length from the array type, so adding a row updates the count by itself.
    // The second flag of a row is true exactly where the row lists its eight bit texts, so change
    // the two together. The first flag is true for 0x21 to 0x2F, 0x3D to 0x3F, 0x41, 0x42 and
    // 0x79, and false elsewhere. A text repeats where a field spans several bits: in 0x7B, bits 4
    // and 5 both read "Fan 3".
    return kTable5245;
}

// The rows are handed over during construction, so a caller never has to load them as a separate
// step. This also works for a map made while the program's global objects are still being set up,
// because the table needs no run-time initialisation.
XFC5245::XFC5245() {
    // A 16-bit tachometer value arrives here as two separate rows, bits 0 to 7 at the even address
    // and bits 8 to 15 at the next one. With 0x28 reading 0xDC and 0x29 reading 0x05, the value is
    // 0x05DC, or 1500. Nothing in the table links the two rows.
    BuildRegisterTable(table5245());
}

XFC5245& RegisterMap5245() {
    // Constructed when control first reaches this line, and skipped on later calls. C++ makes
    // threads that arrive during the first construction wait for it to finish.
    static XFC5245 map;
    // Callers share this one object, so a change made through the reference is seen by the others.
    // It lives until static objects are destroyed at program exit and must not be deleted.
    return map;
}
