#pragma once

#include <QString>
#include <optional>

class QMimeData;

// What a link, a tab or an address dragged from a browser or a file manager carries.
namespace editing {

struct DroppedLink {
    QString url;
    // The page's title where the drag carries one; empty otherwise.
    QString title;
};

// The kind of data that the tree's own drags carry beside the link, naming the bookmark moved.
inline const QString BookmarkMimeType = QStringLiteral("application/x-tarnwick-bookmark");

// The link of a drag: Mozilla's URL with its title (which Chromium-family browsers write too), a
// URI list (its title from the HTML of the drag, where one comes), or plain text that is one
// address. Nothing for anything else.
std::optional<DroppedLink> LinkOf(const QMimeData& data);

// The website name that a dropped link is added under: its title, else its host, else the last
// part of its path. Spaces go as the item dialog's Add URL takes them out.
QString NameOfDroppedLink(const DroppedLink& link);

} // namespace editing
