/*
 * Validates Intel HEX text record by record, stopping at the first fault and naming its line;
 * addresses and the payload's meaning are not examined.
 */
#include "platform/usbadapter/intelhex.h"

#include <QList>

namespace usbadapter {

namespace {
bool fail(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return false;
}
} // namespace

bool isValidIntelHex(const QByteArray& content, QString* reason) {
    const QList<QByteArray> lines = content.split('\n');
    bool sawEnd = false;
    int lineNo = 0;
    for (QByteArray line : lines) {
        ++lineNo;
        // Trimming also removes the carriage return of CRLF files. Blank lines are skipped but
        // still counted, so reported numbers match the text.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (sawEnd)
            return fail(reason, QStringLiteral("record after the end-of-file record at line %1").arg(lineNo));
        // Eleven characters are the colon plus ten digits, the five bytes of a record without
        // data, as in ":00000001FF". This minimum, with the digit check below, makes the reads at
        // indexes 0 and 3 valid.
        if (line.at(0) != ':' || line.size() < 11 || (line.size() - 1) % 2 != 0)
            return fail(reason, QStringLiteral("malformed record at line %1").arg(lineNo));
        bool ok = false;
        const QByteArray bytes = QByteArray::fromHex(line.mid(1));
        // fromHex skips bad digits silently, so check the length it produced.
        if (bytes.size() * 2 != line.size() - 1)
            return fail(reason, QStringLiteral("bad hexadecimal digit at line %1").arg(lineNo));
        const int length = static_cast<uint8_t>(bytes.at(0));
        // Five bytes surround the data: length, two for the address, type and checksum.
        if (bytes.size() != length + 5)
            return fail(reason, QStringLiteral("wrong record length at line %1").arg(lineNo));
        // The sum wraps at 256 and includes the checksum, so a good record gives 0: 01 + FF =
        // 100h, which wraps to 0.
        uint8_t sum = 0;
        for (char b : bytes)
            sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
        if (sum != 0)
            return fail(reason, QStringLiteral("checksum error at line %1").arg(lineNo));
        const int type = static_cast<uint8_t>(bytes.at(3));
        if (type > 5)
            return fail(reason, QStringLiteral("unknown record type at line %1").arg(lineNo));
        if (type == 1)
            sawEnd = true;
        Q_UNUSED(ok);
    }
    if (!sawEnd)
        return fail(reason, QStringLiteral("no end-of-file record"));
    return true;
}

} // namespace usbadapter
