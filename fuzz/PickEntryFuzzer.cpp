// A pick-list entry split into the item dialog's fields. The first byte tells whether the entry
// comes from the Favorites or from a browser window; the rest is its text.
#include "FuzzChecks.h"
#include "import/Pick.h"

namespace {

const QString Gap = QStringLiteral("   ");

void CheckFavoritesPick(const QString& entry, const importing::Pick& pick) {
    fuzzing::Require(pick.name.has_value() == pick.url.has_value(),
                     "a Favorites pick fills both fields or neither");
    fuzzing::Require(pick.url.has_value() == entry.contains(Gap),
                     "a Favorites entry is taken when it holds a gap of three spaces");
    if (!pick.url)
        return;
    // The name is what stands before the first gap, without its spaces; the address runs from
    // there to the next gap or to the end.
    const qsizetype gap = entry.indexOf(Gap);
    fuzzing::Require(*pick.name == QString(entry.first(gap)).remove(u' '), "the name");
    const QStringView rest = QStringView(entry).sliced(gap + Gap.size());
    const qsizetype nextGap = rest.indexOf(Gap);
    fuzzing::Require(*pick.url == (nextGap < 0 ? rest : rest.first(nextGap)), "the address");
}

void CheckBrowserPick(const QString& entry, const importing::Pick& pick) {
    fuzzing::Require(!pick.name, "a browser pick leaves the name alone");
    // Secure addresses are taken as plain ones are.
    const bool web = entry.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     entry.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    fuzzing::Require(pick.url.has_value() == web,
                     "a browser entry is taken when it is http or https");
    fuzzing::Require(!pick.url || *pick.url == entry, "a browser entry is taken whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool fromFavorites = (data[0] & 1) != 0;
    const QString entry = fuzzing::Utf16Text(data + 1, size - 1);
    const importing::Pick pick = importing::PickFromEntry(entry, fromFavorites);
    if (fromFavorites)
        CheckFavoritesPick(entry, pick);
    else
        CheckBrowserPick(entry, pick);
    return 0;
}
