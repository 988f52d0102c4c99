#include "platform/WidgetFileDialog.h"

#include <QFileDialog>

namespace platform {

void WidgetFileDialog::Configure(QFileDialog& dialog, Purpose purpose,
                                 const FileDialogRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The toolkit asks before an existing file is replaced unless told otherwise; it is not.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(purpose == Purpose::Save ? QFileDialog::AcceptSave
                                                  : QFileDialog::AcceptOpen);
    dialog.setFileMode(purpose == Purpose::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter + QStringLiteral(" (") + request.filter + u')');
    dialog.selectFile(request.fileName);
}

std::optional<QString> WidgetFileDialog::Show(Purpose purpose, const FileDialogRequest& request) {
    QFileDialog dialog(parent_);
    Configure(dialog, purpose, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> WidgetFileDialog::ShowSave(const FileDialogRequest& request) {
    return Show(Purpose::Save, request);
}

std::optional<QString> WidgetFileDialog::ShowOpen(const FileDialogRequest& request) {
    return Show(Purpose::Open, request);
}

} // namespace platform
