#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace store {
class BookmarkTree;
}

namespace support {

using KeyedTexts = std::vector<std::pair<QString, QString>>;

// Writes a file in the list-file format holding exactly these lines, each ended by CR LF.
void WriteListFileLines(const QString& path, const QStringList& lines);
// The bytes of a list file that holds these plain bytes, whatever they are.
QByteArray Scrambled(QByteArray plain);
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// The tree's nodes in collection order, as (key, text) pairs.
KeyedTexts NodesOf(const store::BookmarkTree& tree);
// What ReadListLines gives for a list file that holds the tree: its entry lines and the empty
// piece after the last line end.
QStringList SavedLinesOf(const store::BookmarkTree& tree);

} // namespace support
