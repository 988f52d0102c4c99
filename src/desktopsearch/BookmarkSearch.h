#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace find {
class BookmarkFinder;
}
namespace platform {
class Shell;
}
namespace store {
class BookmarkNode;
class BookmarkTree;
} // namespace store

namespace desktopsearch {

// One bookmark as the desktops show it: the website name, and below it the group and the
// address.
struct SearchResult {
    QString id;
    QString name;
    QString description;
    QString address;
    // The website name is what was typed, but for case and accents.
    bool exact = false;
};

// What both desktops' searches ask of the list: the bar's own find, and the opening of a
// result, which is only ever a bookmark's address in the list.
class BookmarkSearch {
public:
    BookmarkSearch(const store::BookmarkTree& tree, find::BookmarkFinder& finder,
                   platform::Shell& shell);

    // At most `most` URLs for the text's bounded beginning (see BoundedQuery), best first; none
    // for a text without a word, where the find would give the whole list.
    std::vector<SearchResult> Find(QStringView text, std::size_t most);
    // The result that an id of an earlier search stands for now, if its bookmark is still there.
    std::optional<SearchResult> ResultOf(QStringView id) const;
    // Opens the address of the result's bookmark in the default browser; false, opening
    // nothing, when the id leads to no bookmark of the list.
    bool Open(QStringView id);

private:
    SearchResult ResultFor(const store::BookmarkNode& url) const;

    const store::BookmarkTree& tree_;
    find::BookmarkFinder& finder_;
    platform::Shell& shell_;
};

} // namespace desktopsearch
