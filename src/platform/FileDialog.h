#pragma once

#include <QString>
#include <optional>

namespace platform {

// What a file dialog is asked for: the one filter whose description and pattern are the same,
// and the file name it starts with.
struct FileDialogRequest {
    QString filter;
    QString fileName;
};

// The save and open dialogs. Each gives the chosen full path, or nothing when the user cancels.
// The save dialog asks before an existing file is replaced; neither changes the program's
// current folder.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<QString> ShowSave(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> ShowOpen(const FileDialogRequest& request) = 0;
};

} // namespace platform
