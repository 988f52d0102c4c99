#include "store/ConflictCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace store {

bool IsConflictCopyOf(const QString& listFileName, const QString& candidate) {
    const QFileInfo list(listFileName);
    const QString stem = QRegularExpression::escape(list.completeBaseName());
    const QString suffix =
        list.suffix().isEmpty() ? QString() : QRegularExpression::escape(u'.' + list.suffix());
    const QRegularExpression syncthing(
        u'^' + stem + QStringLiteral("\\.sync-conflict-\\d{8}-\\d{6}-\\w{7}") + suffix + u'$');
    const QRegularExpression nextcloudOrDropbox(
        u'^' + stem +
        QStringLiteral(" \\((?:.+ )?conflicted copy \\d{4}-\\d{2}-\\d{2}(?: \\d{6})?"
                       "(?: \\(\\d+\\))?\\)") +
        suffix + u'$');
    return syncthing.match(candidate).hasMatch() || nextcloudOrDropbox.match(candidate).hasMatch();
}

QStringList ConflictCopiesOf(const QString& listPath) {
    const QFileInfo list(listPath);
    QStringList copies;
    const QStringList names =
        list.dir().entryList({list.completeBaseName() + u'*'}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (IsConflictCopyOf(list.fileName(), name))
            copies << list.dir().filePath(name);
    }
    return copies;
}

} // namespace store
