/*
 * Finds the Firefox-family profile folders and tells whether one is in use. FirefoxProfiles reads
 * each root's profiles.ini in the roots' fixed order, parses it with ProfilesOfIni, and keeps each
 * folder that resolves to an existing directory, once. ProfileInUse then judges a single folder by
 * its lock link.
 */
#include "browsers/FirefoxProfiles.h"

#include "browsers/BrowserFile.h"
#include "browsers/ConfigHome.h"
#include "browsers/FlatpakApps.h"
#include "browsers/ProcessAlive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>
#include <unistd.h>

namespace browsers {
namespace {

// A profiles.ini holds a few lines per profile; a bigger file is no profiles.ini.
constexpr qint64 MostIniSize = 1024 * 1024;

// One [Profile…] section as read so far; a repeated key keeps its last value.
struct IniProfile {
    QString path;
    bool relative = false;
};

// A section without Path adds nothing, and only a relative path is joined to the root.
void Add(const IniProfile& profile, const QString& root, QStringList& folders) {
    if (profile.path.isEmpty())
        return;
    folders.append(profile.relative ? root + u'/' + profile.path : profile.path);
}

} // namespace

QStringList FirefoxProfileRoots(const QString& homeFolder, const QString& configHome) {
    return {
        configHome + QLatin1String("/mozilla/firefox"),
        homeFolder + QLatin1String("/.mozilla/firefox"),
        homeFolder + QLatin1String("/snap/firefox/common/.mozilla/firefox"),
        homeFolder + QLatin1String("/.var/app/org.mozilla.firefox/config/mozilla/firefox"),
        homeFolder + QLatin1String("/.var/app/org.mozilla.firefox/.mozilla/firefox"),
        homeFolder + QLatin1String("/.librewolf"),
        homeFolder + QLatin1String("/.var/app/io.gitlab.librewolf-community/.librewolf"),
        homeFolder + QLatin1String("/.zen"),
        homeFolder + QLatin1String("/.var/app/app.zen_browser.zen/.zen"),
        homeFolder + QLatin1String("/.floorp"),
        homeFolder + QLatin1String("/.var/app/one.ablaze.floorp/.floorp"),
        homeFolder + QLatin1String("/.waterfox"),
        homeFolder + QLatin1String("/.var/app/net.waterfox.waterfox/.waterfox"),
    };
}

QStringList ProfilesOfIni(const QByteArray& profilesIni, const QString& root) {
    QStringList folders;
    std::optional<IniProfile> profile;
    for (const QByteArray& rawLine : profilesIni.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        // A header flushes the section before it. Only a header beginning "[Profile", in any case,
        // opens another, so keys under [General] or [Install…] find no profile and are skipped.
        if (line.startsWith(u'[')) {
            if (profile)
                Add(*profile, root, folders);
            profile.reset();
            if (line.startsWith(QLatin1String("[Profile"), Qt::CaseInsensitive))
                profile.emplace();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!profile || equals < 0)
            continue;
        const QString key = line.first(equals).trimmed();
        const QString value = line.sliced(equals + 1).trimmed();
        // Only a value of exactly 1 marks the path relative: for root R, Path=abc.default with
        // IsRelative=1 gives R/abc.default.
        if (key.compare(QLatin1String("Path"), Qt::CaseInsensitive) == 0)
            profile->path = value;
        else if (key.compare(QLatin1String("IsRelative"), Qt::CaseInsensitive) == 0)
            profile->relative = value == u'1';
    }
    // The last section has no header after it to flush it.
    if (profile)
        Add(*profile, root, folders);
    return folders;
}

QStringList FirefoxProfiles(const QString& homeFolder) {
    QStringList profiles;
    QSet<QString> seen;
    for (const QString& root : FirefoxProfileRoots(homeFolder, ConfigHome(homeFolder))) {
        const std::optional<QByteArray> ini =
            ReadBrowserFile(root + QLatin1String("/profiles.ini"), MostIniSize);
        if (!ini)
            continue;
        for (const QString& folder : ProfilesOfIni(*ini, root)) {
            // Resolves links and gives an empty string for a missing path, so two roots that reach
            // one folder compare equal and missing folders drop out.
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            if (canonical.isEmpty() || !QFileInfo(canonical).isDir() || seen.contains(canonical))
                continue;
            seen.insert(canonical);
            profiles.append(canonical);
        }
    }
    return profiles;
}

bool ProfileInUse(const QString& profileFolder) {
    const QByteArray lock = QFile::encodeName(profileFolder + QLatin1String("/lock"));
    char target[256];
    // Fails on a missing lock or one that is no link. readlink adds no ending zero, and a result
    // that fills the whole buffer may have been cut short.
    const ssize_t length = ::readlink(lock.constData(), target, sizeof target);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
        return false;
    const QByteArrayView text(target, length);
    // Takes the last ":+": in "host:+4321" it sits at 4, which leaves "4321"; an empty or
    // non-numeric tail fails.
    const qsizetype marker = text.lastIndexOf(QByteArrayView(":+"));
    if (marker < 0)
        return false;
    bool isNumber = false;
    const qint64 pid = text.sliced(marker + 2).toLongLong(&isNumber);
    if (!isNumber)
        return false;
    // Inside a sandbox the pid is the sandbox's own, so a profile under ~/.var/app/ asks whether
    // its application runs instead.
    if (const std::optional<QString> appId = FlatpakAppOfPath(profileFolder))
        return FlatpakAppRuns(*appId);
    return ProcessIsAlive(pid);
}

} // namespace browsers
