#pragma once

#include "platform/chipmodel/chipmodel.h"
#include "platform/winui/xfcerror.h"

#include <QString>
#include <cstdint>
#include <optional>

// Telling the chip's model from its identification registers, at DeviceAddress over CommsType.
namespace chipidentify {

constexpr uint8_t DeviceRegister = 0x3D;
constexpr uint8_t ProbeRegister = 0x43;
constexpr uint8_t Is5231Value = 0xB1;
constexpr uint8_t Is5232Value = 0xB2;

using Model = ChipModel;

// Tells the XFC5231 (0xB1) from the XFC5232 (0xB2) by writing 0xFF to register 0x43 and reading
// it back. A failed transfer, a read cancelled in the adapter's box included, raises XfcError:
// when the saved value could not be read nothing is written; once 0xFF has been written the
// saved value is written back whatever the read-back did.
uint8_t Identify5231Or5232();

struct Identification {
    Model model = Model::XFC5232;
    std::optional<XfcError> lastError; // the last transfer that failed on the way
};

// Compares register 0x3D, read anew each time, with the four device values, then runs the probe.
// A failed read matches nothing; a failed probe gives the XFC5232, as the chip was always taken.
Identification IdentifyModel();

// Sets the model (and so its flag) in the chip state.
void setModelFlag(Model model);
// The main window's caption for the model.
QString modelCaption(Model model);

} // namespace chipidentify
