/*
 * Tests the lower-level Firefox readers: decompressing the compressed session format, turning
 * session JSON into the open tabs of each window, reading profile paths from profiles.ini text,
 * listing profile roots, and telling whether a profile's lock belongs to a live process. Each
 * reader is fed hand-made input. Malformed input must give nullopt or an empty result instead of a
 * crash. support::MozLz4 produces compressed input for the round-trip and damage cases.
 */
#include "browsers/FirefoxProfiles.h"
#include "browsers/FirefoxSession.h"
#include "browsers/MozLz4.h"
#include "support/FirefoxProfile.h"
#include "support/Printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using browsers::WindowTabs;

// Two open windows, one of them with a closed tab, and a closed window. The first tab went back
// in its history, so it shows its first entry, not its last.
constexpr const char* Session = R"({
  "version": ["sessionrestore", 1],
  "windows": [
    {"tabs": [
       {"entries": [{"url": "https://back.example/"}, {"url": "https://forward.example/"}],
        "index": 1},
       {"entries": [{"url": "about:blank"}], "index": 1},
       {"entries": [{"url": "http://one.example/"}, {"url": "https://two.example/"}]}],
     "_closedTabs": [{"state": {"entries": [{"url": "https://closed-tab.example/"}]}}],
     "selected": 2},
    {"tabs": [{"entries": [{"url": "https://second-window.example/"}], "index": 1}]}
  ],
  "_closedWindows": [
    {"tabs": [{"entries": [{"url": "https://closed-window.example/"}], "index": 1}]}
  ],
  "selectedWindow": 1
})";

// The decompressor must return exactly what support::MozLz4 compressed, including empty input.
TEST(MozLz4, GivesBackWhatFirefoxCompressed) {
    const QByteArray json(Session);
    EXPECT_EQ(browsers::DecompressMozLz4(support::MozLz4(json)), json);
    EXPECT_EQ(browsers::DecompressMozLz4(support::MozLz4({})), QByteArray());
}

// Twenty copies of the session make a block large enough that cutting at half its size lands
// inside the compressed data.
TEST(MozLz4, RefusesWhatIsNotAWholeBlockOfTheStatedSize) {
    const QByteArray good = support::MozLz4(QByteArray(Session).repeated(20));
    QByteArray otherMagic = good;
    // Byte 6 lies within the leading magic text, so this file is of another format.
    otherMagic[6] = '1';
    QByteArray sizeTooBig = good;
    // Byte 8 begins the stated-size field. Raising or lowering it by one makes the stated size
    // disagree with what the block really decodes to.
    sizeTooBig[8] = static_cast<char>(sizeTooBig[8] + 1);
    QByteArray sizeTooSmall = good;
    sizeTooSmall[8] = static_cast<char>(sizeTooSmall[8] - 1);
    QByteArray hugeSize = good;
    // The size field is set to a very large value that the block cannot fill.
    hugeSize.replace(8, 4, "\xFF\xFF\xFF\x7F");
    QByteArray flipped = good;
    flipped[good.size() / 2] = static_cast<char>(~flipped[good.size() / 2]);
    // The cases are: no bytes, a magic without its size, a header with no block, a block short by
    // one byte, half a file, a wrong magic, sizes one too many or too few, and a huge size.
    const QByteArray cases[] = {
        {},
        "mozLz40",
        good.first(12),
        good.first(good.size() - 1),
        good.first(good.size() / 2),
        otherMagic,
        sizeTooBig,
        sizeTooSmall,
        hugeSize,
    };
    for (const QByteArray& file : cases)
        EXPECT_EQ(browsers::DecompressMozLz4(file), std::nullopt) << file.size();
    // A flipped byte inside the block may still decode; it must never read or write outside.
    const auto decoded = browsers::DecompressMozLz4(flipped);
    // The size is checked only when decoding succeeds. The real test is that decoding the damaged
    // block completes without a memory fault.
    if (decoded) {
        EXPECT_EQ(decoded->size(), QByteArray(Session).repeated(20).size());
    }
}

// The index counts entries from 1, so the first tab shows its first entry. A tab without an index
// shows its last entry. Closed tabs and closed windows are left out, and the selected fields do
// not change the order.
TEST(FirefoxSession, ListsEachOpenTabAtItsCurrentEntryWindowByWindow) {
    EXPECT_EQ(browsers::SessionWindows(Session),
              (std::vector<WindowTabs>{
                  {u"https://back.example/"_s, u"about:blank"_s, u"https://two.example/"_s},
                  {u"https://second-window.example/"_s}}));
}

// Non-JSON text, a non-object root, a windows value that is not an array, and tabs or windows of
// the wrong type must all give nothing. A tab without an addressed entry adds nothing, and a
// truncated document gives nothing even though it begins with a url.
TEST(FirefoxSession, TakesOddTabsAndOtherTextWithoutFault) {
    const struct {
        const char* json;
        std::vector<WindowTabs> windows;
    } cases[] = {
        {"", {}},
        {"[1, 2]", {}},
        {R"({"windows": 5})", {}},
        {R"({"windows": [{"tabs": {}}, 7, {"tabs": [{"entries": []}]}]})", {}},
        // An index past either end shows the nearest entry.
        {R"({"windows": [{"tabs": [{"entries": [{"url": "a:1"}, {"url": "a:2"}], "index": 9},
                                   {"entries": [{"url": "b:1"}, {"url": "b:2"}], "index": 0},
                                   {"entries": [{"title": "no address"}]},
                                   {"entries": [{"url": "c:1"}], "index": "x"}]}]})",
         {{u"a:2"_s, u"b:1"_s, u"c:1"_s}}},
        {R"({"windows": [{"tabs": [{"entries": [{"url": "https://cut.example/"})", {}},
    };
    for (const auto& [json, windows] : cases)
        EXPECT_EQ(browsers::SessionWindows(json), windows) << json;
}

// Profiles come in file order, Profile1 before Profile0, not in number order. Only an IsRelative=1
// path is joined to the root. The Install and General sections are no profiles, a section without
// Path is skipped, and section and key names match in any case, with spaces around values trimmed.
// Both CRLF and LF line endings are read.
TEST(ProfilesIni, ListsTheProfilesInTheirOrderRelativeOnlyWhenMarkedSo) {
    const QByteArray ini = "[Install4F96D1932A9F858E]\r\nDefault=x.default\r\n\r\n"
                           "[Profile1]\r\nName=default\r\nIsRelative=1\r\nPath=x.default\r\n"
                           "Default=1\r\n\r\n"
                           "[Profile0]\r\nName=work\r\nIsRelative=0\r\nPath=/data/work\r\n\r\n"
                           "[General]\r\nStartWithLastProfile=1\r\nPath=not-a-profile\r\n"
                           "[Profile2]\nName=no path\nIsRelative=1\n"
                           "[profile3]\n path = y.esr \nisrelative=1";
    EXPECT_EQ(browsers::ProfilesOfIni(ini, u"/root"_s),
              (QStringList{u"/root/x.default"_s, u"/data/work"_s, u"/root/y.esr"_s}));
}

// Only membership is checked, except that the XDG config root must come first.
TEST(ProfilesIni, AreLookedForInEveryRootOfTheFamily) {
    const QStringList roots = browsers::FirefoxProfileRoots(u"/home/u"_s, u"/cfg"_s);
    for (const QString& root :
         {u"/cfg/mozilla/firefox"_s, u"/home/u/.mozilla/firefox"_s,
          u"/home/u/snap/firefox/common/.mozilla/firefox"_s,
          u"/home/u/.var/app/org.mozilla.firefox/.mozilla/firefox"_s, u"/home/u/.librewolf"_s,
          u"/home/u/.zen"_s, u"/home/u/.var/app/app.zen_browser.zen/.zen"_s, u"/home/u/.floorp"_s,
          u"/home/u/.waterfox"_s})
        EXPECT_TRUE(roots.contains(root)) << root.toStdString();
    EXPECT_EQ(roots.first(), u"/cfg/mozilla/firefox"_s);
}

// Beside a live and a dead process, a profile is also tried with no lock, a link whose target is
// no process id, and a plain empty file as its lock. Only the live one counts as in use.
TEST(ProfileLock, IsHeldOnlyByAProcessThatLives) {
    QTemporaryDir profiles;
    ASSERT_TRUE(profiles.isValid());
    const auto profile = [&](const char* name) {
        return profiles.filePath(QString::fromUtf8(name));
    };
    for (const char* name : {"live", "dead", "none", "odd", "file"})
        ASSERT_TRUE(QDir().mkpath(profile(name)));
    support::WriteLock(profile("live"), QCoreApplication::applicationPid());
    support::WriteLock(profile("dead"), support::DeadPid());
    ASSERT_TRUE(QFile::link(u"no-pid-here"_s, profile("odd") + u"/lock"_s));
    QFile plain(profile("file") + u"/lock"_s);
    // Opening the file for writing creates it empty.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    EXPECT_TRUE(browsers::ProfileInUse(profile("live")));
    for (const char* name : {"dead", "none", "odd", "file"})
        EXPECT_FALSE(browsers::ProfileInUse(profile(name))) << name;
}

} // namespace
