#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace winui {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QString filter;        // Qt form, e.g. "Settings Files (*.dat)"
    QString initialFolder; // empty: the current folder
    QString fileName;      // proposed file name
    QString defaultSuffix; // added to a typed name without one, e.g. "dat"
    bool confirmOverwrite = true;
    QWidget* parent = nullptr;
};

// The chosen path, or nothing when the user cancelled.
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Every file dialog of the program goes through here; tests install a handler that scripts it.
std::optional<QString> fileDialog(const FileDialogRequest& request);
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace winui
