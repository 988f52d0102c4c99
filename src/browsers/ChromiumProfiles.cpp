#include "browsers/ChromiumProfiles.h"

#include "browsers/ConfigHome.h"
#include "browsers/FlatpakApps.h"
#include "browsers/ProcessAlive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include <climits>
#include <unistd.h>

namespace browsers {
namespace {

using namespace Qt::StringLiterals;

// Each browser's folder inside the configuration folder, in the order in which they are listed.
constexpr std::array BrowserFolderNames{
    "chromium"_L1,
    "google-chrome"_L1,
    "google-chrome-beta"_L1,
    "google-chrome-unstable"_L1,
    "BraveSoftware/Brave-Browser"_L1,
    "microsoft-edge"_L1,
    "microsoft-edge-beta"_L1,
    "microsoft-edge-dev"_L1,
    "vivaldi"_L1,
    "vivaldi-snapshot"_L1,
};

// The browsers of Flathub by their application ids, each with its folder inside the sandbox's
// configuration folder, ~/.var/app/<id>/config.
constexpr std::array FlatpakBrowsers{
    std::pair{"org.chromium.Chromium"_L1, "chromium"_L1},
    std::pair{"io.github.ungoogled_software.ungoogled_chromium"_L1, "chromium"_L1},
    std::pair{"com.google.Chrome"_L1, "google-chrome"_L1},
    std::pair{"com.brave.Browser"_L1, "BraveSoftware/Brave-Browser"_L1},
    std::pair{"com.microsoft.Edge"_L1, "microsoft-edge"_L1},
    std::pair{"com.vivaldi.Vivaldi"_L1, "vivaldi"_L1},
};

// "Default" first, then "Profile 1", "Profile 2", ..., "Profile 10": names by their text, then
// by the number that ends them.
bool InProfileOrder(const QString& a, const QString& b) {
    const auto key = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        // Leading zeros aside, a longer run of digits is the larger number.
        const QStringView number = QStringView(name).sliced(digits);
        return std::make_tuple(name != "Default"_L1, QStringView(name).first(digits), number.size(),
                               number, name);
    };
    return key(a) < key(b);
}

QString ThisHostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name.data());
}

} // namespace

QStringList ChromiumBrowserFolders(const QString& homeFolder) {
    QStringList roots{ConfigHome(homeFolder), homeFolder + u"/snap/chromium/common"_s};
    QStringList candidates;
    for (const QString& root : roots) {
        for (const QLatin1String name : BrowserFolderNames)
            candidates.append(root + u'/' + name);
    }
    for (const auto& [appId, name] : FlatpakBrowsers)
        candidates.append(homeFolder + u"/.var/app/"_s + appId + u"/config/"_s + name);
    QStringList folders;
    for (const QString& folder : candidates) {
        if (QFileInfo(folder).isDir())
            folders.append(folder);
    }
    return folders;
}

QStringList ChromiumProfileFolders(const QString& browserFolder) {
    QStringList names = QDir(browserFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), InProfileOrder);
    QStringList folders;
    for (const QString& name : names)
        folders.append(browserFolder + u'/' + name);
    return folders;
}

bool ChromiumBrowserRuns(const QString& browserFolder) {
    std::array<char, 512> target{};
    const QByteArray lock = QFile::encodeName(browserFolder + u"/SingletonLock"_s);
    const ssize_t length = readlink(lock.constData(), target.data(), target.size());
    if (length <= 0 || length >= qsizetype(target.size()))
        return false;
    // A host name may hold dashes; the process id follows the last one.
    const QString text = QString::fromLocal8Bit(target.data(), length);
    const qsizetype dash = text.lastIndexOf(u'-');
    if (dash <= 0)
        return false;
    bool isNumber = false;
    const qint64 pid = text.sliced(dash + 1).toLongLong(&isNumber);
    if (!isNumber || text.first(dash) != ThisHostName())
        return false;
    if (const std::optional<QString> appId = FlatpakAppOfPath(browserFolder))
        return FlatpakAppRuns(*appId);
    return ProcessIsAlive(pid);
}

} // namespace browsers
