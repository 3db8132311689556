#pragma once

#include "model/fan.h"
#include "model/interrupt.h"
#include "model/temp46.h"
#include "model/temperature.h"
#include "model/voltage.h"

// The program's chip-feature objects, each created on its first use and kept to the end.
// Start-up gives them their registers; until then every register number is 0.
Fan& Fan1();
Fan& Fan2();
Fan& Fan3();
Fan& Fan4();
Temperature& ExtTemp1(); // remote 1
Temperature& IntTemp();  // local
Temperature& ExtTemp2(); // remote 2
Voltage& Vcc();
Voltage& Vccp();
Voltage& V25();
Voltage& V5();
Voltage& V12();
Temp46& IntTempEx();
Temp46& ExtTemp1Ex();
Temp46& ExtTemp2Ex();
Interrupt& InterruptStatus();

// The temperature coding in force: true for the offset-64 form (register 0x7C bit 0 clear), false
// for sign and magnitude. Changes only in Temperature::ReadUpdateTempRange.
bool ExtendedTempRange();
// Quarter degrees of each channel from register 0x77, as Temperature::UpdateExtraRes last read them.
double ExtraResRemote1();
double ExtraResLocal();
double ExtraResRemote2();

// Back to the state at program start: every object gone, the shared values cleared (tests only;
// references taken earlier become invalid).
void resetModelState();
