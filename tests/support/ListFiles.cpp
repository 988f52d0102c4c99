/*
 * Builds and inspects list files for tests. Lines are joined with CR LF and passed through the
 * store's own scrambling before they are written, while Scrambled XORs any raw bytes with the
 * store's key, so a test can also write content the store would never produce. NodesOf and
 * SavedLinesOf read a tree back as (key, text) pairs and as the lines the store would save for it.
 */
#include "support/ListFiles.h"

#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace support {

void WriteListFileLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    WriteBytes(path, store::ScrambledListBytes(text));
}

QByteArray Scrambled(QByteArray plain) {
    for (char& byte : plain)
        byte = static_cast<char>(byte ^ store::ListFileScrambleKey);
    return plain;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT only returns from this void function, so the write is skipped and the
    // calling test keeps running unless it checks for a fatal failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

KeyedTexts NodesOf(const store::BookmarkTree& tree) {
    KeyedTexts nodes;
    // The tree's items are numbered from 1 up to and including Count.
    for (int index = 1; index <= tree.Count(); ++index)
        nodes.emplace_back(tree.Item(index)->Key(), tree.Item(index)->Text());
    return nodes;
}

QStringList SavedLinesOf(const store::BookmarkTree& tree) {
    QStringList lines;
    for (const auto& [key, text] : NodesOf(tree))
        lines << store::EntryLine(key, text);
    return lines << QString();
}

} // namespace support
