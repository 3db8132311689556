#pragma once

#include <cstdint>

class SystemSMBusController;

// Every transfer to the chip and to the board's switches. Each routine looks at CommsType when
// it starts: 0 the PC's SMBus (a 20 ms wait before each transfer), 2 the USB adapter.
//
// A caller that must know whether a transfer failed passes `failed`; it is set for a read
// cancelled in the adapter's error box, a failed adapter write, a transfer to the general-call
// address 0, and an unknown medium. Errors of the SMBus object and a missing adapter library
// still raise XfcError from ReadByte and WriteByte; ShortRead and ShortWrite never raise.

uint8_t ReadByte(uint8_t address, uint8_t pointer, bool* failed = nullptr);
// The value must fit a byte: anything else raises the overflow error before any transfer.
void WriteByte(uint8_t address, uint8_t pointer, int value, bool* failed = nullptr);
// A switch read on the PC's SMBus gives 0 by design and is no failure.
uint8_t ShortRead(uint8_t address, bool* failed = nullptr);
void ShortWrite(int address, int value, bool* failed = nullptr);

// Waits the given seconds while the event loop runs; zero or less returns at once.
void Delay(double seconds);

// How many reads have failed since the program started (a read cancelled in the adapter's box,
// a read that raised, a read the medium could not make). A caller that cannot pass `failed`
// through the feature classes compares two counts around its read.
unsigned ReadFailures();
void noteReadFailure();

// Called before and after every transfer and after every Delay: whoever runs operations that a
// user can abandon during a wait (a window closed meanwhile) may raise here to end the operation
// before its next transfer. One check for the whole program; null for none.
using WaitEndCheck = void (*)();
void setWaitEndCheck(WaitEndCheck check);

// A monotonic clock in seconds; only differences mean anything.
double GetSeconds();

// The PC's SMBus object, created on first use and kept to the end (raises when it cannot be made).
SystemSMBusController& SystemSMBus();
// Forgets the SMBus object (tests and the program's set-up only).
void resetSystemSMBus();
