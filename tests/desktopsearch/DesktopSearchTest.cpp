// The desktops' two interfaces called in the program itself, as the bus calls them: what the
// results show, their ids, which addresses their opening may reach, and how much of a caller's
// ids and text they go through.

#include "desktopsearch/DesktopSearch.h"
#include "FullListLines.h"
#include "desktopsearch/QueryBound.h"
#include "desktopsearch/ResultId.h"
#include "find/BookmarkFinder.h"
#include "store/BookmarkTree.h"
#include "store/Rebuild.h"
#include "support/FakeShell.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using desktopsearch::RemoteMatches;
using support::Line;
using support::S;

const QStringList GroupsOfFour = {
    Line("ZU01", "News"),
    Line("ZU02", "Search"),
    Line("ZU03", "Café"),
    Line("ZU01 01", "TheGuardian https://www.theguardian.com/uk"),
    Line("ZU01 02", "HackerNews https://news.ycombinator.com/"),
    Line("ZU02 01", "Google https://www.google.com/"),
    Line("ZU02 02", "GoogleMaps https://maps.google.com/"),
    Line("ZU03 01", "Menu https://example.com/cafe-menu"),
};

// Far longer than an answer over the full list takes, even under the sanitizers, and far
// shorter than going through each of a flood's ids or words.
constexpr qint64 QuickMs = 1000;

class DesktopSearchTest : public testing::Test {
public:
    store::BookmarkTree& Tree() { return tree; }
    store::BookmarkNode& UrlNamed(const char* text) {
        for (int index = 1; index <= tree.Count(); ++index) {
            if (tree.Item(index)->Text().startsWith(S(text) + u' '))
                return *tree.Item(index);
        }
        throw std::logic_error("no such URL");
    }

protected:
    void SetUp() override { store::RebuildTree(tree, GroupsOfFour); }

    QStringList MatchedNames(const QString& query) {
        QStringList names;
        for (const desktopsearch::RemoteMatch& match : search.Runner().Match(query))
            names.append(match.text);
        return names;
    }
    QString IdOf(const char* name) {
        for (const desktopsearch::RemoteMatch& match : search.Runner().Match(S(name))) {
            if (match.text == S(name))
                return match.id;
        }
        return {};
    }

    store::BookmarkTree tree;
    find::BookmarkFinder finder{tree};
    support::FakeShell shell;
    QStringList findsInBar;
    desktopsearch::DesktopSearch search{tree, finder, shell,
                                        [this](const QString& text) { findsInBar.append(text); }};
};

// The find's own order and matching; no words find nothing rather than the whole list.
TEST_F(DesktopSearchTest, MatchGivesTheFindsResultsBestFirst) {
    const std::pair<const char*, QStringList> cases[] = {
        {"google", {S("Google"), S("GoogleMaps")}},
        {"google maps", {S("GoogleMaps")}},
        {"news", {S("HackerNews"), S("TheGuardian")}},
        {"CAFE", {S("Menu")}},
        {"nothing-like-it", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& [query, names] : cases)
        EXPECT_EQ(MatchedNames(S(query)), names) << query;
}

// The website name, then the group and the address as the second line, with the program's
// icon; the name typed whole is KRunner's exact match.
TEST_F(DesktopSearchTest, AMatchShowsTheNameTheGroupAndTheAddress) {
    const RemoteMatches matches = search.Runner().Match(S("Google"));
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].text, S("Google"));
    EXPECT_EQ(matches[0].iconName, S("tarnwick"));
    EXPECT_EQ(matches[0].type, desktopsearch::ExactMatch);
    EXPECT_EQ(matches[1].type, desktopsearch::PossibleMatch);
    EXPECT_GT(matches[0].relevance, matches[1].relevance);
    EXPECT_EQ(matches[1].properties.value(S("subtext")).toString(),
              S("Search \u2014 https://maps.google.com/"));
    EXPECT_EQ(matches[1].properties.value(S("urls")).toStringList(),
              QStringList{S("https://maps.google.com/")});
    EXPECT_TRUE(search.Runner().Actions().isEmpty());

    const QList<QVariantMap> metas = search.Provider().GetResultMetas({matches[1].id});
    ASSERT_EQ(metas.size(), 1);
    EXPECT_EQ(metas[0].value(S("id")).toString(), matches[1].id);
    EXPECT_EQ(metas[0].value(S("name")).toString(), S("GoogleMaps"));
    EXPECT_EQ(metas[0].value(S("description")).toString(),
              S("Search \u2014 https://maps.google.com/"));
    EXPECT_EQ(metas[0].value(S("gicon")).toString(), S("tarnwick"));
}

// GNOME Shell hands over the typed words one by one; they are found as one text.
TEST_F(DesktopSearchTest, GnomeFindsTheTermsJoinedAndLaunchesTheBarsFind) {
    const QStringList ids = search.Provider().GetInitialResultSet({S("google"), S("maps")});
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(ids, search.Provider().GetSubsearchResultSet({S("x")}, {S("google"), S("maps")}));
    EXPECT_EQ(search.Provider().GetResultMetas(ids).value(0).value(S("name")).toString(),
              S("GoogleMaps"));

    search.Provider().LaunchSearch({S("google"), S("maps")}, 0);
    EXPECT_EQ(findsInBar, QStringList{S("google maps")});
}

// The terms are the words that the user typed: found as words, not as one run of letters.
TEST_F(DesktopSearchTest, GnomeJoinsTheTermsWithASpace) {
    store::RebuildTree(tree, {Line("ZU01", "Search"),
                              Line("ZU01 01", "GoogleMaps https://maps.google.com/"),
                              Line("ZU01 02", "BBCNews http://news.bbc.co.uk/")});
    const std::pair<QStringList, QStringList> cases[] = {
        {{S("news"), S("bbc")}, {S("BBCNews")}},
        {{S("goo"), S("glemaps")}, {}},
    };
    for (const auto& [terms, names] : cases) {
        for (const QStringList& ids : {search.Provider().GetInitialResultSet(terms),
                                       search.Provider().GetSubsearchResultSet({}, terms)}) {
            QStringList found;
            for (const QVariantMap& meta : search.Provider().GetResultMetas(ids))
                found.append(meta.value(S("name")).toString());
            EXPECT_EQ(found, names) << terms.join(u',').toStdString();
        }
    }
}

// A flood of ids, made up or not, gets the metas of its first hundred ids at once, so that the
// desktop's next question is not kept waiting.
TEST_F(DesktopSearchTest, AnswersTheMetasOfTheFirstHundredIdsOnly) {
    store::RebuildTree(tree, FullListLines());
    QStringList valid;
    for (int index = 1; index <= tree.Count(); ++index) {
        if (tree.Item(index)->Parent() != nullptr)
            valid.append(desktopsearch::ResultIdOf(*tree.Item(index)));
    }
    const auto madeUp = [](int place) { return S("%1 https://made-up.example/%1").arg(place); };
    QStringList allMadeUp;
    QStringList validFirst;
    QStringList alternating;
    for (int place = 0; place < 100000; ++place) {
        allMadeUp.append(madeUp(place));
        validFirst.append(place < valid.size() ? valid[place] : madeUp(place));
        alternating.append(place % 2 == 0 ? valid[place / 2 % valid.size()] : madeUp(place));
    }
    const std::tuple<const char*, QStringList, QStringList> cases[] = {
        {"made up", allMadeUp, {}},
        {"valid first", validFirst, valid.mid(0, 100)},
        {"alternating", alternating, valid.mid(0, 50)},
    };
    for (const auto& [name, ids, answered] : cases) {
        QElapsedTimer clock;
        clock.start();
        const QList<QVariantMap> metas = search.Provider().GetResultMetas(ids);
        EXPECT_LT(clock.elapsed(), QuickMs) << name;
        QStringList answeredIds;
        for (const QVariantMap& meta : metas)
            answeredIds.append(meta.value(S("id")).toString());
        EXPECT_EQ(answeredIds, answered) << name;

        clock.start();
        EXPECT_LE(search.Provider().GetSubsearchResultSet(ids, {S("page1")}).size(), 100) << name;
        EXPECT_LT(clock.elapsed(), QuickMs) << name;
    }
}

// Texts that no one types, from a program or a paste: each desktop's answer over the full list
// comes at once, and the bar's find gets no more than the search would match.
TEST_F(DesktopSearchTest, AnswersAHugeQueryQuickly) {
    store::RebuildTree(tree, FullListLines());
    const std::pair<const char*, QString> cases[] = {
        {"50,000 one-letter words", S("e ").repeated(50000)},
        {"10,000 words", S("example ").repeated(10000)},
        {"a word of 100,000 letters", S("e").repeated(100000)},
    };
    for (const auto& [name, query] : cases) {
        const QStringList terms = query.split(u' ', Qt::SkipEmptyParts);
        QElapsedTimer clock;
        clock.start();
        search.Runner().Match(query);
        EXPECT_LT(clock.elapsed(), QuickMs) << name << ": KRunner";
        clock.start();
        search.Provider().GetInitialResultSet(terms);
        search.Provider().GetSubsearchResultSet({}, terms);
        EXPECT_LT(clock.elapsed(), QuickMs) << name << ": GNOME";
        search.Provider().LaunchSearch(terms, 0);
        EXPECT_LE(findsInBar.back().size(), desktopsearch::MostQueryCharacters) << name;
    }
}

// A query past the bounds finds what its beginning found as it was typed, so that nothing that
// matches the whole query is missing; up to them it is matched whole.
TEST_F(DesktopSearchTest, MatchesTheBeginningOfAQueryPastTheBounds) {
    const QString wordsBeforeTheLast = S("google ").repeated(desktopsearch::MostQueryWords - 1);
    const auto spaces = [](qsizetype count) { return QString(count, u' '); };
    const qsizetype most = desktopsearch::MostQueryCharacters;
    const std::pair<QString, QStringList> cases[] = {
        {wordsBeforeTheLast + S("nothing"), {}},
        {wordsBeforeTheLast + S("google nothing"), {S("Google"), S("GoogleMaps")}},
        {S("google") + spaces(most - 13) + S("nothing"), {}},
        {S("google") + spaces(most - 6) + S("nothing"), {S("Google"), S("GoogleMaps")}},
    };
    for (const auto& [query, names] : cases)
        EXPECT_EQ(MatchedNames(query), names) << query.simplified().toStdString();
}

// Many matches: each desktop gets a few of them, the relevance falling with the place.
TEST_F(DesktopSearchTest, CapsTheResults) {
    QStringList lines = {Line("ZU01", "Many")};
    for (int url = 1; url <= 40; ++url)
        lines.append(store::EntryLine(S("ZU01 %1").arg(url, 2, 10, QLatin1Char('0')),
                                      S("Site%1 https://site%1.example/").arg(url)));
    store::RebuildTree(tree, lines);

    const RemoteMatches matches = search.Runner().Match(S("site"));
    ASSERT_EQ(static_cast<std::size_t>(matches.size()), desktopsearch::KRunnerRunner::MostResults);
    for (qsizetype place = 1; place < matches.size(); ++place)
        EXPECT_LT(matches[place].relevance, matches[place - 1].relevance);
    EXPECT_GT(matches.back().relevance, 0.5);
    EXPECT_EQ(static_cast<std::size_t>(search.Provider().GetInitialResultSet({S("site")}).size()),
              desktopsearch::GnomeSearchProvider::MostResults);
}

// What becomes of a result's id before the desktop hands it back, and what its opening may
// then open: only an address that is in the list.
struct OpeningCase {
    const char* name;
    // Gets the id that the search gave, and changes the tree.
    std::function<QString(DesktopSearchTest&, const QString& found)> idAfterChange;
    QStringList opened;
};

class DesktopSearchOpening : public DesktopSearchTest,
                             public testing::WithParamInterface<OpeningCase> {};

void PrintTo(const OpeningCase& opening, std::ostream* out) {
    *out << opening.name;
}

const OpeningCase OpeningCases[] = {
    {"AsFound",
     [](DesktopSearchTest&, const QString& found) { return found; },
     {S("https://maps.google.com/")}},
    // A reload of the list that moves the bookmark keeps it the same bookmark; a list read by
    // another Tarnwick gives it another identity, and the address still finds it.
    {"AfterTheListIsRebuilt",
     [](DesktopSearchTest& test, const QString& found) {
         store::RebuildTree(test.Tree(),
                            {Line("ZU01", "Maps"), Line("ZU01 01", "Atlas https://atlas.example/"),
                             Line("ZU01 02", "GoogleMaps https://maps.google.com/")});
         return found;
     },
     {S("https://maps.google.com/")}},
    {"AfterTheBookmarkIsDeleted",
     [](DesktopSearchTest& test, const QString& found) {
         store::RebuildTree(test.Tree(), {Line("ZU01", "Search"),
                                          Line("ZU01 01", "Google https://www.google.com/")});
         return found;
     },
     {}},
    {"AfterTheBookmarksAddressChanged",
     [](DesktopSearchTest& test, const QString& found) {
         test.Tree().SetText(test.UrlNamed("GoogleMaps"),
                             S("GoogleMaps https://www.google.com/maps"));
         return found;
     },
     {}},
    // Ids that no search gave: nothing outside the list is opened.
    {"MadeUpAddress",
     [](DesktopSearchTest&, const QString&) { return S("7 https://evil.example/"); },
     {}},
    {"AnotherProgramsIdentity",
     [](DesktopSearchTest&, const QString&) { return S("1 https://www.google.com/"); },
     {S("https://www.google.com/")}},
    {"GroupAsAddress", [](DesktopSearchTest&, const QString&) { return S("1 News"); }, {}},
    {"NoAddress", [](DesktopSearchTest&, const QString&) { return S("7 "); }, {}},
    {"NoSpace", [](DesktopSearchTest&, const QString&) { return S("7"); }, {}},
    {"Empty", [](DesktopSearchTest&, const QString&) { return QString(); }, {}},
};

TEST_P(DesktopSearchOpening, OpensOnlyAnAddressOfTheList) {
    const QString found = IdOf("GoogleMaps");
    ASSERT_FALSE(found.isEmpty());
    const QString id = GetParam().idAfterChange(*this, found);

    search.Runner().Run(id, QString());
    EXPECT_EQ(shell.opened, GetParam().opened) << "KRunner's Run";
    shell.opened.clear();
    search.Provider().ActivateResult(id, {S("maps")}, 0);
    EXPECT_EQ(shell.opened, GetParam().opened) << "GNOME's ActivateResult";
    EXPECT_EQ(search.Provider().GetResultMetas({id}).size(), GetParam().opened.size());
}

INSTANTIATE_TEST_SUITE_P(Ids, DesktopSearchOpening, testing::ValuesIn(OpeningCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
