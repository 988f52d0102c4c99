#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

namespace store {

class BookmarkTree;

// A bookmark of the list as the user knows it: its group's name and its website name.
struct ListedBookmark {
    QString group;
    QString name;

    friend bool operator==(const ListedBookmark&, const ListedBookmark&) = default;
};

// The addresses that the list holds, each with the first bookmark that has it in the tree's
// order, as they stand when it is made.
class ListedAddresses {
public:
    explicit ListedAddresses(const BookmarkTree& tree);

    // The first bookmark whose address is the same as this one (see SameAddress).
    std::optional<ListedBookmark> Find(QStringView address) const;

private:
    QHash<QString, ListedBookmark> first_;
};

} // namespace store
