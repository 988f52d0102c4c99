#include "store/ConflictCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace store {
namespace {

// What each sync tool puts between the file's base name and its suffix. Syncthing:
// ".sync-conflict-<date>-<time>-<device>"; Nextcloud: " (conflicted copy [<user> ]<date> <time>)";
// Dropbox: " (<owner>'s conflicted copy <date>[ (<n>)])". Their names hold no parentheses,
// which tells "links (old) (Bob's conflicted copy ...).dat" from a copy of "links.dat".
const QString SyncthingMark = QStringLiteral(R"(\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7})");
const QString NextcloudOrDropboxMark =
    QStringLiteral(R"( \((?:[^()]+ )?conflicted copy (?:[^()]+ )?\d{4}-\d{2}-\d{2})"
                   R"((?: \d{6})?(?: \(\d+\))?\))");

// The list's name is taken as it is, each character for itself, and the copy's name whole.
QRegularExpression ConflictCopyName(const QString& listFileName) {
    const QFileInfo list(listFileName);
    const QString suffix = list.suffix().isEmpty() ? QString() : u'.' + list.suffix();
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(list.completeBaseName()) + QStringLiteral("(?:") +
        SyncthingMark + u'|' + NextcloudOrDropboxMark + u')' + QRegularExpression::escape(suffix)));
}

} // namespace

bool IsConflictCopyOf(const QString& listFileName, const QString& candidate) {
    return ConflictCopyName(listFileName).match(candidate).hasMatch();
}

QStringList ConflictCopiesOf(const QString& listPath) {
    const QFileInfo list(listPath);
    const QRegularExpression copyName = ConflictCopyName(list.fileName());
    QStringList copies;
    // Every kind of entry: a link, a pipe or a folder with a copy's name is named, never read.
    const QStringList names = list.dir().entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (copyName.match(name).hasMatch())
            copies << list.dir().filePath(name);
    }
    return copies;
}

} // namespace store
