#include "browsers/ChromiumOpenWindows.h"

#include "browsers/BrowserFile.h"
#include "browsers/ChromiumProfiles.h"
#include "browsers/ChromiumSession.h"

#include <QDir>
#include <optional>

namespace browsers {
namespace {

using namespace Qt::StringLiterals;

// A session file holds the open tabs and a short history of each; the browser starts a new one
// long before this size.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The browser names its session files "Session_<time of creation>" and writes to the newest;
// the older ones are the sessions of its earlier runs.
std::optional<QString> NewestSessionFile(const QString& profileFolder) {
    const QString sessions = profileFolder + u"/Sessions"_s;
    std::optional<QString> newest;
    qulonglong newestTime = 0;
    for (const QString& name : QDir(sessions).entryList({u"Session_*"_s}, QDir::Files)) {
        bool isNumber = false;
        const qulonglong time = QStringView(name).sliced(8).toULongLong(&isNumber);
        if (isNumber && (!newest || time > newestTime)) {
            newest = sessions + u'/' + name;
            newestTime = time;
        }
    }
    return newest;
}

} // namespace

std::vector<WindowTabs> ChromiumOpenWindows(const QString& homeFolder) {
    std::vector<WindowTabs> windows;
    for (const QString& browser : ChromiumBrowserFolders(homeFolder)) {
        if (!ChromiumBrowserRuns(browser))
            continue;
        for (const QString& profile : ChromiumProfileFolders(browser)) {
            const std::optional<QString> session = NewestSessionFile(profile);
            const auto bytes = session ? ReadBrowserFile(*session, MaxFileSize) : std::nullopt;
            if (!bytes)
                continue;
            std::vector<WindowTabs> found = ReadChromiumSession(*bytes);
            windows.insert(windows.end(), std::make_move_iterator(found.begin()),
                           std::make_move_iterator(found.end()));
        }
    }
    return windows;
}

} // namespace browsers
