#pragma once

#include "platform/chipmodel/chipmodel.h"

#include <array>
#include <cstdint>
#include <optional>

// The global chip state that the bus routines and the feature classes read: the medium, the
// device address, the model flags, the adapter's buffer and the spy switches. All zero at start.
struct ChipState {
    static constexpr uint8_t CommsSMBus = 0; // the PC's own SMBus
    static constexpr uint8_t CommsUSB = 2;   // the evaluation board's USB adapter

    uint8_t CommsType = 0;
    uint8_t DeviceAddress = 0;
    int16_t DeviceAddr = 0; // always written together with DeviceAddress

    // The identified model. setModel is the one writer; the IsNNNN flags follow it.
    std::optional<ChipModel> model() const { return m_model; }
    ModelGroup group() const { return groupOf(m_model); }
    void setModel(std::optional<ChipModel> model);

    bool Is5231() const { return m_model == ChipModel::XFC5231; }
    bool Is5232() const { return m_model == ChipModel::XFC5232; }
    bool Is5243() const { return m_model == ChipModel::XFC5243; }
    bool Is5244() const { return m_model == ChipModel::XFC5244; }
    bool Is5245() const { return m_model == ChipModel::XFC5245; }
    bool Is5246() const { return m_model == ChipModel::XFC5246; }

    std::array<uint8_t, 2> HeaterControl{}; // the program's copy of the microcontroller's bytes
    std::array<uint8_t, 64> USBBuffer{};    // data buffer of every adapter read request
    int32_t USBStatus = 0;                  // status of the last stored adapter request

    bool LogReads = false; // written only by the communications spy window
    bool LogWrites = false;

    bool anyModel() const { return m_model.has_value(); }
    void setDeviceAddress(uint8_t address) {
        DeviceAddress = address;
        DeviceAddr = address;
    }

private:
    std::optional<ChipModel> m_model;
};

ChipState& Chip();
// Back to the state at program start (tests call it between cases).
void resetChipState();
