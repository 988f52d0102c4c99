// Favorites trees that no browser leaves: more shortcuts than a list holds, names in many scripts,
// and shortcut files that are empty, binary, without a section or far too long. The scan gives the
// entries that the reading rules give and goes on past what it can't read.
// (A link loop and a folder that can't be read are in tests/import/FavoritesScanTest.cpp.)
#include "import/FavoritesScan.h"
#include "store/Keys.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace Qt::StringLiterals;

// Far above what the scan takes even under the sanitizers, so that only a scan that has gone
// quadratic or hangs fails.
constexpr qint64 ScanLimitMs = 60'000;

QByteArray Shortcut(const QByteArray& address) {
    return "[InternetShortcut]\r\nURL=" + address + "\r\n";
}

class BadFavorites : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QDir().mkpath(root));
    }

    QString Path(const QString& relative) const { return root + u'/' + relative; }
    void Write(const QString& relative, const QByteArray& bytes) {
        support::WriteBytes(Path(relative), bytes);
    }
    QStringList Scan() const { return importing::ScanFavoritesFolder(root); }

    QTemporaryDir temp;
    const QString root = temp.filePath(u"Favorites"_s);
};

// The scan has no limit of its own: more folders than a list has groups, and more shortcuts in a
// folder than a group has URLs, are all listed, for the pick list to choose from.
TEST_F(BadFavorites, MoreShortcutsAndFoldersThanAListHoldsAreAllListed) {
    QStringList expected;
    for (int folder = 0; folder <= store::MaxNumber + 1; ++folder) {
        const QString folderName = u"Folder %1"_s.arg(folder, 3, 10, QChar(u'0'));
        ASSERT_TRUE(QDir().mkpath(Path(folderName)));
        const int shortcuts = folder == 0 ? store::MaxNumber + 2 : 1;
        for (int shortcut = 0; shortcut < shortcuts; ++shortcut) {
            const QString name = u"Site %1"_s.arg(shortcut, 3, 10, QChar(u'0'));
            const QString address = u"http://site.example/%1/%2"_s.arg(folder).arg(shortcut);
            Write(folderName + u'/' + name + u".url"_s, Shortcut(address.toLatin1()));
            expected.append(name + u"   "_s + address);
        }
    }
    QElapsedTimer timer;
    timer.start();

    const QStringList entries = Scan();

    const qint64 elapsed = timer.elapsed();
    RecordProperty("scan_ms", static_cast<int>(elapsed));
    EXPECT_LT(elapsed, ScanLimitMs);
    EXPECT_EQ(entries, expected);
}

// File names are UTF-8 on disk; the entries keep them as they are, in name order.
TEST_F(BadFavorites, NamesInSeveralScriptsAreKept) {
    const QString cyrillic = u"\u041d\u043e\u0432\u043e\u0441\u0442\u0438"_s;
    const QString arabic = u"\u0623\u062e\u0628\u0627\u0631"_s;
    const QString cjk = u"\u65b0\u95fb \u30cb\u30e5\u30fc\u30b9"_s;
    const QString emoji = u"\U0001F600 Smile \U0001F44D\U0001F3FD"_s;
    const QString greekFolder = u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"_s;
    Write(emoji + u".url"_s, Shortcut("http://emoji.example/"));
    Write(cjk + u".url"_s, Shortcut("http://cjk.example/"));
    Write(arabic + u".url"_s, Shortcut("http://arabic.example/"));
    Write(cyrillic + u".url"_s, Shortcut("http://cyrillic.example/"));
    ASSERT_TRUE(QDir().mkpath(Path(greekFolder)));
    Write(greekFolder + u"/caf\u00e9 \u00e0 la carte.URL"_s,
          "\xEF\xBB\xBF" +
              Shortcut(u"http://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444/"_s.toUtf8()));

    EXPECT_EQ(Scan(), QStringList({
                          cyrillic + u"   http://cyrillic.example/"_s,
                          arabic + u"   http://arabic.example/"_s,
                          cjk + u"   http://cjk.example/"_s,
                          emoji + u"   http://emoji.example/"_s,
                          u"caf\u00e9 \u00e0 la carte   "
                          u"http://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444/"_s,
                      }));
}

// A name that is no UTF-8 can't be spelled as a path again, so its file can't be opened: it is
// left out like any file that can't be read, and the scan goes on.
TEST_F(BadFavorites, ANameThatIsNoUtf8IsLeftOut) {
    const QByteArray latin1Name = QFile::encodeName(root) + "/caf\xe9.url";
    const QByteArray bytes = Shortcut("http://latin1.example/");
    std::FILE* file = std::fopen(latin1Name.constData(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.constData(), 1, bytes.size(), file), std::size_t(bytes.size()));
    ASSERT_EQ(std::fclose(file), 0);
    // Qt can't spell the name to remove the file either.
    const auto remove = qScopeGuard([&] { std::remove(latin1Name.constData()); });
    Write(u"plain.url"_s, Shortcut("http://plain.example/"));

    EXPECT_EQ(Scan(), QStringList({u"plain   http://plain.example/"_s}));
}

struct BrokenShortcut {
    const char* name;
    QByteArray bytes;
};

QByteArray BinaryBytes() {
    std::mt19937 random(20240609);
    QByteArray bytes(4096, Qt::Uninitialized);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    return "\x89PNG\r\n\x1a\n" + bytes;
}

// The text of Latin-1 bytes in UTF-16 LE, with the byte-order mark.
QByteArray Utf16LittleEndian(const QByteArray& latin1) {
    QByteArray bytes = "\xFF\xFE";
    for (const char byte : latin1)
        bytes += QByteArray(1, byte) + '\0';
    return bytes;
}

TEST_F(BadFavorites, BrokenShortcutFilesGiveNoEntryAndALongAddressComesWhole) {
    const QByteArray longAddress = "http://long.example/" + QByteArray(5000 - 20, 'a');
    const BrokenShortcut files[] = {
        {"empty", ""},
        {"binary", BinaryBytes()},
        {"zeros", QByteArray(4096, '\0')},
        {"no section", "URL=http://no-section.example/\r\n"},
        {"section after the key", "URL=http://early.example/\r\n[InternetShortcut]\r\n"},
        {"section not closed, no key", "[InternetShortcut\r\nURL\r\n"},
        {"long", Shortcut(longAddress)},
        {"long in UTF-16", Utf16LittleEndian(Shortcut(longAddress))},
    };
    for (const BrokenShortcut& file : files)
        Write(QString::fromLatin1(file.name) + u".url"_s, file.bytes);

    const QString whole = QString::fromLatin1(longAddress);
    EXPECT_EQ(Scan(), QStringList({u"long in UTF-16   "_s + whole, u"long   "_s + whole}));
}

} // namespace
