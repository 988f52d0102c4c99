// Edits of the bookmark tree with arbitrary texts, made through the actions that the Edit menu's
// commands and Restore run. Each edit must change only what it should; after each one the tree
// is saved and read back in memory, as at exit and the next start, which must give every key
// and text again.
#include "FuzzChecks.h"
#include "ReusedTree.h"
#include "TreeShape.h"
#include "editing/ModeActions.h"
#include "editing/Moves.h"
#include "store/BookmarkText.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"
#include "support/TreeInvariants.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <utility>

namespace {

using fuzzing::Shape;
using store::BookmarkTree;

enum class Edit {
    Select,
    AddGroup,
    AddUrl,
    RenameGroup,
    RenameUrl,
    Delete,
    MoveUp,
    MoveDown,
    Restore,
    kMaxValue = Restore
};

// Enough edits to fill and reorder a few groups; texts and restored files small enough that a
// run stays quick.
constexpr int MaxEdits = 64;
constexpr std::size_t MaxTextBytes = 64;
constexpr std::size_t MaxRestoredBytes = 1024;

// Where a node is shown: its group's row, and its own row among the group's URLs for a URL.
struct Place {
    int group;
    std::optional<int> url;
};

// What an edit should leave: the shape, in which the text at `anyText` may be any, as a text that
// the list file can't carry on one line may be cleaned on its way in.
struct Expected {
    Shape shape;
    std::optional<Place> anyText;
};

QString TextOf(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(MaxTextBytes);
    return fuzzing::Utf16Text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A text that the list file can carry on one line, which every way in must store as it is.
bool IsPlain(const QString& text) {
    return store::OneLineText(text) == text;
}

std::optional<Place> SelectedPlace(const BookmarkTree& tree) {
    const store::BookmarkNode* node = tree.SelectedItem();
    if (node == nullptr)
        return std::nullopt;
    const int row = tree.IndexOf(*node).row();
    if (node->Parent() == nullptr)
        return Place{row, std::nullopt};
    return Place{tree.IndexOf(*node->Parent()).row(), row};
}

QString& TextAt(Shape& shape, const Place& place) {
    return place.url ? shape[place.group].urls[*place.url] : shape[place.group].text;
}

const QString& TextAt(const Shape& shape, const Place& place) {
    return place.url ? shape[place.group].urls[*place.url] : shape[place.group].text;
}

// The shape with the text at `place` set to `text`; a text that is not plain may be any.
Expected WithText(Shape shape, const Place& place, const QString& text) {
    TextAt(shape, place) = text;
    return {std::move(shape), IsPlain(text) ? std::nullopt : std::optional(place)};
}

// As a renumbering leaves an added URL's text: a line's end spaces are not kept.
QString WithoutEndSpaces(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

Expected AddGroup(BookmarkTree& tree, const Shape& before, const QString& name) {
    editing::AddGroupAction(tree, name);
    if (name.isEmpty() || before.size() >= store::MaxNumber)
        return {before, std::nullopt};
    Shape shape = before;
    shape.push_back({});
    return WithText(std::move(shape), {static_cast<int>(before.size()), std::nullopt},
                    store::WithoutSpaces(name));
}

Expected AddUrl(BookmarkTree& tree, const Shape& before, const QString& name, const QString& url) {
    const std::optional<Place> selected = SelectedPlace(tree);
    editing::AddUrlAction(tree, name, url);
    if (url.isEmpty() || url == QLatin1String("http://") || !selected || selected->url ||
        before[selected->group].urls.size() >= store::MaxNumber)
        return {before, std::nullopt};
    Shape shape = before;
    auto& urls = shape[selected->group].urls;
    urls.emplace_back();
    const Place added{selected->group, static_cast<int>(urls.size()) - 1};
    return WithText(std::move(shape), added,
                    WithoutEndSpaces(store::WithoutSpaces(name) + u' ' + store::TrimSpaces(url)));
}

Expected Rename(BookmarkTree& tree, const Shape& before, const QString& name, bool url) {
    const std::optional<Place> selected = SelectedPlace(tree);
    if (url)
        editing::RenameUrlAction(tree, name);
    else
        editing::RenameGroupAction(tree, name);
    if (name.isEmpty() || !selected || selected->url.has_value() != url)
        return {before, std::nullopt};
    if (!url)
        return WithText(before, *selected, store::WithoutSpaces(name));
    // The new name goes before the address, the text's second field.
    const QStringList fields = TextAt(before, *selected).split(u' ');
    if (fields.size() < 2)
        return {before, std::nullopt};
    return WithText(before, *selected,
                    WithoutEndSpaces(store::WithoutSpaces(name) + u' ' + fields[1]));
}

Expected Delete(BookmarkTree& tree, const Shape& before) {
    const std::optional<Place> selected = SelectedPlace(tree);
    if (!selected) {
        editing::DeleteAction(tree, store::NewBookmark);
        return {before, std::nullopt};
    }
    editing::DeleteAction(tree, tree.SelectedItem()->Id());
    Shape shape = before;
    if (selected->url)
        shape[selected->group].urls.erase(shape[selected->group].urls.begin() + *selected->url);
    else
        shape.erase(shape.begin() + selected->group);
    return {std::move(shape), std::nullopt};
}

// A URL changes places with its neighbour in its group, a group with the neighbouring group
// together with all URLs of both.
Expected Move(BookmarkTree& tree, const Shape& before, int step) {
    const std::optional<Place> selected = SelectedPlace(tree);
    if (step < 0)
        editing::MoveUp(tree);
    else
        editing::MoveDown(tree);
    if (!selected)
        return {before, std::nullopt};
    Shape shape = before;
    if (selected->url) {
        auto& urls = shape[selected->group].urls;
        const int other = *selected->url + step;
        if (other >= 0 && other < static_cast<int>(urls.size()))
            std::swap(urls[*selected->url], urls[other]);
    } else {
        const int other = selected->group + step;
        if (other >= 0 && other < static_cast<int>(shape.size()))
            std::swap(shape[selected->group], shape[other]);
    }
    return {std::move(shape), std::nullopt};
}

Expected Restore(BookmarkTree& tree, const std::string& bytes) {
    store::RebuildTree(tree, store::ListLinesOfBytes(QByteArrayView(bytes.data(), bytes.size())));
    const QString broken = support::BrokenInvariant(tree);
    fuzzing::Require(broken.isEmpty(), qPrintable(broken));
    return {fuzzing::ShapeOf(tree), std::nullopt};
}

Expected Select(BookmarkTree& tree, const Shape& before, int choice) {
    if (tree.Count() > 0)
        tree.Select(*tree.Item(1 + choice % tree.Count()));
    return {before, std::nullopt};
}

Expected ApplyEdit(BookmarkTree& tree, const Shape& before, FuzzedDataProvider& input) {
    switch (input.ConsumeEnum<Edit>()) {
    case Edit::Select:
        return Select(tree, before, input.ConsumeIntegral<std::uint16_t>());
    case Edit::AddGroup:
        return AddGroup(tree, before, TextOf(input));
    case Edit::AddUrl: {
        const QString name = TextOf(input);
        return AddUrl(tree, before, name, TextOf(input));
    }
    case Edit::RenameGroup:
        return Rename(tree, before, TextOf(input), false);
    case Edit::RenameUrl:
        return Rename(tree, before, TextOf(input), true);
    case Edit::Delete:
        return Delete(tree, before);
    case Edit::MoveUp:
        return Move(tree, before, -1);
    case Edit::MoveDown:
        return Move(tree, before, 1);
    case Edit::Restore:
        return Restore(tree, input.ConsumeRandomLengthString(MaxRestoredBytes));
    }
    return {before, std::nullopt};
}

// Gives the shape that the edit left, which the next edit starts from.
Shape RequireEditDone(const BookmarkTree& tree, Expected expected) {
    Shape shape = fuzzing::ShapeOf(tree);
    if (expected.anyText && shape.size() == expected.shape.size() &&
        shape[expected.anyText->group].urls.size() ==
            expected.shape[expected.anyText->group].urls.size())
        TextAt(expected.shape, *expected.anyText) = TextAt(shape, *expected.anyText);
    fuzzing::Require(shape == expected.shape, "an edit changes only what it should");
    return shape;
}

// The list file keeps every character of every text, in the ANSI code page or in UTF-8; only a
// lone surrogate, which no UTF-8 can hold, comes back as UTF-8 gives it. Nothing else may change.
// A text stands after its key on its line, so a byte-order mark at its start stays a character:
// the key before it keeps the decoder from taking it for the mark of the text.
fuzzing::Nodes AsTheFileHoldsThem(fuzzing::Nodes nodes) {
    for (auto& [key, text] : nodes)
        text = QString::fromUtf8(key.toUtf8() + text.toUtf8()).sliced(key.size());
    return nodes;
}

// The saved file, and so what reads back, follows from the keys and texts alone: after an edit
// that changed none of them (a selection, a refused edit) there is nothing new to read back,
// and a full tree is not rebuilt again for it.
void RequireReadBack(const BookmarkTree& tree, BookmarkTree& reread,
                     std::optional<fuzzing::Nodes>& readBack) {
    fuzzing::Nodes nodes = fuzzing::NodesOf(tree);
    if (nodes == readBack)
        return;
    store::RebuildTree(reread, store::ListLinesOfBytes(store::ListFileBytes(tree)));
    const QString broken = support::BrokenInvariant(reread);
    fuzzing::Require(broken.isEmpty(), qPrintable(broken));
    fuzzing::Require(fuzzing::NodesOf(reread) == AsTheFileHoldsThem(nodes),
                     "a saved tree reads back with every key and text");
    readBack = std::move(nodes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BookmarkTree madeOnce;
    static BookmarkTree rereadOnce;
    const fuzzing::TreeLoan treeLoan(madeOnce);
    const fuzzing::TreeLoan rereadLoan(rereadOnce);
    BookmarkTree& tree = *treeLoan;

    FuzzedDataProvider input(data, size);
    Shape shape;
    std::optional<fuzzing::Nodes> readBack;
    for (int edit = 0; edit < MaxEdits && input.remaining_bytes() > 0; ++edit) {
        Expected expected = ApplyEdit(tree, shape, input);
        shape = RequireEditDone(tree, std::move(expected));
        RequireReadBack(tree, *rereadLoan, readBack);
    }
    return 0;
}
