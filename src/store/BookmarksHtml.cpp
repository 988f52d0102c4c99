/*
 * Reads and writes the bookmarks HTML format. ParseBookmarksHtml checks the doctype, then
 * alternates Tokens::NextText and Tokens::NextTag, passing each text run to
 * FolderBuilder::TakeText and each tag to FolderBuilder::Take. Finish then flattens the folder
 * tree into named BookmarkFolder lists. ReadBookmarksHtml opens a size-capped regular file,
 * decodes it as UTF-8 or, failing that, as ANSI, and parses it. Writing emits a fixed header, then
 * one H3 and DL per folder with every text escaped, and hands the UTF-8 bytes to WriteWholeFile.
 */
#include "store/BookmarksHtml.h"

#include "store/WholeFile.h"

#include "platform/RegularFile.h"
#include "platform/codepage/AnsiCodec.h"
#include "store/HtmlText.h"

#include <QFile>
#include <QStringDecoder>

#include <utility>

namespace store {
namespace {

const QString Signature = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1");
// The name of the bookmarks outside any folder when the file has no title.
const QString UntitledFile = QStringLiteral("Bookmarks");

bool IsTagName(QStringView tag, QStringView name) {
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

// The tags that make a bookmarks file; each of them ends the text of the one before.
enum class TagKind { A, H3, DL, DT, DD, HR, Title, H1, Other };

// Lengths are compared first, so the case-blind compare runs only on names that could match. Any
// other name, such as P or META, gives Other, which neither ends a captured text nor opens
// anything.
TagKind KindOf(QStringView name) {
    static const std::pair<QStringView, TagKind> kinds[] = {
        {u"A", TagKind::A},         {u"H3", TagKind::H3}, {u"DL", TagKind::DL},
        {u"DT", TagKind::DT},       {u"DD", TagKind::DD}, {u"HR", TagKind::HR},
        {u"TITLE", TagKind::Title}, {u"H1", TagKind::H1}};
    for (const auto& [kindName, kind] : kinds) {
        if (kindName.size() == name.size() && IsTagName(name, kindName))
            return kind;
    }
    return TagKind::Other;
}

// One tag of the text: its name, whether it closes an element, and the text of its attributes.
struct Tag {
    // These are views into the parsed text, so a Tag is valid only while that text lives. The name
    // is the letters and digits after "<" or "</", and the attributes are everything from there up
    // to the ending ">".
    QStringView name;
    bool closing = false;
    QStringView attributes;
};

// Reads the text as a run of texts and tags, as an HTML tokenizer does for the few constructs
// of a bookmarks file; comments and declarations are passed over.
class Tokens {
public:
    explicit Tokens(QStringView text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    // The text up to the next tag, which the next call of NextTag reads.
    QStringView NextText() {
        // Starting on markup gives an empty run. Otherwise the scan jumps from one "<" to the
        // next, so in "a < b<A" the lone "<" stays in the text and the run ends at "<A".
        const qsizetype start = at_;
        while (at_ < text_.size() && !AtMarkup())
            at_ = NextLessThan(at_ + 1);
        return text_.sliced(start, at_ - start);
    }

    // The tag at the current place; nothing for a comment or a declaration.
    std::optional<Tag> NextTag() {
        // An unterminated comment swallows the rest of the text. The search starts after "<!--" so
        // that the comment's own dashes can't close it.
        if (text_.sliced(at_).startsWith(u"<!--")) {
            const qsizetype end = text_.indexOf(u"-->", at_ + 4);
            at_ = end < 0 ? text_.size() : end + 3;
            return std::nullopt;
        }
        // Reading at_ + 1 is in range because NextTag is only called where NextText stopped on
        // markup, and AtMarkup requires a character after the "<". Doctypes and "<?" instructions
        // end at the first ">".
        if (text_[at_ + 1] == u'!' || text_[at_ + 1] == u'?') {
            const qsizetype end = text_.indexOf(u'>', at_);
            at_ = end < 0 ? text_.size() : end + 1;
            return std::nullopt;
        }
        Tag tag;
        qsizetype at = at_ + 1;
        tag.closing = text_[at] == u'/';
        if (tag.closing)
            ++at;
        const qsizetype nameStart = at;
        while (at < text_.size() && text_[at].isLetterOrNumber())
            ++at;
        tag.name = text_.sliced(nameStart, at - nameStart);
        const qsizetype end = TagEnd(at);
        tag.attributes = text_.sliced(at, end - at);
        at_ = end < text_.size() ? end + 1 : end;
        return tag;
    }

private:
    qsizetype NextLessThan(qsizetype from) const {
        const qsizetype next = text_.indexOf(u'<', from);
        return next < 0 ? text_.size() : next;
    }

    // A "<" that starts a tag, a comment or a declaration; any other stays text.
    bool AtMarkup() const {
        if (text_[at_] != u'<' || at_ + 1 >= text_.size())
            return false;
        const QChar next = text_[at_ + 1];
        const bool closing = next == u'/' && at_ + 2 < text_.size();
        return next.isLetter() || next == u'!' || next == u'?' ||
               (closing && text_[at_ + 2].isLetter());
    }

    // The ">" that ends the tag, outside any quoted attribute value.
    qsizetype TagEnd(qsizetype at) const {
        // A ">" inside a quoted value, as in HREF="a>b", doesn't end the tag. An unclosed quote
        // makes the end the text's size, which also leaves at_ at the end.
        QChar quote;
        for (; at < text_.size(); ++at) {
            const QChar c = text_[at];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return at;
            }
        }
        return at;
    }

    QStringView text_;
    qsizetype at_ = 0;
};

// Builds the folders from the tags in the order they come, forgiving what browsers forgive: a
// missing </DL> ends its folder at the end of the file, a missing </A> or </H3> at the next
// item.
class FolderBuilder {
public:
    // Folder 0 holds the bookmarks outside any folder; it is never removed, and Current falls back
    // to it.
    FolderBuilder() { folders_.push_back({}); }

    void Take(const Tag& tag) {
        const TagKind kind = KindOf(tag.name);
        // Any known tag, opening or closing, first ends the text being captured, so a missing </A>
        // ends the title at the next <DT>, and a <DD> note is not appended. Unknown tags leave the
        // capture running, so "<A>x<B>y</B>" gives the title "xy".
        if (kind != TagKind::Other)
            EndCapture();
        if (tag.closing) {
            // Of the closing tags, only </DL> changes the tree: it drops an H3 whose list never
            // opened and leaves the innermost open list. A surplus </DL> with no list open is
            // ignored.
            if (kind == TagKind::DL) {
                pending_.reset();
                if (!open_.empty())
                    open_.pop_back();
            }
            return;
        }
        switch (kind) {
        case TagKind::DL:
            // A DL right after an H3 opens that folder's list; any other DL keeps adding to the
            // current folder, so the outermost <DL> pushes folder 0.
            open_.push_back(pending_.value_or(Current()));
            pending_.reset();
            break;
        case TagKind::H3:
            folders_.push_back({Current(), {}, {}, {}});
            pending_ = folders_.size() - 1;
            capture_ = Capture::FolderName;
            break;
        case TagKind::A:
            // Clearing pending_ keeps a later DL from opening an H3 that was followed by a
            // bookmark instead of a list. An A without HREF gets an empty URL.
            pending_.reset();
            folders_[Current()].bookmarks.push_back(
                {{}, AttributeValue(tag.attributes, u"HREF").value_or(QString())});
            capture_ = Capture::BookmarkTitle;
            break;
        case TagKind::Title:
            capture_ = Capture::Title;
            break;
        case TagKind::H1:
            capture_ = Capture::Heading;
            break;
        default:
            break;
        }
    }

    void TakeText(QStringView text) {
        if (capture_ != Capture::None)
            captured_ += text;
    }

    std::vector<BookmarkFolder> Finish() {
        EndCapture();
        Folder& loose = folders_.front();
        loose.path = !title_.isEmpty() ? title_ : !heading_.isEmpty() ? heading_ : UntitledFile;
        std::vector<BookmarkFolder> result;
        for (std::size_t index = 0; index < folders_.size(); ++index) {
            Folder& folder = folders_[index];
            // The loose folder is kept only when it holds bookmarks. Any other folder is kept if
            // it holds bookmarks or holds nothing at all, so a "Work" whose only content is
            // "Work/Old" with two bookmarks yields just "Work/Old".
            const bool holdsNothing = folder.bookmarks.empty() && !folder.holdsFolders;
            const bool keep =
                index == 0 ? !folder.bookmarks.empty() : !folder.bookmarks.empty() || holdsNothing;
            if (keep)
                result.push_back({std::move(folder.path), std::move(folder.bookmarks)});
        }
        return result;
    }

private:
    enum class Capture { None, Title, Heading, FolderName, BookmarkTitle };

    struct Folder {
        std::size_t parent = 0;
        QString path;
        std::vector<platform::BrowserBookmark> bookmarks;
        bool holdsFolders = false;
    };

    std::size_t Current() const { return open_.empty() ? 0 : open_.back(); }

    void EndCapture() {
        const Capture capture = std::exchange(capture_, Capture::None);
        if (capture == Capture::None)
            return;
        QString text = CollapseWhiteSpace(DecodeCharacterReferences(captured_));
        captured_.clear();
        switch (capture) {
        case Capture::Title:
            title_ = std::move(text);
            break;
        case Capture::Heading:
            heading_ = std::move(text);
            break;
        case Capture::FolderName: {
            // folders_.back() is still the H3's folder, because Take ends the capture before it
            // adds anything for the next tag. The parent's path is already set by then, so "Old"
            // inside "Work" becomes "Work/Old".
            Folder& folder = folders_.back();
            Folder& parent = folders_[folder.parent];
            parent.holdsFolders = true;
            folder.path = folder.parent == 0 ? text : QString(parent.path + u'/' + text);
            break;
        }
        case Capture::BookmarkTitle:
            // Current() has not changed since the A, since even a closing </DL> ends the capture
            // before it pops, so back() is the A's bookmark.
            folders_[Current()].bookmarks.back().title = std::move(text);
            break;
        case Capture::None:
            break;
        }
    }

    // Holds the folders in the order their H3 came, with folder 0 first. open_ holds the indexes
    // of the folders whose DL is open, innermost last, and pending_ holds the H3 still waiting for
    // its DL.
    std::vector<Folder> folders_;
    std::vector<std::size_t> open_;
    std::optional<std::size_t> pending_;
    Capture capture_ = Capture::None;
    QString captured_;
    QString title_;
    QString heading_;
};

} // namespace

std::optional<std::vector<BookmarkFolder>> ParseBookmarksHtml(QStringView text) {
    // White space before the doctype is accepted; the tokens then read this trimmed view, which
    // lives as long as the caller's text.
    const QStringView start = text.trimmed();
    if (!start.startsWith(Signature, Qt::CaseInsensitive))
        return std::nullopt;
    Tokens tokens(start);
    FolderBuilder builder;
    while (!tokens.AtEnd()) {
        builder.TakeText(tokens.NextText());
        if (tokens.AtEnd())
            break;
        if (const std::optional<Tag> tag = tokens.NextTag())
            builder.Take(*tag);
    }
    return builder.Finish();
}

QString BookmarksHtmlText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One bad UTF-8 sequence makes the whole file decode from the ANSI code page, never a mix of
    // both.
    if (utf8.hasError())
        return platform::FromAnsi(bytes);
    return text;
}

std::optional<std::vector<BookmarkFolder>> ReadBookmarksHtml(const QString& path, QString* error) {
    // The browsers' exports of many thousand bookmarks take a few megabytes; a pipe or a device
    // is never read.
    constexpr qint64 MaxBookmarksHtmlBytes = 64 * 1024 * 1024;
    QFile file(path);
    QString why;
    const bool opened =
        platform::OpenRegularFile(file, MaxBookmarksHtmlBytes, platform::Links::Follow, &why);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        if (error != nullptr)
            *error = opened ? file.errorString() : why;
        return std::nullopt;
    }
    return ParseBookmarksHtml(BookmarksHtmlText(bytes));
}

QByteArray BookmarksHtmlBytes(const std::vector<BookmarkFolder>& folders) {
    QString text =
        QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                       "<TITLE>Bookmarks</TITLE>\n"
                       "<H1>Bookmarks</H1>\n"
                       "<DL><p>\n");
    // Every folder, nested or not, is written as a top-level H3 under its full "/"-joined name,
    // each with its own DL. The loose folder also becomes a folder like the rest.
    for (const BookmarkFolder& folder : folders) {
        text += u"    <DT><H3>";
        AppendEscapedHtml(text, folder.name);
        text += u"</H3>\n    <DL><p>\n";
        for (const platform::BrowserBookmark& bookmark : folder.bookmarks) {
            text += u"        <DT><A HREF=\"";
            AppendEscapedHtml(text, bookmark.url);
            text += u"\">";
            AppendEscapedHtml(text, bookmark.title);
            text += u"</A>\n";
        }
        text += u"    </DL><p>\n";
    }
    text += u"</DL><p>\n";
    return text.toUtf8();
}

bool WriteBookmarksHtml(const QString& path, const std::vector<BookmarkFolder>& folders,
                        QString* error) {
    return WriteWholeFile(path, BookmarksHtmlBytes(folders), error);
}

bool IsHtmlFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

} // namespace store
