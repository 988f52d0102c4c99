#include "store/ListFile.h"

#include "platform/AnsiCodec.h"
#include "platform/PendingEvents.h"
#include "store/BookmarkTree.h"
#include "store/DefaultList.h"
#include "store/Keys.h"
#include "store/Rebuild.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace store {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

void Scramble(QByteArray& bytes) {
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ ListFileScrambleKey);
}

} // namespace

QByteArray ScrambledListBytes(QStringView text) {
    QByteArray bytes = platform::ToAnsi(text);
    Scramble(bytes);
    return bytes;
}

QString UnscrambledListText(QByteArrayView bytes) {
    QByteArray plain = bytes.toByteArray();
    Scramble(plain);
    return platform::FromAnsi(plain);
}

QStringList ListLinesOfBytes(QByteArrayView bytes) {
    return UnscrambledListText(bytes).split(LineEnd);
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

std::optional<QByteArray> ReadFileBytes(const QString& path, const OpenToRead& open) {
    const std::unique_ptr<QIODevice> device = open(path);
    if (!device->open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(device->size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device->read(chunk, sizeof chunk);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

std::optional<QStringList> ReadListLines(const QString& path) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ListLinesOfBytes(*bytes);
}

bool WriteListLines(const QString& path, const BookmarkTree& tree) {
    return WriteListFile(path, tree).has_value();
}

std::optional<QByteArray> WriteListFile(const QString& path, const BookmarkTree& tree) {
    // Other handlers may run here; the text is built after them, so it holds the tree as it
    // stands when the file is written.
    platform::RunPendingEventsOnce();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    const QByteArray bytes = ListFileBytes(tree);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return bytes;
}

QString ListFilePath(const QString& appFolder) {
    return appFolder + ListFileName;
}

ListFileLoad LoadListFile(BookmarkTree& tree, const QString& path, const OpenToRead& open,
                          QByteArray* bytesRead) {
    if (!QFileInfo::exists(path)) {
        AddDefaultList(tree);
        return ListFileLoad::DefaultList;
    }
    const std::optional<QByteArray> bytes = ReadFileBytes(path, open);
    if (!bytes)
        return ListFileLoad::Unreadable;
    RebuildTree(tree, ListLinesOfBytes(*bytes));
    if (bytesRead != nullptr)
        *bytesRead = *bytes;
    return ListFileLoad::FromFile;
}

bool SaveListFile(const BookmarkTree& tree, const QString& path) {
    return WriteListLines(path, tree);
}

} // namespace store
