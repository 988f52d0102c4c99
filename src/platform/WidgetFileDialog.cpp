#include "platform/WidgetFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {
namespace {

// The name extensions that a filter's patterns end in: "*.html *.htm" gives html and htm.
QStringList SuffixesOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    QStringList suffixes;
    if (open < 0 || close < open)
        return suffixes;
    for (const QString& pattern : filter.sliced(open + 1, close - open - 1).split(u' ')) {
        const qsizetype dot = pattern.lastIndexOf(u'.');
        if (dot >= 0)
            suffixes.append(pattern.sliced(dot + 1));
    }
    return suffixes;
}

// When the user chooses another filter for the file to save, the name's extension follows it,
// so that the name that the dialog asks about before replacing is the name that is written.
// A name without an extension is kept as typed.
void FollowFilterWithSuffix(QFileDialog& dialog, const QString& filter) {
    const QStringList suffixes = SuffixesOf(filter);
    const QFileInfo name(dialog.selectedFiles().value(0));
    const QString suffix = name.suffix();
    if (suffixes.isEmpty() || suffix.isEmpty() || suffixes.contains(suffix, Qt::CaseInsensitive))
        return;
    dialog.selectFile(name.completeBaseName() + u'.' + suffixes.front());
}

} // namespace

void WidgetFileDialog::Configure(QFileDialog& dialog, Purpose purpose,
                                 const FileDialogRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The toolkit asks before an existing file is replaced unless told otherwise; it is not.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(purpose == Purpose::Save ? QFileDialog::AcceptSave
                                                  : QFileDialog::AcceptOpen);
    dialog.setFileMode(purpose == Purpose::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.selectFile(request.fileName);
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    if (purpose == Purpose::Save) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { FollowFilterWithSuffix(dialog, filter); });
    }
}

std::optional<FileDialogAnswer> WidgetFileDialog::Show(Purpose purpose,
                                                       const FileDialogRequest& request) {
    QFileDialog dialog(parent_);
    Configure(dialog, purpose, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogAnswer{dialog.selectedFiles().front(), dialog.selectedNameFilter()};
}

std::optional<FileDialogAnswer> WidgetFileDialog::ShowSave(const FileDialogRequest& request) {
    return Show(Purpose::Save, request);
}

std::optional<FileDialogAnswer> WidgetFileDialog::ShowOpen(const FileDialogRequest& request) {
    return Show(Purpose::Open, request);
}

std::optional<QString> WidgetFileDialog::ChooseFolder(const QString& caption) {
    QFileDialog dialog(parent_, caption, QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace platform
