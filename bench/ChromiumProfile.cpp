#include "ChromiumProfile.h"

#include "support/ChromiumSessionWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <climits>

#include <unistd.h>

namespace bench {
namespace {

using namespace Qt::StringLiterals;

constexpr int Folders = 50;
constexpr int BookmarksPerFolder = ChromiumBookmarkCount / Folders;
// Each tab's back history; the browser writes every entry with its page state.
constexpr int EntriesPerTab = 4;
constexpr int PageStateSize = 1500;

QJsonObject Bookmark(int number) {
    return {{"date_added"_L1, u"13350000000000000"_s},
            {"guid"_L1, u"00000000-0000-4000-a000-%1"_s.arg(number, 12, 10, QChar(u'0'))},
            {"id"_L1, QString::number(number)},
            {"meta_info"_L1, QJsonObject{{"last_visited_desktop"_L1, u"13350000000000000"_s}}},
            {"name"_L1, u"Site %1 - the page title as the site gives it"_s.arg(number)},
            {"type"_L1, u"url"_s},
            {"url"_L1, u"https://www.site-%1.example/section/page-%1.html"_s.arg(number)}};
}

// Half of the folders sit inside the other half, so that the walk goes down and up again.
QByteArray BookmarksJson() {
    QJsonArray bar;
    int number = 0;
    for (int folder = 0; folder < Folders / 2; ++folder) {
        QJsonArray outer;
        QJsonArray inner;
        for (int i = 0; i < BookmarksPerFolder; ++i) {
            outer.append(Bookmark(++number));
            inner.append(Bookmark(++number));
        }
        outer.append(QJsonObject{{"children"_L1, inner},
                                 {"name"_L1, u"Inner %1"_s.arg(folder)},
                                 {"type"_L1, u"folder"_s}});
        bar.append(QJsonObject{{"children"_L1, outer},
                               {"name"_L1, u"Folder %1"_s.arg(folder)},
                               {"type"_L1, u"folder"_s}});
    }
    const QJsonObject roots{
        {"bookmark_bar"_L1, QJsonObject{{"children"_L1, bar}, {"type"_L1, u"folder"_s}}},
        {"other"_L1, QJsonObject{{"children"_L1, QJsonArray()}, {"type"_L1, u"folder"_s}}},
        {"synced"_L1, QJsonObject{{"children"_L1, QJsonArray()}, {"type"_L1, u"folder"_s}}}};
    return QJsonDocument(QJsonObject{{"checksum"_L1, u"0123456789abcdef"_s},
                                     {"roots"_L1, roots},
                                     {"version"_L1, 1}})
        .toJson();
}

// Every tab is opened, navigated through its history and taken back one entry.
QByteArray SessionBytes(int windows) {
    support::ChromiumSessionWriter log;
    for (int window = 1; window <= windows; ++window) {
        log.SetWindowType(window, 0);
        for (int i = 0; i < ChromiumTabsPerWindow; ++i) {
            const int tab = window * 1000 + i;
            log.SetTabWindow(window, tab);
            log.SetTabIndexInWindow(tab, i);
            for (int entry = 0; entry < EntriesPerTab; ++entry) {
                const QByteArray url = "https://www.site-" + QByteArray::number(tab) +
                                       ".example/page-" + QByteArray::number(entry) + ".html";
                log.UpdateTabNavigation(tab, entry, url, u"A page title of some length"_s,
                                        PageStateSize);
                log.SetSelectedNavigationIndex(tab, entry);
            }
            log.SetSelectedNavigationIndex(tab, EntriesPerTab - 2);
        }
        log.SetSelectedTabInIndex(window, 0);
    }
    return log.Bytes();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    gethostname(name.data(), name.size() - 1);
    return QString::fromLocal8Bit(name.data());
}

} // namespace

std::optional<ChromiumProfileFiles> WriteChromiumProfile(const QString& homeFolder, int windows) {
    const QString browser = homeFolder + u"/.config/chromium"_s;
    const QString profile = browser + u"/Default"_s;
    const ChromiumProfileFiles files{profile + u"/Bookmarks"_s,
                                     profile + u"/Sessions/Session_13400000000000000"_s};
    const QString lock = HostName() + u'-' + QString::number(QCoreApplication::applicationPid());
    if (!QDir().mkpath(profile + u"/Sessions"_s) || !WriteFile(files.bookmarks, BookmarksJson()) ||
        !WriteFile(files.session, SessionBytes(windows)) ||
        symlink(QFile::encodeName(lock).constData(),
                QFile::encodeName(browser + u"/SingletonLock"_s).constData()) != 0)
        return std::nullopt;
    return files;
}

} // namespace bench
