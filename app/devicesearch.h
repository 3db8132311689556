#pragma once

#include "platform/winui/xfcerror.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The device search's bus work: where it looks for a chip, how it finds one on each medium, and
// the result line that names a chip found. The wizard window drives it and shows its progress.
namespace devicesearch {

constexpr uint8_t ManufacturerRegister = 0x3E;
constexpr uint8_t ManufacturerValue = 0xD5;
constexpr uint8_t DeviceRegister = 0x3D;

// The six candidates in probe order: each chip address in 8-bit form, then 0x2C, 0x2D, 0x2E.
QList<int> searchAddresses();
// The 7-bit address probed for a candidate: half of it, a half going to the even neighbour.
uint8_t probeAddress(int candidate);

enum class Medium { SMBus, USB };

// Called before each probe that moves the progress bar, and after each probe of the USB second pass.
struct Progress {
    std::function<void()> beforeProbe;
    std::function<void()> afterProbe;
};

struct SMBusResult {
    QList<uint8_t> found;              // each address once, in the order found
    std::optional<XfcError> lastError; // the last error worth a box; no device answering is none
};

// Reads the manufacturer register at every candidate through the PC's SMBus object, with no wait.
SMBusResult searchSMBus(const QList<int>& candidates, const Progress& progress);

// The USB adapter's two passes: a quick look with the candidates as they stand, then, when one
// answered, a probe of every candidate address through the byte routine. Sets CommsType and
// DeviceAddress as the search leaves them. Errors of the adapter library pass to the caller.
QList<uint8_t> searchUSB(const QList<int>& candidates, const Progress& progress);

// The model text of the chip at this address on this medium (register 0x3D read for each
// comparison). A failed read matches nothing; its error is left in `error`.
QString modelText(uint8_t address, Medium medium, std::optional<XfcError>& error);

// One line of the result list: model text, address, medium, 98 blanks, tag and address again.
QString resultLine(const QString& modelText, uint8_t address, Medium medium);
// The medium of a result line by its tag, or nothing for a line without one.
std::optional<Medium> lineMedium(const QString& line);

} // namespace devicesearch
