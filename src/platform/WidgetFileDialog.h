#pragma once

#include "platform/FileDialog.h"

class QFileDialog;
class QWidget;

namespace platform {

// The file dialogs as the toolkit's own widget dialogs, the same on every desktop.
class WidgetFileDialog final : public FileDialog {
public:
    explicit WidgetFileDialog(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<FileDialogAnswer> ShowSave(const FileDialogRequest& request) override;
    std::optional<FileDialogAnswer> ShowOpen(const FileDialogRequest& request) override;
    std::optional<QString> ChooseFolder(const QString& caption) override;

    enum class Purpose { Save, Open };
    // Sets a dialog up for a request; kept apart so that the settings can be checked.
    static void Configure(QFileDialog& dialog, Purpose purpose, const FileDialogRequest& request);

private:
    std::optional<FileDialogAnswer> Show(Purpose purpose, const FileDialogRequest& request);

    QWidget* parent_;
};

} // namespace platform
