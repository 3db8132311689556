/*
 * Works out which chip model answers at Chip().DeviceAddress. IdentifyModel first compares a
 * register with four known values and, when none matches, falls back on a probe that writes a
 * register and reads it back. Both go through the checked helpers, which turn a failed transfer
 * into an XfcError. The answer is returned, and setModelFlag is the step that stores it.
 */
#include "app/chipidentify.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"

namespace chipidentify {

namespace {

// Pads to two digits, so 5 shows as 05 and 0x3d as 3D.
QString hex2(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

XfcError usbFailure(uint8_t address, uint8_t pointer) {
    return XfcError(xfcerr::UsbRequestFailed,
                    QStringLiteral("USB adapter request to address %1h, register %2h failed")
                        .arg(hex2(address), hex2(pointer)));
}

// The byte routines report a cancelled adapter read as a value of 0; here it is an error.
uint8_t checkedRead(uint8_t address, uint8_t pointer) {
    bool failed = false;
    const uint8_t value = ReadByte(address, pointer, &failed);
    if (failed)
        throw usbFailure(address, pointer);
    return value;
}

void checkedWrite(uint8_t address, uint8_t pointer, uint8_t value) {
    bool failed = false;
    WriteByte(address, pointer, value, &failed);
    if (failed)
        throw usbFailure(address, pointer);
}

} // namespace

uint8_t Identify5231Or5232() {
    const uint8_t address = Chip().DeviceAddress;
    const uint8_t saved = checkedRead(address, ProbeRegister);
    uint8_t result = Is5232Value;
    std::optional<XfcError> error;
    try {
        checkedWrite(address, ProbeRegister, 0xFF);
        const uint8_t back = checkedRead(address, ProbeRegister);
        // Bit 5 is ignored: 0xDF is 0xFF with that bit clear, so both mean 0xB2, while a read-back
        // of 0x7F gives 0xB1.
        result = back == 0xFF || back == 0xDF ? Is5232Value : Is5231Value;
    } catch (const XfcError& e) {
        // Held, not rethrown, so that the restoring write below still runs; if that write fails
        // too, its error is the one raised.
        error = e;
    }
    // The register gets its old value back even when the read-back failed.
    checkedWrite(address, ProbeRegister, saved);
    if (error)
        throw *error;
    // The value is not used, but a failure here raises and the result is lost to the caller.
    checkedRead(address, 0x42);
    return result;
}

Identification IdentifyModel() {
    struct Candidate {
        uint8_t device;
        Model model;
    };
    static constexpr Candidate candidates[] = {
        {0xC6, Model::XFC5246}, {0xC3, Model::XFC5243}, {0xC5, Model::XFC5245}, {0xC4, Model::XFC5244}};
    Identification id;
    const uint8_t address = Chip().DeviceAddress;
    for (const Candidate& c : candidates) {
        try {
            if (checkedRead(address, DeviceRegister) == c.device) {
                id.model = c.model;
                return id;
            }
        } catch (const XfcError& e) {
            // The loop goes on after a failure, so lastError can be set even when a later
            // candidate matches.
            id.lastError = e;
        }
    }
    try {
        id.model = Identify5231Or5232() == Is5231Value ? Model::XFC5231 : Model::XFC5232;
    } catch (const XfcError& e) {
        id.lastError = e;
        id.model = Model::XFC5232;
    }
    return id;
}

void setModelFlag(Model model) {
    Chip().setModel(model);
}

QString modelCaption(Model model) {
    return modelName(model) + QStringLiteral(" Evaluation Software");
}

} // namespace chipidentify
