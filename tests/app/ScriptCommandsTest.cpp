/*
 * Tests app::ExportList, app::ImportIntoList and app::ListLocationFor in-process, with the
 * program's output and error streams caught in two strings so that each message can be compared
 * whole. The fixture makes a temporary folder with a "synced" subfolder and writes a four-line
 * list there before each test. Each test writes its input files, runs a command through Export or
 * Import, and then checks the returned exit code, the list file's bytes and the exact text on both
 * streams. Both commands read and write the same list path.
 */
#include "app/ScriptCommands.h"
#include "store/BookmarksHtml.h"
#include "store/ListFile.h"
#include "support/FakeDialogs.h"
#include "support/FileRights.h"
#include "support/FileSizeLimit.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using support::Line;
using support::S;

class ScriptCommands : public testing::Test {
protected:
    // Runs after every member is built, so the "synced" folder already exists when the list is
    // written into it.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        support::WriteListFileLines(ListPath(), ListLines);
    }

    QString Path(const char* name) const { return folder.filePath(S(name)); }
    QString ListPath() const { return Path("synced/AddressList.dat"); }
    // The same path serves as both the read and the write location, so an import changes the very
    // file that later reads check.
    app::ListLocation List() const { return {ListPath(), ListPath()}; }

    // Returns the command's exit code; what it prints lands in outText and errText, which build up
    // over a test unless cleared.
    int Export(const char* name) { return app::ExportList(List(), Path(name), out, err); }
    int Import(const char* name) { return app::ImportIntoList(List(), Path(name), out, err); }

    QTemporaryDir folder;
    // Members are built in the order they are declared, so this must come after folder; it makes
    // the list's folder before SetUp writes the list.
    const bool made = QDir(folder.path()).mkdir(S("synced"));
    // Two groups with one address each. Their group lines come before all entry lines, which is
    // the order the expected lists below keep.
    const QStringList ListLines = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                                   Line("ZU01 01", "a http://a/"), Line("ZU02 01", "t http://t/")};
    QString outText;
    QString errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
};

TEST_F(ScriptCommands, ExportWritesTheListAsABookmarksFileOrAsAListFile) {
    ASSERT_EQ(Export("out.html"), 0);
    // The test expects the .html target to read back as bookmarks and the Addr-out.dat target to
    // read back as list lines.
    ASSERT_EQ(Export("Addr-out.dat"), 0);

    const auto folders = store::ReadBookmarksHtml(Path("out.html"));
    ASSERT_TRUE(folders);
    ASSERT_EQ(folders->size(), 2u);
    EXPECT_EQ(folders->at(1).name, S("Tools"));
    EXPECT_EQ(folders->at(1).bookmarks.at(0).url, S("http://t/"));
    // A written list read back ends with one empty entry, and every expected line list in these
    // tests ends with one.
    EXPECT_EQ(store::ReadListLines(Path("Addr-out.dat")), ListLines + QStringList{S("")});
    EXPECT_EQ(outText, S("Exported 2 URLs in 2 groups to %1.\nExported 2 URLs in 2 groups to %2.\n")
                           .arg(Path("out.html"), Path("Addr-out.dat")));
    EXPECT_EQ(errText, QString());
}

TEST_F(ScriptCommands, ImportMergesAGroupOfTheSameNameAndSaysWhatItLeftOut) {
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL>"
                      "<DT><H3>News</H3><DL><DT><A HREF=\"http://a/\">again</A>"
                      "<DT><A HREF=\"http://b/\">b</A></DL>"
                      "<DT><H3>Fresh</H3><DL>";
    for (int number = 1; number <= 100; ++number)
        html += "<DT><A HREF=\"http://f/" + QByteArray::number(number) + "\">f</A>";
    html += "</DL></DL>";
    support::WriteBytes(Path("in.html"), html);

    ASSERT_EQ(Import("in.html"), 0);

    const std::optional<QStringList> lines = store::ReadListLines(ListPath());
    ASSERT_TRUE(lines);
    // News merges into ZU01 rather than becoming a new group, so b becomes ZU01 02, and Fresh
    // takes the next free number, ZU03.
    EXPECT_EQ(lines->mid(0, 5),
              (QStringList{Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU03", "Fresh"),
                           Line("ZU01 01", "a http://a/"), Line("ZU01 02", "b http://b/")}));
    // 3 group lines, News's a and b, Tools's t, 99 of Fresh's 100 addresses, and the trailing
    // empty entry: 106 in all.
    EXPECT_EQ(lines->size(), 3 + 2 + 1 + 99 + 1);
    // 100 URLs are b plus 99 of Fresh; only Fresh is new, and News is the one group already there.
    EXPECT_EQ(outText,
              S("Imported 100 URLs and 1 new groups into %1 (1 already there).\n").arg(ListPath()));
    EXPECT_TRUE(errText.startsWith(S("tarnwick: 1 bookmarks left out"))) << errText.toStdString();
}

// An address and a name in any script go into the list and out of it whole: the address is
// the same address, not one with question marks that leads elsewhere.
TEST_F(ScriptCommands, TextsInAnyScriptSurviveImportAndExport) {
    // A group name and an address path in Cyrillic, with a charset declaration of UTF-8.
    support::WriteBytes(Path("in.html"),
                        "<!DOCTYPE NETSCAPE-Bookmark-file-1><META HTTP-EQUIV=\"Content-Type\" "
                        "CONTENT=\"text/html; charset=UTF-8\"><DL><DT><H3>\u0413\u043e\u0440\u043e"
                        "\u0434\u0430</H3><DL><DT><A HREF=\"https://ru.wikipedia.org/wiki/\u041c"
                        "\u043e\u0441\u043a\u0432\u0430\">\u041c\u043e\u0441\u043a\u0432\u0430"
                        "</A></DL></DL>");

    ASSERT_EQ(Import("in.html"), 0);
    ASSERT_EQ(Export("out.html"), 0);
    ASSERT_EQ(Export("Addr-out.dat"), 0);

    const QString moscow = S("\u041c\u043e\u0441\u043a\u0432\u0430");
    const QString url = S("https://ru.wikipedia.org/wiki/") + moscow;
    EXPECT_EQ(store::ReadListLines(ListPath())->at(2),
              Line("ZU03", "\u0413\u043e\u0440\u043e\u0434\u0430"));
    EXPECT_EQ(store::ReadListLines(Path("Addr-out.dat"))->at(5),
              store::EntryLine(S("ZU03 01"), moscow + u' ' + url));
    const auto folders = store::ReadBookmarksHtml(Path("out.html"));
    ASSERT_TRUE(folders);
    ASSERT_EQ(folders->size(), 3u);
    ASSERT_EQ(folders->at(2).bookmarks.size(), 1u);
    EXPECT_EQ(folders->at(2).bookmarks.front().url, url);
    EXPECT_EQ(folders->at(2).bookmarks.front().title, moscow);
}

// A sync tool carries every write of the list to the other machines: an import that adds
// nothing leaves the file as it was, in the order its lines had and with its time.
TEST_F(ScriptCommands, AnImportThatAddsNothingLeavesTheListFileUntouched) {
    // Writes the list with its groups and its entries each in reversed order, so that a rewrite in
    // the usual order would show up as changed bytes.
    support::WriteListFileLines(ListPath(),
                                {ListLines[1], ListLines[0], ListLines[3], ListLines[2]});
    const QDateTime written(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    {
        // The modification time is set on an open file, and the file is closed at the end of this
        // block, before the import runs.
        QFile list(ListPath());
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        ASSERT_TRUE(list.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QByteArray before = support::ReadBytes(ListPath());
    support::WriteBytes(Path("in.html"),
                        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Tools</H3><DL>"
                        "<DT><A HREF=\"http://t/\">again</A></DL><DT><H3>News</H3><DL>"
                        "<DT><A HREF=\"http://a/\">a</A></DL></DL>");

    // Both imported addresses are already in their groups, so nothing is new.
    ASSERT_EQ(Import("in.html"), 0);

    EXPECT_TRUE(support::ReadBytes(ListPath()) == before)
        << store::ReadListLines(ListPath()).value_or(QStringList()).join(u'\n').toStdString();
    // Both times are turned into ISO text to the second and the file's time is taken in UTC, so
    // the comparison does not depend on the local zone.
    EXPECT_EQ(QFileInfo(ListPath()).lastModified().toUTC().toString(Qt::ISODate),
              written.toString(Qt::ISODate));
    EXPECT_EQ(outText,
              S("Imported 0 URLs and 0 new groups into %1 (2 already there).\n").arg(ListPath()));
}

TEST_F(ScriptCommands, ImportOfAListFileAddsItsGroups) {
    // The other list numbers its Tools group ZU01, but the import matches groups by name, so u
    // joins Tools, which is ZU02 here.
    support::WriteListFileLines(Path("Addr-other.dat"),
                                {Line("ZU01", "Tools"), Line("ZU01 01", "u http://u/")});

    ASSERT_EQ(Import("Addr-other.dat"), 0);

    EXPECT_EQ(store::ReadListLines(ListPath())->mid(3, 2),
              (QStringList{Line("ZU02 01", "t http://t/"), Line("ZU02 02", "u http://u/")}));
}

// A list whose folder is not there yet, or a link to a list that is not there yet, is not
// filled with the example list of a first start: that would take the real list's place.
TEST_F(ScriptCommands, AListThatIsNotThereYetGetsNoImport) {
    support::WriteBytes(Path("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>G</H3>"
                                         "<DL><DT><A HREF=\"http://g/\">g</A></DL></DL>");
    // The link points into a folder that does not exist, so it dangles.
    ASSERT_TRUE(QFile::link(Path("later/AddressList.dat"), Path("link.dat")));
    for (const char* list : {"later/AddressList.dat", "link.dat"}) {
        // Cleared each round so that the message checked is only that case's.
        errText.clear();
        EXPECT_EQ(app::ImportIntoList({Path(list), Path(list)}, Path("in.html"), out, err), 1)
            << list;
        EXPECT_TRUE(errText.contains(S("is not there yet"))) << list;
        // The refused import must not make the list's folder either.
        EXPECT_FALSE(QFileInfo::exists(Path("later"))) << list;
    }
}

// Neither a file that can't be read nor one that can't be written changes the list, and each
// says why and ends with an error.
TEST_F(ScriptCommands, ABadFileChangesNothingAndEndsWithAnError) {
    support::WriteBytes(Path("page.html"), "<html><a href=\"http://a/\">a</a></html>");
    // A folder with a bookmarks file's name, to be refused as a source and as a target.
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("folder.html")));
    const QByteArray listBefore = support::ReadBytes(ListPath());
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"missing import", [&] { return Import("missing.html"); }},
        {"no bookmarks file", [&] { return Import("page.html"); }},
        {"a folder to import", [&] { return Import("folder.html"); }},
        {"a folder to export to", [&] { return Export("folder.html"); }},
        {"into a folder", [&] { return Export("nowhere/out.html"); }},
    };
    for (const auto& [name, run] : cases) {
        errText.clear();
        EXPECT_EQ(run(), 1) << name;
        EXPECT_TRUE(errText.startsWith(S("tarnwick: "))) << name;
        EXPECT_EQ(support::ReadBytes(ListPath()), listBefore) << name;
    }
    // The failed export into a missing folder made no folders on its way.
    EXPECT_FALSE(QFile::exists(Path("nowhere")));
    EXPECT_EQ(outText, QString());
}

// The message names the file's own reason, so that a script's user knows what to mend.
TEST_F(ScriptCommands, AFileThatCantBeReadOrWrittenIsToldWithItsReason) {
    support::WriteBytes(Path("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>G</H3>"
                                         "<DL><DT><A HREF=\"http://g/\">g</A></DL></DL>");
    support::WriteBytes(Path("page.html"), "<html><a href=\"http://a/\">a</a></html>");
    // A copy of a good bookmarks file, which loses every right below so that only the lack of read
    // permission can make it fail.
    support::WriteBytes(Path("locked.html"), support::ReadBytes(Path("in.html")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("read-only")));
    // Uses ASSERT inside a lambda that returns nothing, which gtest allows; a failure ends only
    // the call, not the test.
    const auto setMode = [&](const char* name, QFileDevice::Permissions mode) {
        ASSERT_TRUE(QFile::setPermissions(Path(name), mode));
    };
    const QFileDevice::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    const QFileDevice::Permissions writableFolder = readOnlyFolder | QFile::WriteOwner;
    setMode("read-only", readOnlyFolder);
    setMode("locked.html", {});
    const QByteArray listBefore = support::ReadBytes(ListPath());
    struct Case {
        const char* name;
        std::function<int()> run;
        QString message;
    };
    const Case cases[] = {
        {"export into a folder without write permission",
         [&] { return Export("read-only/out.html"); },
         S("tarnwick: %1 can't be written: Permission denied; nothing was exported.\n")
             .arg(Path("read-only/out.html"))},
        {"export of a list file into a folder without write permission",
         [&] { return Export("read-only/Addr-out.dat"); },
         S("tarnwick: %1 can't be written: Permission denied; nothing was exported.\n")
             .arg(Path("read-only/Addr-out.dat"))},
        {"export into a missing folder", [&] { return Export("nowhere/out.html"); },
         S("tarnwick: %1 can't be written: No such file or directory; nothing was exported.\n")
             .arg(Path("nowhere/out.html"))},
        {"export onto a full disk",
         [&] {
             // While full lives, the export is expected to fail with the disk-full message; it
             // ends when the lambda returns.
             const support::FileSizeLimit full(16);
             return Export("out.html");
         },
         S("tarnwick: %1 can't be written: the disk is full; nothing was exported.\n")
             .arg(Path("out.html"))},
        {"import of a missing file", [&] { return Import("missing.html"); },
         S("tarnwick: %1 can't be read as a bookmarks HTML file: No such file or directory; the "
           "list is unchanged.\n")
             .arg(Path("missing.html"))},
        {"import of a missing list file", [&] { return Import("Addr-missing.dat"); },
         S("tarnwick: %1 can't be read as a bookmarks HTML file: No such file or directory; the "
           "list is unchanged.\n")
             .arg(Path("Addr-missing.dat"))},
        {"import of a file without read permission", [&] { return Import("locked.html"); },
         S("tarnwick: %1 can't be read as a bookmarks HTML file: Permission denied; the list is "
           "unchanged.\n")
             .arg(Path("locked.html"))},
        {"import of a file that holds no bookmarks", [&] { return Import("page.html"); },
         S("tarnwick: %1 can't be read as a bookmarks HTML file; the list is unchanged.\n")
             .arg(Path("page.html"))},
        {"import into a list whose folder has no write permission",
         [&] {
             // Rights are restored before returning, so the cases after this one still find the
             // list's folder writable.
             setMode("synced", readOnlyFolder);
             const int code = Import("in.html");
             setMode("synced", writableFolder);
             return code;
         },
         S("tarnwick: the list %1 can't be written: Permission denied; it is unchanged.\n")
             .arg(ListPath())},
        {"import into a list on a full disk",
         [&] {
             const support::FileSizeLimit full(16);
             return Import("in.html");
         },
         S("tarnwick: the list %1 can't be written: the disk is full; it is unchanged.\n")
             .arg(ListPath())},
        {"export of a list without read permission",
         [&] {
             // The list loses every right only for this export, then gets back the read and write
             // that the byte comparison after each case needs.
             setMode("synced/AddressList.dat", {});
             const int code = Export("out.html");
             setMode("synced/AddressList.dat", QFile::ReadOwner | QFile::WriteOwner);
             return code;
         },
         S("tarnwick: the list %1 can't be read: Permission denied; nothing was changed.\n")
             .arg(ListPath())},
    };
    {
        // The cases run only while asAnyUser lives; the checks after this block run once it has
        // ended.
        WithoutFileModeOverride asAnyUser;
        for (const Case& c : cases) {
            errText.clear();
            EXPECT_EQ(c.run(), 1) << c.name;
            EXPECT_EQ(errText, c.message) << c.name;
            EXPECT_EQ(support::ReadBytes(ListPath()), listBefore) << c.name;
        }
    }
    // Gives the folder its write right back; the next line checks that neither export into it left
    // a file behind.
    setMode("read-only", writableFolder);
    EXPECT_EQ(QDir(Path("read-only")).entryList(QDir::NoDotAndDotDot), QStringList());
    // Neither the full-disk export nor any other case left a partial out.html.
    EXPECT_FALSE(QFile::exists(Path("out.html")));
    EXPECT_EQ(outText, QString());
}

TEST_F(ScriptCommands, AListThatCantBeReadIsNeitherExportedNorImportedInto) {
    support::WriteBytes(Path("in.html"), "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>G</H3>"
                                         "<DL><DT><A HREF=\"http://g/\">g</A></DL></DL>");
    // A folder now stands where the list file was, so the list exists but can't be read as a file.
    ASSERT_TRUE(QFile::remove(ListPath()));
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("synced/AddressList.dat")));

    EXPECT_EQ(Export("out.html"), 1);
    EXPECT_EQ(Import("in.html"), 1);

    EXPECT_FALSE(QFile::exists(Path("out.html")));
    // The failed import left the folder where it was, not a list file in its place.
    EXPECT_TRUE(QFileInfo(ListPath()).isDir());
    EXPECT_EQ(outText, QString());
}

TEST(ListLocation, IsTheNamedListOrTheProgramsOwn) {
    // Both calls receive the same programFolder and the same program path.
    const support::ProgramFolderOnly programFolder;

    // A named list is used for both reading and writing, as is: /sync/mine.dat gives read and
    // write of /sync/mine.dat.
    const app::ListLocation named =
        app::ListLocationFor(S("/sync/mine.dat"), programFolder, S("/opt/tarnwick"));
    // With no name, AddressList.dat in the given program folder is used: /opt/tarnwick gives
    // /opt/tarnwick/AddressList.dat.
    const app::ListLocation own =
        app::ListLocationFor(QString(), programFolder, S("/opt/tarnwick"));

    EXPECT_EQ(named.read, S("/sync/mine.dat"));
    EXPECT_EQ(named.write, S("/sync/mine.dat"));
    EXPECT_EQ(own.read, S("/opt/tarnwick/AddressList.dat"));
    EXPECT_EQ(own.write, S("/opt/tarnwick/AddressList.dat"));
}

} // namespace
