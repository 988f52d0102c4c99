#include "store/SortedWorkList.h"

#include <algorithm>

namespace store {
namespace {

// Without a locale of the user's (the C locale), lines are collated as in English, which is the
// common neutral collation; the C locale's own comparison would order by code unit and case.
QLocale CollationLocale() {
    const QLocale users;
    return users.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : users;
}

} // namespace

const QCollator& WorkListCollator() {
    static const QCollator collator = [] {
        QCollator made{CollationLocale()};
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
