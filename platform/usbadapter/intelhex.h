#pragma once

#include <QByteArray>
#include <QString>

namespace usbadapter {

// Checks an Intel HEX image: every line a record ":LLAAAATT<data>CC" with a correct checksum,
// known record types, and an end-of-file record last. Gives false with a reason otherwise.
bool isValidIntelHex(const QByteArray& content, QString* reason = nullptr);

} // namespace usbadapter
