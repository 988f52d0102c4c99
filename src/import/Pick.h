#pragma once

#include <QString>
#include <optional>

namespace importing {

// What a pick writes into the item dialog's fields; a field left empty here is not touched.
struct Pick {
    std::optional<QString> name;
    std::optional<QString> url;
};

// A Favorites entry is a name, three spaces and an address: the name goes without its spaces,
// the address up to a further run of three spaces. A browser entry is taken only when it
// begins with "http://" or "https://" in any case, and then whole.
Pick PickFromEntry(const QString& entry, bool fromFavorites);

} // namespace importing
