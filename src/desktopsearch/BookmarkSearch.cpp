/*
 * Answers desktop searches from the bookmark tree. Find bounds and folds the query, takes the
 * finder's matches in their order up to `most`, and builds a result for each. ResultOf and Open
 * look a bookmark up by its result id, then either rebuild its result or open its address through
 * the shell.
 */
#include "desktopsearch/BookmarkSearch.h"

#include "desktopsearch/QueryBound.h"
#include "desktopsearch/ResultId.h"
#include "find/BookmarkFinder.h"
#include "find/FoldedText.h"
#include "platform/Shell.h"
#include "store/BookmarkText.h"
#include "store/BookmarkTree.h"

namespace desktopsearch {
namespace {

// Words are joined with no separator: "foo" and "bar" give "foobar".
QString Joined(const std::vector<QString>& words) {
    QString joined;
    for (const QString& word : words)
        joined += word;
    return joined;
}

} // namespace

BookmarkSearch::BookmarkSearch(const store::BookmarkTree& tree, find::BookmarkFinder& finder,
                               platform::Shell& shell)
    : tree_(tree), finder_(finder), shell_(shell) {}

SearchResult BookmarkSearch::ResultFor(const store::BookmarkNode& url) const {
    const QString address = store::AddressOf(url.Text()).toString();
    return {ResultIdOf(url), store::WebsiteNameOf(url.Text()).toString(),
            url.Parent()->Text() + u" \u2014 " + address, address, false};
}

std::vector<SearchResult> BookmarkSearch::Find(QStringView text, std::size_t most) {
    text = BoundedQuery(text);
    const std::vector<QString> words = find::FoldedWords(text);
    // A query that folds to no words gives no results, and the finder is not asked.
    if (words.empty())
        return {};
    const QString typed = Joined(words);
    std::vector<SearchResult> results;
    for (const store::BookmarkNode* url : finder_.Matches(text)) {
        // Checked before each result is built, so a `most` of 0 gives none.
        if (results.size() == most)
            break;
        SearchResult result = ResultFor(*url);
        // Exact when the folded name's text equals the typed words run together.
        result.exact = find::Fold(result.name).text == typed;
        results.push_back(std::move(result));
    }
    return results;
}

std::optional<SearchResult> BookmarkSearch::ResultOf(QStringView id) const {
    const store::BookmarkNode* url = BookmarkOfResultId(tree_, id);
    if (url == nullptr)
        return std::nullopt;
    return ResultFor(*url);
}

bool BookmarkSearch::Open(QStringView id) {
    const store::BookmarkNode* url = BookmarkOfResultId(tree_, id);
    if (url == nullptr)
        return false;
    // True once the address is handed to the shell; what the shell does with it is not checked.
    shell_.Open(store::AddressOf(url->Text()).toString());
    return true;
}

} // namespace desktopsearch
