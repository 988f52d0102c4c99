#pragma once

#include "platform/BrowserBookmark.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The bookmarks HTML file that every browser exports and imports: "<!DOCTYPE
// NETSCAPE-Bookmark-file-1>", each folder an <H3> followed by a <DL> of its items, each bookmark
// an <A HREF>. This is the one reader and the one writer of it.
namespace store {

// A folder of the file with the bookmarks that it holds itself. A nested folder is a folder of
// its own, named by the names of its folders and its own joined with "/".
struct BookmarkFolder {
    QString name;
    std::vector<platform::BrowserBookmark> bookmarks;
};

// The folders in the order in which they open in the file. A folder that holds only folders is
// left out, as it has nothing to give; an empty folder stays, as an empty group does. The
// bookmarks outside any folder come first, in a folder named after the file's title. Nothing
// when the text is no bookmarks HTML file.
std::optional<std::vector<BookmarkFolder>> ParseBookmarksHtml(QStringView text);

// The file's text: UTF-8 as browsers write it, or the ANSI code page for a file that is not
// UTF-8, as older exports were.
QString BookmarksHtmlText(QByteArrayView bytes);

// Nothing when the file can't be read, with the reason in `error` when it is given, or is no
// bookmarks HTML file.
std::optional<std::vector<BookmarkFolder>> ReadBookmarksHtml(const QString& path,
                                                             QString* error = nullptr);

QByteArray BookmarksHtmlBytes(const std::vector<BookmarkFolder>& folders);
// Replaces the file atomically: when the write fails, the file that was there stays whole, and
// the reason is in `error` when it is given.
bool WriteBookmarksHtml(const QString& path, const std::vector<BookmarkFolder>& folders,
                        QString* error = nullptr);

// A name that ends in .html or .htm, in any case.
bool IsHtmlFileName(const QString& path);

} // namespace store
