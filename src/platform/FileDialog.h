#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// What a file dialog is asked for: its filters in the toolkit's form, "description (patterns)",
// the first one chosen at the start, the file name it starts with, and its caption (the
// toolkit's own when empty).
struct FileDialogRequest {
    QStringList filters;
    QString fileName;
    QString caption = {};
};

// The chosen full path, and the filter that was chosen with it.
struct FileDialogAnswer {
    QString path;
    QString filter;
};

// The save, open and folder dialogs. Each gives the user's choice, or nothing when the user
// cancels. The save dialog asks before an existing file is replaced; none changes the program's
// current folder.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<FileDialogAnswer> ShowSave(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogAnswer> ShowOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> ChooseFolder(const QString& caption) = 0;
};

} // namespace platform
