#include "store/SortedWorkList.h"

#include <algorithm>

namespace store {
const QCollator& WorkListCollator() {
    static const QCollator collator = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

void SortedWorkList::Add(const QString& line) {
    entries_.push_back({WorkListCollator().sortKey(line), line});
    dirty_ = true;
}

void SortedWorkList::Clear() {
    entries_.clear();
    sorted_.clear();
    dirty_ = false;
}

const QStringList& SortedWorkList::Lines() {
    if (dirty_) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.sortKey.compare(b.sortKey) < 0;
        });
        sorted_.clear();
        sorted_.reserve(Size());
        for (const Entry& entry : entries_)
            sorted_.append(entry.line);
        dirty_ = false;
    }
    return sorted_;
}

} // namespace store
