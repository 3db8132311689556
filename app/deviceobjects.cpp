/*
 * Gives the global fan, temperature and voltage objects their register numbers, mostly from small
 * tables whose rows pair an accessor function with its registers. Fans, temperatures and two
 * voltages are set for each model. The other three voltages depend on foundChipFacts(), so the
 * model must be known before the call.
 */
#include "app/deviceobjects.h"

#include "model/chipfacts.h"
#include "model/globals.h"

#include <cstdint>

namespace {

// Counts and limits are 16 bits wide, held as a low and a high byte in neighbouring registers.
struct FanRegisters {
    Fan& (*fan)();
    uint8_t number, low, high, lowLimit, highLimit;
};

struct TempRegisters {
    Temperature& (*temp)();
    uint8_t value, lowLimit, highLimit;
};

struct VoltageRegisters {
    Voltage& (*voltage)();
    int value, lowLimit, highLimit;
    double minVoltage, maxVoltage;
};

void setUp(const VoltageRegisters& r) {
    Voltage& v = r.voltage();
    v.SetHighLimitPtr(r.highLimit);
    v.SetLowLimitPtr(r.lowLimit);
    v.SetValueAddrPtr(r.value);
    v.SetMaxVoltage(r.maxVoltage);
    v.SetMinVoltage(r.minVoltage);
}

} // namespace

void InitialiseDeviceObjects() {
    const FanRegisters fans[] = {{Fan1, 1, 0x28, 0x29, 0x54, 0x55},
                                 {Fan2, 2, 0x2A, 0x2B, 0x56, 0x57},
                                 {Fan3, 3, 0x2C, 0x2D, 0x58, 0x59},
                                 {Fan4, 4, 0x2E, 0x2F, 0x5A, 0x5B}};
    for (const FanRegisters& r : fans) {
        Fan& f = r.fan();
        f.SetHighByteAddressPointer(r.high);
        f.SetLowByteAddressPointer(r.low);
        f.SetHighByteLimitAddressPointer(r.highLimit);
        f.SetLowByteLimitAddressPointer(r.lowLimit);
        f.SetFanNumber(r.number); // also numbers its PWM output and acoustic enhancement
    }

    const TempRegisters temps[] = {
        {ExtTemp1, 0x25, 0x4E, 0x4F}, {IntTemp, 0x26, 0x50, 0x51}, {ExtTemp2, 0x27, 0x52, 0x53}};
    for (const TempRegisters& r : temps)
        r.temp().SetValueAddress(r.value);
    for (const TempRegisters& r : {temps[0], temps[2], temps[1]}) {
        r.temp().SetLowLimitAddress(r.lowLimit);
        r.temp().SetHighLimitAddress(r.highLimit);
    }
    try {
        // Runs after the loops, when the temperature objects already have their register numbers.
        IntTemp().ReadUpdateTempRange();
    } catch (...) {
        // The register numbers are set up all the same; the coding stays as it was.
    }

    // The first scale figure is one step and the second is 255 steps: 0.0171 * 255 = 4.3605 V
    // here.
    setUp({Vcc, 0x22, 0x48, 0x49, 0.0171, 0.0171 * 255});
    setUp({Vccp, 0x21, 0x46, 0x47, 0.0117, 0.0117 * 255});
    // Returning here leaves V25, V5 and V12 untouched.
    if (!foundChipFacts().extraVoltages)
        return;
    // The upper figures are written out and are not exactly 255 times the lower: 0.013 * 255 is
    // 3.315, against 3.3267.
    setUp({V25, 0x20, 0x44, 0x45, 0.013, 3.3267});
    setUp({V5, 0x23, 0x4A, 0x4B, 0.026, 6.6634});
    setUp({V12, 0x24, 0x4C, 0x4D, 0.0625, 15.9843});
}
