#pragma once

#include <QCollator>
#include <QStringList>
#include <vector>

namespace store {

// A work list that keeps its lines in ascending order, the way a sorted list box does: whole
// lines compared without regard to case, in the collation of the user's locale. Lines that
// compare equal keep the order in which they were added.
class SortedWorkList {
public:
    void Add(const QString& line);
    void Clear();
    qsizetype Size() const { return static_cast<qsizetype>(entries_.size()); }
    const QStringList& Lines();

private:
    struct Entry {
        QCollatorSortKey sortKey;
        QString line;
    };
    std::vector<Entry> entries_;
    QStringList sorted_;
    bool dirty_ = false;
};

// The collation of the work lists.
const QCollator& WorkListCollator();

} // namespace store
