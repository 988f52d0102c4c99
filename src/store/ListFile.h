#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The list file keeps the bookmark tree between runs: the entry lines of the nodes in
// collection order, each ended by CR LF, in the ANSI code page, every byte combined by
// exclusive-or with one constant byte. Backup files have the same format.
namespace store {

class BookmarkTree;

inline const QString ListFileName = QStringLiteral("AddressList.dat");
inline constexpr char ListFileScrambleKey = '\x5A';
// A full list (99 groups of 99 URLs) takes about half a megabyte; a file many times that size
// is no list of this program, and reading it whole could exhaust the memory.
inline constexpr qint64 MaxListFileBytes = 8 * 1024 * 1024;

// The file's bytes for a text, which ListLinesOfBytes reads back. The text is in the ANSI code
// page, or in UTF-8 when it holds a character that the code page can't (see ListTextCodec.h).
QByteArray ScrambledListBytes(QStringView text);

// The lines of a list file's bytes, split at CR LF only, and the bytes of the whole tree: what
// reading and writing the file do, in memory.
QStringList ListLinesOfBytes(QByteArrayView bytes);
QByteArray ListFileBytes(const BookmarkTree& tree);

// How a file is opened to be read: the device for the path, not opened yet. Tests hand in a
// device whose reading fails part way.
using OpenToRead = std::function<std::unique_ptr<QIODevice>(const QString& path)>;
// A regular file only, of at most MaxListFileBytes, opened without waiting: a pipe or a device
// put in the list's place must not hang the program nor fill its memory.
std::unique_ptr<QIODevice> OpenFile(const QString& path);
// The same for a file that another program set down beside the list: a link is not followed.
std::unique_ptr<QIODevice> OpenFileNotLink(const QString& path);

// The bytes of a file, read to its end. Nothing when the file can't be opened or a read fails,
// also part way, or when it grows past MaxListFileBytes: a part of the file must never pass
// for the whole. The reason is then in `error` when it is given.
std::optional<QByteArray> ReadFileBytes(const QString& path, const OpenToRead& open = OpenFile,
                                        QString* error = nullptr);

// The lines of a list file. Empty when the file is missing or can't be read, with the reason in
// `error` when it is given; reading never creates a file.
std::optional<QStringList> ReadListLines(const QString& path, QString* error = nullptr);

// Writes the whole tree to the path. The file is replaced atomically: when the write fails,
// the file that was there stays whole. The bytes that now make up the file, or nothing when the
// write failed, with the reason in `error` when it is given.
std::optional<QByteArray> WriteListFile(const QString& path, const BookmarkTree& tree,
                                        QString* error = nullptr);

// Every line of a list file ends with a line end: bytes that stop inside a line may be a file
// that is still being written.
bool EndsWithWholeLine(const QByteArray& bytes);

// What a file's bytes are to the program: no entry at all (nothing, or blank lines), entry
// lines, or other bytes (a text file, a list scrambled with another key), of which no line
// reads as an entry line.
enum class ListBytesKind { List, Empty, NotAList };
ListBytesKind KindOfListBytes(QByteArrayView bytes);

enum class ListFileLoad {
    FromFile,
    DefaultList,
    // The file is there but could not be read: the tree stays empty, and the file must not be
    // written over, or the user's list would be lost.
    Unreadable,
    // The file holds bytes but no list (a text file, a list of another scramble key): the tree
    // stays empty, and the file must not be written over either.
    NotAList,
};

// What a load read: the file's bytes that the tree was filled from, and how many of its entry
// lines are not in the tree (past the limits, say); or why the file could not be read.
struct ListFileRead {
    QByteArray bytes;
    int leftOut = 0;
    QString error;
};

// The list file in the program folder.
QString ListFilePath(const QString& appFolder);
// Why the list file at the path is not there yet, though it may come: its folder is missing or
// can't be searched (a sync folder still filling, a disk not mounted yet), or it is a link to
// nothing. Empty when the file is there, or when its folder is there without it: a first start.
QString WhyNotThereYet(const QString& path);
// Fills the empty tree at start-up from the list file, or with the default list when there is
// no list file. `read`, when given, gets what was read from the file.
ListFileLoad LoadListFile(BookmarkTree& tree, const QString& path,
                          const OpenToRead& open = OpenFile, ListFileRead* read = nullptr);

} // namespace store
