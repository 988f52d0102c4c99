#include "import/FavoritesScan.h"
#include "support/FileRights.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;

class FavoritesScan : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QDir().mkpath(root));
    }

    QString Path(const QString& relative) const { return root + u'/' + relative; }
    void Folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Path(relative))); }
    void Shortcut(const QString& relative, const QByteArray& address) {
        support::WriteBytes(Path(relative), "[InternetShortcut]\r\nURL=" + address + "\r\n");
    }
    void Link(const QString& relative, const QString& target) {
        ASSERT_TRUE(QFile::link(target, Path(relative))) << relative.toStdString();
    }
    QStringList Scan() const { return importing::ScanFavoritesFolder(root); }

    QTemporaryDir temp;
    const QString root = temp.filePath(u"Favorites"_s);
};

TEST_F(FavoritesScan, ListsEveryShortcutDepthFirstInNameOrderWithoutCase) {
    const QByteArray longAddress = "http://long.example/" + QByteArray(180, 'x');
    Shortcut(u"B.url"_s, "http://b/");
    Shortcut(u"a.URL"_s, "http://a/");
    Shortcut(u".url"_s, "http://only-extension/");
    Shortcut(u".hidden.url"_s, "http://hidden/");
    Shortcut(u"Long.uRl"_s, longAddress);
    Shortcut(u"Empty.url"_s, "");
    Shortcut(u"a.url.txt"_s, "http://not-a-shortcut/");
    Shortcut(u"notes.txt"_s, "http://not-a-shortcut/");
    support::WriteBytes(temp.filePath(u"elsewhere.url"_s),
                        "[InternetShortcut]\nURL=http://linked/");
    Link(u"Linked.url"_s, temp.filePath(u"elsewhere.url"_s));
    Link(u"Dangling.url"_s, temp.filePath(u"missing.url"_s));
    // Opening a pipe waits for a writer: were it taken for a shortcut, the scan would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path(u"Pipe.url"_s)).constData(), 0644), 0);

    Folder(u"Alpha/Deeper"_s);
    Shortcut(u"Alpha/Z.url"_s, "http://alpha/z");
    Shortcut(u"Alpha/Same.url"_s, "http://alpha/same");
    Shortcut(u"Alpha/Deeper/Deep.url"_s, "http://deep/");
    Folder(u"beta"_s);
    Shortcut(u"beta/b2.url"_s, "http://beta/lower");
    Shortcut(u"beta/B2.url"_s, "http://beta/upper");
    Folder(u"Zeta"_s);
    Shortcut(u"Zeta/Same.url"_s, "http://zeta/same");
    Folder(u"Empty folder"_s);
    ASSERT_TRUE(QDir().mkpath(temp.filePath(u"Outside"_s)));
    support::WriteBytes(temp.filePath(u"Outside/o.url"_s), "[InternetShortcut]\nURL=http://o/");
    Link(u"Outside"_s, temp.filePath(u"Outside"_s));
    Link(u"Loop"_s, root);
    Link(u"Gone"_s, temp.filePath(u"gone"_s));

    const QStringList expected = {
        u".hidden   http://hidden/"_s,
        u"   http://only-extension/"_s,
        u"a   http://a/"_s,
        u"B   http://b/"_s,
        u"Linked   http://linked/"_s,
        u"Long   "_s + QString::fromLatin1(longAddress),
        u"Same   http://alpha/same"_s,
        u"Z   http://alpha/z"_s,
        u"Deep   http://deep/"_s,
        u"B2   http://beta/upper"_s,
        u"b2   http://beta/lower"_s,
        u"Same   http://zeta/same"_s,
    };
    EXPECT_EQ(Scan(), expected);
}

// A scan that hangs can't be stopped from here; the test program ends, so that the failure is
// seen at once and the other tests don't wait behind it.
QStringList ScanWithin(const QString& root, std::chrono::seconds limit) {
    std::packaged_task<QStringList()> scan([root] { return importing::ScanFavoritesFolder(root); });
    std::future<QStringList> entries = scan.get_future();
    std::thread(std::move(scan)).detach();
    if (entries.wait_for(limit) != std::future_status::ready) {
        std::fputs("the Favorites scan did not end: it would freeze the window\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return entries.get();
}

// A shortcut is read only when it is a regular file after its links, and no bigger than any real
// shortcut gets (1 MiB).
TEST_F(FavoritesScan, ReadsOnlyRegularFilesOfAShortcutsSize) {
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://example.com/\r\n";
    const QString pipe = temp.filePath(u"pipe"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    Link(u"To a pipe.url"_s, pipe);
    Link(u"To zeros.url"_s, u"/dev/zero"_s);
    Link(u"To random bytes.url"_s, u"/dev/urandom"_s);
    const struct {
        const char* name;
        qint64 size;
    } padded[] = {{"At the limit.url", 1024 * 1024}, {"Past the limit.url", 1024 * 1024 + 1}};
    for (const auto& file : padded) {
        const QString path = Path(QString::fromLatin1(file.name));
        support::WriteBytes(path, shortcut);
        ASSERT_TRUE(QFile::resize(path, file.size)) << file.name;
    }
    Shortcut(u"Plain.url"_s, "http://plain/");

    EXPECT_EQ(ScanWithin(root, std::chrono::seconds(20)),
              QStringList({u"At the limit   http://example.com/"_s, u"Plain   http://plain/"_s}));
}

TEST_F(FavoritesScan, TakesFreedesktopLinkFilesAmongTheShortcuts) {
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"Café.desktop", "[Desktop Entry]\nType=Link\nName=Café\nURL=https://café.example/\n"},
        {"Beta.url", "[InternetShortcut]\r\nURL=http://beta/\r\n"},
        {"App.desktop", "[Desktop Entry]\nType=Application\nExec=app\nURL=https://app/\n"},
        {"Other.desktop", "[Desktop Action x]\nURL=https://other/\n[Desktop Entry]\nType=Link\n"},
        {"Upper.DESKTOP", "[Desktop Entry]\nType=Link\nURL=https://upper/\n"},
        {"Docs.desktop", "[Desktop Entry]\r\nType = Link\r\nURL=https://docs/\r\n"},
    };
    for (const auto& [name, bytes] : files)
        support::WriteBytes(Path(QString::fromUtf8(name)), bytes);

    EXPECT_EQ(Scan(), QStringList({u"Beta   http://beta/"_s, u"Café   https://café.example/"_s,
                                   u"Docs   https://docs/"_s}));
}

TEST_F(FavoritesScan, SkipsAFolderOrFileThatCantBeReadAndGoesOn) {
    Shortcut(u"Locked.url"_s, "http://locked/");
    Shortcut(u"Readable.url"_s, "http://readable/");
    Folder(u"Closed"_s);
    Shortcut(u"Closed/c.url"_s, "http://closed/");
    Folder(u"Open"_s);
    Shortcut(u"Open/o.url"_s, "http://open/");
    ASSERT_EQ(chmod(QFile::encodeName(Path(u"Locked.url"_s)).constData(), 0), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Path(u"Closed"_s)).constData(), 0), 0);
    const auto reopen =
        qScopeGuard([&] { chmod(QFile::encodeName(Path(u"Closed"_s)).constData(), 0755); });

    QStringList entries;
    {
        const WithoutFileModeOverride asAnyUser;
        QFile locked(Path(u"Locked.url"_s));
        if (locked.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this process reads files whatever their mode";
        entries = Scan();
    }

    EXPECT_EQ(entries, QStringList({u"Readable   http://readable/"_s, u"o   http://open/"_s}));
}

TEST_F(FavoritesScan, AnEmptyOrMissingFolderGivesNoEntries) {
    EXPECT_EQ(Scan(), QStringList());
    EXPECT_EQ(importing::ScanFavoritesFolder(temp.filePath(u"missing"_s)), QStringList());
}

} // namespace
