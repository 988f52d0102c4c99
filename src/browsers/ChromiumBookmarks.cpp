#include "browsers/ChromiumBookmarks.h"

#include "browsers/BrowserFile.h"
#include "browsers/ChromiumProfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace browsers {
namespace {

using namespace Qt::StringLiterals;

// Far above any real bookmarks file (100,000 bookmarks take some 30 MB); a bigger file is not
// read at all rather than held in memory.
constexpr qint64 MaxFileSize = 256 * 1024 * 1024;

void AddFolder(const QJsonObject& folder, std::vector<platform::BrowserBookmark>& bookmarks) {
    for (const QJsonValue child : folder.value("children"_L1).toArray()) {
        const QJsonObject node = child.toObject();
        const QString type = node.value("type"_L1).toString();
        if (type == "folder"_L1) {
            AddFolder(node, bookmarks);
        } else if (type == "url"_L1) {
            const QString url = node.value("url"_L1).toString();
            if (!url.isEmpty())
                bookmarks.push_back({node.value("name"_L1).toString(), url});
        }
    }
}

} // namespace

std::vector<platform::BrowserBookmark> ReadChromiumBookmarks(QByteArrayView json) {
    // The parser copies what it keeps, so the bytes need no copy of their own.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()));
    const QJsonObject file = document.object();
    if (file.value("version"_L1).toInt() != 1)
        return {};
    const QJsonObject roots = file.value("roots"_L1).toObject();
    std::vector<platform::BrowserBookmark> bookmarks;
    for (const QLatin1String root : {"bookmark_bar"_L1, "other"_L1, "synced"_L1})
        AddFolder(roots.value(root).toObject(), bookmarks);
    return bookmarks;
}

std::vector<platform::BrowserBookmark> ChromiumBookmarks(const QString& homeFolder) {
    std::vector<platform::BrowserBookmark> bookmarks;
    for (const QString& browser : ChromiumBrowserFolders(homeFolder)) {
        for (const QString& profile : ChromiumProfileFolders(browser)) {
            for (const QLatin1String file : {"/Bookmarks"_L1, "/AccountBookmarks"_L1}) {
                const auto json = ReadBrowserFile(profile + file, MaxFileSize);
                if (!json)
                    continue;
                const std::vector<platform::BrowserBookmark> found = ReadChromiumBookmarks(*json);
                bookmarks.insert(bookmarks.end(), found.begin(), found.end());
            }
        }
    }
    return bookmarks;
}

} // namespace browsers
