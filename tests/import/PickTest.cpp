#include "import/Pick.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using support::S;

struct PickCase {
    const char* entry;
    bool fromFavorites;
    std::optional<QString> name;
    std::optional<QString> url;
};

TEST(PickFromEntry, SplitsFavoritesAtThreeSpacesAndTakesOnlyWebAddressesFromTheBrowser) {
    const PickCase cases[] = {
        {"Bank   http://bank/", true, S("Bank"), S("http://bank/")},
        {"My Bank   http://bank/", true, S("MyBank"), S("http://bank/")},
        {"   http://noname/", true, S(""), S("http://noname/")},
        {"a   b   c", true, S("a"), S("b")},
        {"a    http://x/", true, S("a"), S(" http://x/")},
        {"no separator", true, std::nullopt, std::nullopt},
        {"", true, std::nullopt, std::nullopt},
        {"http://plain/", false, std::nullopt, S("http://plain/")},
        {"HtTp://Mixed/Case", false, std::nullopt, S("HtTp://Mixed/Case")},
        {"https://secure/", false, std::nullopt, S("https://secure/")},
        {"HTTPS://Upper/", false, std::nullopt, S("HTTPS://Upper/")},
        {"https:/", false, std::nullopt, std::nullopt},
        {"file:///home/", false, std::nullopt, std::nullopt},
        {"http:/", false, std::nullopt, std::nullopt},
        {"about:blank", false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
    };
    for (const PickCase& c : cases) {
        const importing::Pick pick = importing::PickFromEntry(S(c.entry), c.fromFavorites);
        EXPECT_EQ(pick.name, c.name) << c.entry;
        EXPECT_EQ(pick.url, c.url) << c.entry;
    }
}

} // namespace
