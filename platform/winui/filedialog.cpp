/*
 * Asks for a file path through an installed handler if there is one, otherwise through a Qt dialog
 * built from the request.
 */
#include "platform/winui/filedialog.h"

#include <QFileDialog>

namespace winui {

namespace {
FileDialogHandler& handler() {
    static FileDialogHandler h;
    return h;
}
} // namespace

std::optional<QString> fileDialog(const FileDialogRequest& r) {
    if (handler())
        return handler()(r);
    QFileDialog dialog(r.parent, r.title, r.initialFolder, r.filter);
    dialog.setAcceptMode(r.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                           : QFileDialog::AcceptOpen);
    // Saving must allow a name that does not exist yet, whereas opening requires an existing file.
    dialog.setFileMode(r.kind == FileDialogRequest::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (!r.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

FileDialogHandler setFileDialogHandler(FileDialogHandler h) {
    // The previous handler is returned so that the caller can put it back; installing an empty one
    // brings back the Qt dialog.
    FileDialogHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace winui
