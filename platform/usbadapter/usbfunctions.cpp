/*
 * Passes adapter calls to one program-wide backend, which setBackend must install first. Vendor
 * requests go straight through, while a firmware file must pass the folder and format checks
 * before its bytes are handed over.
 */
#include "platform/usbadapter/usbfunctions.h"

#include "platform/usbadapter/intelhex.h"
#include "platform/winui/programfolder.h"
#include "platform/winui/xfcerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
std::shared_ptr<usbadapter::AdapterBackend>& current() {
    static std::shared_ptr<usbadapter::AdapterBackend> b;
    return b;
}

// Firmware comes only from the program folder: a path elsewhere (or through a link out of it)
// is refused rather than handed to the adapter.
bool insideProgramFolder(const QString& path) {
    // Canonical paths resolve links and ".." parts, and come back empty for something that does
    // not exist, which is refused below.
    const QString folder = QFileInfo(winui::programFolder()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // The parent must equal the folder exactly, so a file in a subfolder is refused too.
    return QFileInfo(file).absolutePath() == folder;
}
} // namespace

int16_t USBFunctions::VendorIORequest(int16_t request, int32_t value, int32_t index, int16_t direction,
                                      int16_t length, uint8_t* buffer) {
    if (!current())
        throw XfcError(xfcerr::DllLoadError, QStringLiteral("Error in loading DLL: USBFunctions"));
    return current()->vendorRequest(request, value, index, direction, length, buffer);
}

int16_t USBFunctions::LoadFirmWare(const char* path) {
    if (!current() || !path)
        return 0;
    const QString file = QString::fromLocal8Bit(path);
    if (!insideProgramFolder(file))
        return 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray image = f.readAll();
    // The backend receives the same bytes that were checked here; the file is not read again.
    if (!usbadapter::isValidIntelHex(image))
        return 0;
    return current()->loadFirmware(image);
}

void USBFunctions::setBackend(std::shared_ptr<usbadapter::AdapterBackend> backend) {
    current() = std::move(backend);
}

// The pointer carries no ownership, and replacing the backend may leave it dangling.
usbadapter::AdapterBackend* USBFunctions::backend() {
    return current().get();
}
