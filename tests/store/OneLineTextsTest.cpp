#include "store/BookmarkTree.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using store::BookmarkTree;
using support::KeyedTexts;

// A text as it may come in (typed, pasted, picked or read) and as the tree keeps it.
struct TextCase {
    const char* name;
    QString given;
    QString kept;

    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class OneLineTexts : public testing::TestWithParam<TextCase> {};

// Every way a text enters the tree: a group, a URL node, and a text set on a node that is
// there already.
TEST_P(OneLineTexts, EveryWayInKeepsTheTextOnOneLine) {
    BookmarkTree tree;
    tree.AddRoot(u"ZU01"_s, GetParam().given);
    tree.AddRoot(u"ZU02"_s, u"Before"_s);
    tree.AddChild(u"ZU01"_s, u"ZU01 01"_s, u"name "_s + GetParam().given);
    tree.SetText(*tree.Item(2), GetParam().given);

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{u"ZU01"_s, GetParam().kept},
                                                  {u"ZU02"_s, GetParam().kept},
                                                  {u"ZU01 01"_s, u"name "_s + GetParam().kept}}));
}

// A list saved and read back at the next start finds every node that was saved.
TEST_P(OneLineTexts, ARestartFindsEveryLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(store::ListFileName);
    BookmarkTree saved;
    saved.AddRoot(u"ZU01"_s, u"First"_s);
    saved.AddRoot(u"ZU02"_s, GetParam().given);
    saved.AddRoot(u"ZU03"_s, u"Last"_s);
    saved.AddChild(u"ZU02"_s, u"ZU02 01"_s, GetParam().given + u" http://a/"_s);
    saved.AddChild(u"ZU03"_s, u"ZU03 01"_s, u"b http://b/"_s + GetParam().given);
    ASSERT_TRUE(store::WriteListFile(path, saved));

    BookmarkTree read;
    ASSERT_EQ(store::LoadListFile(read, path), store::ListFileLoad::FromFile);

    EXPECT_EQ(support::NodesOf(read), support::NodesOf(saved));
}

INSTANTIATE_TEST_SUITE_P(
    Store, OneLineTexts,
    testing::Values(
        TextCase{"CrLfIsDropped", u"My\r\nGroup"_s, u"MyGroup"_s},
        TextCase{"ARunOfLineBreaksIsDropped", u"\r\n\r\nA\n\rB\r\n"_s, u"AB"_s},
        TextCase{"ALoneCrIsDropped", u"A\rB"_s, u"AB"_s},
        TextCase{"ALoneLfIsDropped", u"A\nB"_s, u"AB"_s},
        TextCase{"NulIsDropped", u"A\0B\0"_s, u"AB"_s},
        TextCase{"ATabIsDropped", u"A\tB"_s, u"AB"_s},
        TextCase{"OtherControlsAreDropped", u"\x01"_s + u"A\x1b[0m\x7f\u0085B\u009f"_s, u"A[0mB"_s},
        // The first and the last character of each range of controls, NUL to U+001F and DEL
        // to U+009F, and the characters just outside them.
        TextCase{"TheControlsAtTheEdgesOfTheirRangesAreDropped", u"\0A\u001fB\u007fC\u009f"_s,
                 u"ABC"_s},
        TextCase{"TheCharactersJustOutsideTheControlsStay", u"A B~C\u00a0D"_s, u"A B~C\u00a0D"_s},
        TextCase{"UnicodeLineAndParagraphSeparatorsAreDropped", u"A\u2028B\u2029C"_s, u"ABC"_s},
        TextCase{"TheFieldSeparatorIsDropped", u"a\\*\\b"_s, u"ab"_s},
        TextCase{"ASeparatorThatDroppingMakesIsDroppedToo", u"a\\\\*\\*\\b"_s, u"ab"_s},
        TextCase{"TextAndItsSpacesStayAsTheyAre", u" Caf\u00e9  \u20ac"_s, u" Caf\u00e9  \u20ac"_s},
        TextCase{"LatinOneCharactersAfterTheControlsStay", u"A\u00a0B\u00adC\u00ff"_s,
                 u"A\u00a0B\u00adC\u00ff"_s}),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

} // namespace
