#pragma once

#include <QStringList>

namespace store {
class BookmarkTree;
struct ListedBookmark;
} // namespace store

namespace editing {

class Form2;

// How the program says where the list has an address already: "Already in Search as Google",
// or its two halves where one line has not the room.
QString AlreadyListedText(const store::ListedBookmark& bookmark);
QStringList AlreadyListedLines(const store::ListedBookmark& bookmark);

// In the add-URL dialog, the line under the URL field says where the list has the typed
// address; OK still adds it. In every other mode the line is hidden.
void ShowWhereListed(Form2& dialog, const store::BookmarkTree& tree);

// Keeps the line true while the address is typed or picked, and while the list changes.
void FollowWhereListed(Form2& dialog, const store::BookmarkTree& tree);

} // namespace editing
