#include "store/ListSetting.h"

#include "store/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace store {
namespace {

const QByteArray Key = QByteArrayLiteral("list");

// A section header other than the one of settings without a section ends the part of the file
// that the program's own settings live in.
bool IsOtherSection(const QByteArray& trimmed) {
    return trimmed.startsWith('[') && trimmed != "[General]";
}

// The value of a `list=` line, or nothing for any other line.
std::optional<QByteArray> ListValueOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || line.left(equals).trimmed() != Key)
        return std::nullopt;
    return line.mid(equals + 1).trimmed();
}

} // namespace

ListSetting ReadListSetting(const QString& settingsFile) {
    QFile file(settingsFile);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1 can't be read: %2").arg(settingsFile, file.errorString())};
    QString path;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (IsOtherSection(line.trimmed()))
            break;
        if (const std::optional<QByteArray> value = ListValueOf(line))
            path = QString::fromUtf8(*value);
    }
    // Written by hand, the list may be named from the home folder; every way of starting the
    // program reads the same file, whatever folder it starts in.
    if (path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    else if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QDir::home().filePath(path);
    return {path, {}};
}

bool WriteListSetting(const QString& settingsFile, const QString& listPath, QString* error) {
    if (listPath.contains(u'\n') || listPath.contains(u'\r')) {
        *error = QStringLiteral("its name holds a line break");
        return false;
    }
    QByteArray text;
    QFile file(settingsFile);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return false;
        }
        text = file.readAll();
        file.close();
    }
    QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const QByteArray setting = Key + '=' + listPath.toUtf8();
    qsizetype place = 0;
    bool replaced = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray trimmed = lines[index].trimmed();
        if (IsOtherSection(trimmed))
            break;
        if (trimmed == "[General]")
            place = index + 1;
        if (ListValueOf(lines[index])) {
            lines[index] = setting;
            replaced = true;
        }
    }
    if (!replaced)
        lines.insert(place, setting);
    QDir().mkpath(QFileInfo(settingsFile).path());
    return WriteWholeFile(settingsFile, lines.join('\n') + '\n', error);
}

} // namespace store
