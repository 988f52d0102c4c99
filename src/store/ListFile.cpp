#include "store/ListFile.h"

#include "store/BookmarkTree.h"
#include "store/DefaultList.h"
#include "store/Keys.h"
#include "store/ListTextCodec.h"
#include "store/Rebuild.h"
#include "store/WholeFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace store {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The lines of a list file's bytes as views into them, split at CR LF only and kept as
// QString::split keeps them: the part after the last line end too, empty when the file ends
// with one. Each byte is one character and CR and LF come from no other byte, so the bytes
// split where their text would. The line ends are found by their first byte alone, which the C
// library looks for many bytes at a time: a full list's lines are split in a tenth of the time
// that a search for both bytes takes.
std::vector<QByteArrayView> ScrambledLines(QByteArrayView bytes) {
    const char cr = '\r' ^ ListFileScrambleKey;
    const char lf = '\n' ^ ListFileScrambleKey;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const auto nextLineEnd = [&](const char* from) {
        while (from < end) {
            const auto* found = static_cast<const char*>(std::memchr(from, cr, end - from));
            if (found == nullptr || found + 1 == end)
                return end;
            if (found[1] == lf)
                return found;
            from = found + 1;
        }
        return end;
    };
    std::size_t count = 1;
    for (const char* at = nextLineEnd(begin); at != end; at = nextLineEnd(at + 2))
        ++count;
    std::vector<QByteArrayView> lines;
    lines.reserve(count);
    const char* start = begin;
    for (const char* at = nextLineEnd(begin); at != end; at = nextLineEnd(start)) {
        lines.emplace_back(start, at);
        start = at + 2;
    }
    lines.emplace_back(start, end);
    return lines;
}

} // namespace

QByteArray ScrambledListBytes(QStringView text) {
    return EncodeScrambled(text);
}

bool EndsWithWholeLine(const QByteArray& bytes) {
    return bytes.isEmpty() || bytes.endsWith(ScrambledListBytes(u"\r\n"));
}

// The separator of an entry line is plain ASCII, the same bytes in both encodings of the file,
// so it is looked for in the scrambled bytes without decoding them.
ListBytesKind KindOfListBytes(QByteArrayView bytes) {
    // Line ends and spaces alone hold no entry either, nor anything that a write could lose.
    const auto blank = [](char byte) {
        return byte == ('\r' ^ ListFileScrambleKey) || byte == ('\n' ^ ListFileScrambleKey) ||
               byte == (' ' ^ ListFileScrambleKey);
    };
    if (std::all_of(bytes.begin(), bytes.end(), blank))
        return ListBytesKind::Empty;
    const QByteArray separator = ScrambledListBytes(EntrySeparator);
    return bytes.indexOf(separator) >= 0 ? ListBytesKind::List : ListBytesKind::NotAList;
}

// A line end never stands inside a character's UTF-8 sequence, so the lines decode one by one.
QStringList ListLinesOfBytes(QByteArrayView bytes) {
    const ListEncoding encoding = EncodingOfScrambled(bytes);
    const std::vector<QByteArrayView> scrambledLines = ScrambledLines(bytes);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(scrambledLines.size()));
    for (QByteArrayView line : scrambledLines)
        lines.append(DecodeScrambled(line, encoding));
    return lines;
}

// The text is made in one string, without a string for each line.
QByteArray ListFileBytes(const BookmarkTree& tree) {
    QString text;
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode* node = tree.Item(index);
        AppendEntryLine(text, node->Key(), node->Text());
        text.append(LineEnd);
    }
    return ScrambledListBytes(text);
}

namespace {

// A file that opens only as a regular file of a list's size, and says why not.
class RegularListFile final : public QFile {
public:
    RegularListFile(const QString& path, platform::Links links) : QFile(path), links_(links) {}

    bool open(OpenMode mode) override {
        if (mode != QIODevice::ReadOnly)
            return QFile::open(mode);
        QString error;
        if (platform::OpenRegularFile(*this, MaxListFileBytes, links_, &error))
            return true;
        setErrorString(error);
        return false;
    }

private:
    platform::Links links_;
};

} // namespace

std::unique_ptr<QIODevice> OpenFile(const QString& path) {
    return std::make_unique<RegularListFile>(path, platform::Links::Follow);
}

std::unique_ptr<QIODevice> OpenFileNotLink(const QString& path) {
    return std::make_unique<RegularListFile>(path, platform::Links::Refuse);
}

std::optional<QByteArray> ReadFileBytes(const QString& path, const OpenToRead& open,
                                        QString* error) {
    const std::unique_ptr<QIODevice> device = open(path);
    const auto failed = [&] {
        if (error != nullptr)
            *error = device->errorString();
        return std::nullopt;
    };
    if (!device->open(QIODevice::ReadOnly))
        return failed();
    QByteArray bytes;
    bytes.reserve(std::min(device->size(), MaxListFileBytes));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device->read(chunk, sizeof chunk);
        if (got < 0)
            return failed();
        if (got == 0)
            return bytes;
        // A file that grows while it is read is not read without end.
        if (bytes.size() + got > MaxListFileBytes) {
            if (error != nullptr)
                *error = QStringLiteral("it is larger than %1 MB").arg(MaxListFileBytes >> 20);
            return std::nullopt;
        }
        bytes.append(chunk, got);
    }
}

std::optional<QStringList> ReadListLines(const QString& path, QString* error) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path, OpenFile, error);
    if (!bytes)
        return std::nullopt;
    return ListLinesOfBytes(*bytes);
}

std::optional<QByteArray> WriteListFile(const QString& path, const BookmarkTree& tree,
                                        QString* error) {
    const QByteArray bytes = ListFileBytes(tree);
    if (!WriteWholeFile(path, bytes, error))
        return std::nullopt;
    return bytes;
}

QString ListFilePath(const QString& appFolder) {
    return appFolder + ListFileName;
}

QString WhyNotThereYet(const QString& path) {
    const QFileInfo list(path);
    if (list.exists())
        return {};
    if (list.isSymLink())
        return QStringLiteral("the link leads to no file");
    if (!QFileInfo(list.absolutePath()).isDir())
        return QStringLiteral("folder missing");
    // Asked of the file system itself: the rights of the folder, its access list and the mount.
    struct stat status {};
    if (::stat(QFile::encodeName(list.absoluteFilePath()).constData(), &status) != 0 &&
        errno == EACCES)
        return QStringLiteral("folder can't be searched");
    return {};
}

ListFileLoad LoadListFile(BookmarkTree& tree, const QString& path, const OpenToRead& open,
                          ListFileRead* read) {
    if (!QFileInfo::exists(path)) {
        AddDefaultList(tree);
        return ListFileLoad::DefaultList;
    }
    const std::optional<QByteArray> bytes =
        ReadFileBytes(path, open, read != nullptr ? &read->error : nullptr);
    if (!bytes)
        return ListFileLoad::Unreadable;
    if (KindOfListBytes(*bytes) == ListBytesKind::NotAList) {
        if (read != nullptr)
            *read = {*bytes, 0, QStringLiteral("it holds no list lines")};
        return ListFileLoad::NotAList;
    }
    // Each line is decoded when the rebuild takes it, so that the start-up never holds the
    // text of the whole list beside the tree: at the list's limit every fresh page of memory
    // that the load touches delays the shown window.
    const std::vector<QByteArrayView> lines = ScrambledLines(*bytes);
    const ListEncoding encoding = EncodingOfScrambled(*bytes);
    const int leftOut = RebuildTree(tree, static_cast<qsizetype>(lines.size()), [&](qsizetype row) {
        return DecodeScrambled(lines[row], encoding);
    });
    if (read != nullptr)
        *read = {*bytes, leftOut, {}};
    return ListFileLoad::FromFile;
}

} // namespace store
