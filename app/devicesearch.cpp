/*
 * Looks for chips by reading the manufacturer register at candidate addresses, over the PC's SMBus
 * or the USB adapter, and words the result list. The searches return distinct 7-bit addresses,
 * modelText names the chip at one of them, and resultLine adds a tail that lineMedium can read
 * back. The byte routines take their medium from the shared chip state: searchUSB leaves that
 * state changed, while modelText puts CommsType back.
 */
#include "app/devicesearch.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/smbus/systemsmbus.h"
#include "platform/usbadapter/usbfunctions.h"

namespace devicesearch {

namespace {

// Calling an empty std::function throws, so a callback left unset is skipped.
void call(const std::function<void()>& f) {
    if (f)
        f();
}

void addOnce(QList<uint8_t>& found, uint8_t address) {
    // 0x2C and 0x2D probe the same address: a chip there is one chip.
    if (!found.contains(address))
        found.append(address);
}

QString hex(int value) {
    return QString::number(value, 16).toUpper();
}

} // namespace

QList<int> searchAddresses() {
    // Halved, these give 0x2E, 0x2C, 0x2D, 0x16, 0x16 and 0x17.
    return {0x5C, 0x58, 0x5A, 0x2C, 0x2D, 0x2E};
}

uint8_t probeAddress(int candidate) {
    int half = candidate / 2;
    // An odd candidate leaves a half over. 0x2D is 45, giving 22, which is even and stays 0x16;
    // 0x2F is 47, giving 23, which goes up to 24.
    if (candidate % 2 != 0 && half % 2 != 0)
        ++half;
    return static_cast<uint8_t>(half);
}

SMBusResult searchSMBus(const QList<int>& candidates, const Progress& progress) {
    SMBusResult result;
    for (int candidate : candidates) {
        call(progress.beforeProbe);
        const uint8_t address = probeAddress(candidate);
        try {
            uint8_t value = 0;
            SystemSMBus().ReadByteData(address, ManufacturerRegister, value);
            if (value == ManufacturerValue)
                addOnce(result.found, address);
        } catch (const XfcError& e) {
            // An empty address is what a search mostly meets: no chip there, nothing to report.
            if (e.number() != xfcerr::SMBusNoDevice)
                result.lastError = e;
        }
    }
    return result;
}

QList<uint8_t> searchUSB(const QList<int>& candidates, const Progress& progress) {
    ChipState& chip = Chip();
    chip.CommsType = ChipState::CommsUSB;
    bool microFailed = false;
    USBMicroRead(&microFailed);
    // Without the microcontroller's bytes nothing is written back: the heaters keep their state.
    if (!microFailed) {
        // Copied now because the quick look below reads into the same USBBuffer.
        chip.HeaterControl = {chip.USBBuffer[0], chip.USBBuffer[1]};
        // Sets bits 4 and 5 and keeps the rest, so 0x01 becomes 0x31. HeaterControl itself keeps
        // the bytes as they were read.
        int control0 = chip.HeaterControl[0] | 0x30;
        int control1 = chip.HeaterControl[1] | 0x30;
        USBMicroWrite(control0, control1);
    }
    chip.DeviceAddress = 0x2E;

    bool answered = false;
    for (int candidate : candidates) {
        const int16_t status = USBFunctions::VendorIORequest(
            USBFunctions::RequestRegister, candidate, ManufacturerRegister, 1, 1, chip.USBBuffer.data());
        // One answer is enough to show that the adapter reaches a chip; which addresses answer is
        // left to the second pass.
        if (status == 0 && chip.USBBuffer[0] == ManufacturerValue) {
            answered = true;
            break;
        }
    }
    QList<uint8_t> found;
    if (!answered) {
        // With no answer the medium goes back to the SMBus, but DeviceAddress stays 0x2E.
        chip.CommsType = ChipState::CommsSMBus;
        return found;
    }
    for (int candidate : candidates) {
        call(progress.beforeProbe);
        const uint8_t address = probeAddress(candidate);
        // No failure flag is passed: a cancelled read comes back as 0, which does not match the
        // manufacturer value.
        if (ReadByte(address, ManufacturerRegister) == ManufacturerValue)
            addOnce(found, address);
        call(progress.afterProbe);
    }
    return found;
}

QString modelText(uint8_t address, Medium medium, std::optional<XfcError>& error) {
    struct Model {
        uint8_t device;
        const char* text;
    };
    static constexpr Model models[] = {{0xC6, "An XFC5246 was found at:"},
                                       {0xC3, "An XFC5243 was found at:"},
                                       {0xC5, "An XFC5245 was found at:"},
                                       {0xC4, "An XFC5244 was found at:"}};
    ChipState& chip = Chip();
    const uint8_t searchMedium = chip.CommsType;
    // ReadByte follows CommsType, so it is switched to the chip's medium for the reads and
    // restored after the loop.
    chip.CommsType = medium == Medium::SMBus ? ChipState::CommsSMBus : ChipState::CommsUSB;
    QString text;
    for (const Model& m : models) {
        try {
            bool failed = false;
            const uint8_t value = ReadByte(address, DeviceRegister, &failed);
            // A failure told by the flag alone leaves error as it was; only a caught XfcError is
            // stored.
            if (!failed && value == m.device) {
                text = QLatin1String(m.text);
                break;
            }
        } catch (const XfcError& e) {
            error = e;
        }
    }
    chip.CommsType = searchMedium;
    // Also the text when the reads failed, so the caller has to look at error as well.
    if (text.isEmpty())
        text = QStringLiteral("An ") + QStringLiteral("XFC5231/2") + QStringLiteral(" was found at:");
    return text;
}

QString resultLine(const QString& modelText, uint8_t address, Medium medium) {
    const bool smbus = medium == Medium::SMBus;
    // The line ends in "SMBus2E" or "USB2E". lineMedium counts back from the end, so it relies on
    // the address having two digits, as those searched do.
    return modelText + hex(address) + QLatin1String(smbus ? "h, on the SMBus" : "h, on the USB") +
           QString(98, QLatin1Char(' ')) + QLatin1String(smbus ? "SMBus" : "USB") + hex(address);
}

std::optional<Medium> lineMedium(const QString& line) {
    std::optional<Medium> medium;
    if (line.size() >= 7 && line.mid(line.size() - 7, 5) == QLatin1String("SMBus"))
        medium = Medium::SMBus;
    // Cannot undo an SMBus match: in "SMBus2E" the three characters tested are "Bus", and the
    // comparison is case-sensitive.
    if (line.size() >= 5 && line.mid(line.size() - 5, 3) == QLatin1String("USB"))
        medium = Medium::USB;
    return medium;
}

} // namespace devicesearch
