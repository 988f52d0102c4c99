#include "store/WorkLines.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace store {
namespace {

// Without a locale of the user's (the C locale), lines are collated as in English, which is the
// common neutral collation; the C locale's own comparison would order by code unit and case.
QLocale CollationLocale() {
    const QLocale users;
    return users.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : users;
}

constexpr qsizetype GroupKeyLength = 4;
constexpr qsizetype UrlKeyLength = 7;

// The number that a key of the form the program writes stands for: "ZU07" is 7, "ZU07 12" is
// 712. Other keys have none.
std::optional<int> StandardKeyNumber(QStringView key) {
    const std::optional<KeyNumbers> numbers = NumbersOfKey(key);
    if (!numbers)
        return std::nullopt;
    return numbers->url == NoUrl ? numbers->group : numbers->group * 100 + numbers->url;
}

// Where each of the numbers goes when they are put in order, or nothing when two are the same.
// Many numbers for the range they span go through a bucket per number, in one pass; a few spread
// over a wide range are sorted, so that they cost no pass over ten thousand empty buckets.
std::optional<std::vector<int>> PlacesOfNumbers(const std::vector<int>& numbers) {
    std::vector<int> order;
    order.reserve(numbers.size());
    const int highest = *std::max_element(numbers.begin(), numbers.end());
    if (numbers.size() * 8 >= static_cast<std::size_t>(highest)) {
        std::vector<int> atNumber(highest + 1, -1);
        for (std::size_t index = 0; index < numbers.size(); ++index) {
            int& bucket = atNumber[numbers[index]];
            if (bucket >= 0)
                return std::nullopt;
            bucket = static_cast<int>(index);
        }
        std::copy_if(atNumber.begin(), atNumber.end(), std::back_inserter(order),
                     [](int index) { return index >= 0; });
    } else {
        for (std::size_t index = 0; index < numbers.size(); ++index)
            order.push_back(static_cast<int>(index));
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return numbers[a] < numbers[b]; });
        if (std::adjacent_find(order.begin(), order.end(), [&](int a, int b) {
                return numbers[a] == numbers[b];
            }) != order.end())
            return std::nullopt;
    }
    std::vector<int> place(numbers.size());
    for (std::size_t at = 0; at < order.size(); ++at)
        place[order[at]] = static_cast<int>(at);
    return place;
}

// Lines of one kind whose keys all have the program's own form and differ from each other
// differ first in a digit of the key, so the collation orders them by the key's number. The
// lists that the program writes are always of this kind, and a bucket per number sorts them in
// one pass. Any other list gets the full collation.
bool SortByStandardKeys(std::vector<WorkLine>& lines) {
    const qsizetype length = lines.front().keyLength;
    if (length != GroupKeyLength && length != UrlKeyLength)
        return false;
    std::vector<int> numbers;
    numbers.reserve(lines.size());
    for (const WorkLine& line : lines) {
        const std::optional<int> number = StandardKeyNumber(line.Key());
        if (!number)
            return false;
        numbers.push_back(*number);
    }
    std::optional<std::vector<int>> place = PlacesOfNumbers(numbers);
    if (!place)
        return false;
    // Each line goes to its place by exchanges along the cycles of the order, so that no
    // second vector of ten thousand lines is made.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        while ((*place)[index] != static_cast<int>(index)) {
            const auto target = static_cast<std::size_t>((*place)[index]);
            std::swap(lines[index], lines[target]);
            std::swap((*place)[index], (*place)[target]);
        }
    }
    return true;
}

} // namespace

std::optional<WorkLine> ToWorkLine(QString line, BookmarkId identity) {
    const std::optional<EntryFields> fields = FindEntryFields(line);
    if (!fields)
        return std::nullopt;
    QString text = fields->text.toString();
    const qsizetype textStart = fields->text.data() - line.constData();
    return WorkLine{std::move(line), fields->keyLength, std::move(text),
                    identity,        textStart,         fields->text.size()};
}

const QCollator& WorkListCollator() {
    static const QCollator collator = [] {
        QCollator made{CollationLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

void SortWorkLines(std::vector<WorkLine>& lines) {
    if (lines.empty() || SortByStandardKeys(lines))
        return;
    const QCollator& collator = WorkListCollator();
    std::stable_sort(lines.begin(), lines.end(), [&](const WorkLine& a, const WorkLine& b) {
        return collator.compare(a.line, b.line) < 0;
    });
}

} // namespace store
