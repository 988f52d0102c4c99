#include "store/ListFile.h"

#include "store/BookmarkTree.h"
#include "store/DefaultList.h"
#include "store/Keys.h"
#include "store/ListTextCodec.h"
#include "store/Rebuild.h"
#include "store/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace store {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The lines of a list file's bytes as views into them, split at CR LF only and kept as
// QString::split keeps them: the part after the last line end too, empty when the file ends
// with one. Each byte is one character and CR and LF come from no other byte, so the bytes
// split where their text would.
std::vector<QByteArrayView> ScrambledLines(QByteArrayView bytes) {
    const QByteArray lineEnd = ScrambledListBytes(LineEnd);
    std::vector<QByteArrayView> lines;
    lines.reserve(bytes.count(lineEnd) + 1);
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf(lineEnd); end >= 0; end = bytes.indexOf(lineEnd, start)) {
        lines.push_back(bytes.sliced(start, end - start));
        start = end + lineEnd.size();
    }
    lines.push_back(bytes.sliced(start));
    return lines;
}

} // namespace

QByteArray ScrambledListBytes(QStringView text) {
    return EncodeScrambled(text);
}

bool EndsWithWholeLine(const QByteArray& bytes) {
    return bytes.isEmpty() || bytes.endsWith(ScrambledListBytes(u"\r\n"));
}

// A line end never stands inside a character's UTF-8 sequence, so the lines decode one by one.
QStringList ListLinesOfBytes(QByteArrayView bytes) {
    const ListEncoding encoding = EncodingOfScrambled(bytes);
    QStringList lines;
    for (QByteArrayView line : ScrambledLines(bytes))
        lines.append(DecodeScrambled(line, encoding));
    return lines;
}

QByteArray ListFileBytes(const BookmarkTree& tree) {
    QString text;
    for (int index = 1; index <= tree.Count(); ++index) {
        const BookmarkNode* node = tree.Item(index);
        text += EntryLine(node->Key(), node->Text()) + LineEnd;
    }
    return ScrambledListBytes(text);
}

std::unique_ptr<QIODevice> OpenFile(const QString& path) {
    return std::make_unique<QFile>(path);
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
    bytes.reserve(device->size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device->read(chunk, sizeof chunk);
        if (got < 0)
            return failed();
        if (got == 0)
            return bytes;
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
