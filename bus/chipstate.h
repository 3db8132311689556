#pragma once

#include <array>
#include <cstdint>

// The global chip state that the bus routines and the feature classes read: the medium, the
// device address, the model flags, the adapter's buffer and the spy switches. All zero at start.
struct ChipState {
    static constexpr uint8_t CommsSMBus = 0; // the PC's own SMBus
    static constexpr uint8_t CommsUSB = 2;   // the evaluation board's USB adapter

    uint8_t CommsType = 0;
    uint8_t DeviceAddress = 0;
    int16_t DeviceAddr = 0; // always written together with DeviceAddress

    bool Is5231 = false;
    bool Is5232 = false;
    bool Is5243 = false;
    bool Is5244 = false;
    bool Is5245 = false;
    bool Is5246 = false;

    std::array<uint8_t, 2> HeaterControl{}; // the program's copy of the microcontroller's bytes
    std::array<uint8_t, 64> USBBuffer{};    // data buffer of every adapter read request
    int32_t USBStatus = 0;                  // status of the last stored adapter request

    bool LogReads = false; // written only by the communications spy window
    bool LogWrites = false;

    bool anyModel() const { return Is5231 || Is5232 || Is5243 || Is5244 || Is5245 || Is5246; }
    void setDeviceAddress(uint8_t address) {
        DeviceAddress = address;
        DeviceAddr = address;
    }
};

ChipState& Chip();
// Back to the state at program start (tests call it between cases).
void resetChipState();
