/*
 * Maps a path under ~/.var/app/ to its application id, and looks through Flatpak's per-instance
 * records for a live sandbox of that application. FlatpakAppRuns lists the instance folders.
 * InstanceRuns accepts one only when its info names the application and its pid file holds a
 * living process id.
 */
#include "browsers/FlatpakApps.h"

#include "browsers/BrowserFile.h"
#include "browsers/ProcessAlive.h"

#include <QDir>

namespace browsers {
namespace {

using namespace Qt::StringLiterals;

// An instance's files are a few hundred bytes; a bigger one is none that Flatpak wrote.
constexpr qint64 MostInstanceFileSize = 64 * 1024;

// The value of "name" in the "[Application]" group of an instance's info file.
QString ApplicationName(const QByteArray& info) {
    bool inApplication = false;
    // A header switches the group: only an exact [Application] header turns it on, and the first
    // name= line inside it wins.
    for (const QByteArray& rawLine : info.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inApplication = line == "[Application]";
            continue;
        }
        if (inApplication && line.startsWith("name="))
            return QString::fromUtf8(line.sliced(5).trimmed());
    }
    return {};
}

bool InstanceRuns(const QString& instance, const QString& appId) {
    const std::optional<QByteArray> info =
        ReadBrowserFile(instance + u"/info"_s, MostInstanceFileSize);
    // An info file without a name gives an empty string, which never matches the id from
    // FlatpakAppOfPath, since that id is never empty.
    if (!info || ApplicationName(*info) != appId)
        return false;
    const std::optional<QByteArray> pid =
        ReadBrowserFile(instance + u"/pid"_s, MostInstanceFileSize);
    if (!pid)
        return false;
    bool isNumber = false;
    const qint64 number = pid->trimmed().toLongLong(&isNumber);
    return isNumber && ProcessIsAlive(number);
}

} // namespace

std::optional<QString> FlatpakAppOfPath(const QString& path) {
    const QString marker = u"/.var/app/"_s;
    // The first "/.var/app/" counts: ".../.var/app/org.mozilla.firefox/.mozilla/firefox" gives
    // org.mozilla.firefox, and a path ending right after the marker gives nothing.
    const qsizetype start = path.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype idStart = start + marker.size();
    const qsizetype idEnd = path.indexOf(u'/', idStart);
    const QString id = path.sliced(idStart, (idEnd < 0 ? path.size() : idEnd) - idStart);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

bool FlatpakAppRuns(const QString& appId) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative XDG_RUNTIME_DIR gives no place to look, and a missing .flatpak folder
    // lists no instances.
    if (!QDir::isAbsolutePath(runtime))
        return false;
    const QDir instances(runtime + u"/.flatpak"_s);
    for (const QString& name : instances.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (InstanceRuns(instances.filePath(name), appId))
            return true;
    }
    return false;
}

} // namespace browsers
