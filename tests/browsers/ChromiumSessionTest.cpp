/*
 * Checks ReadChromiumSession on logs built with ChromiumSessionWriter, each a header followed by
 * commands. The reader replays the commands to track windows, each tab's window and position, and
 * each tab's history and selected entry. It then lists the open windows' tabs in position order,
 * each with the address it shows. The tests cover a realistic log, the older format version, a
 * file cut at every byte, how the shown entry is chosen, and files that are unknown, encrypted or
 * damaged.
 */
#include "browsers/ChromiumSession.h"
#include "support/ChromiumSessionWriter.h"
#include "support/Printing.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using browsers::ReadChromiumSession;
using browsers::WindowTabs;
using support::ChromiumSessionWriter;

// A day of browsing as the browser logs it: two windows, tabs opened, navigated, gone back in,
// navigated anew after going back, moved, closed, and a whole window closed.
ChromiumSessionWriter Browsing() {
    ChromiumSessionWriter log;
    log.SetWindowType(1, 0);
    // Window 1: tabs 10, 11, 12.
    log.SetTabWindow(1, 10);
    log.SetTabIndexInWindow(10, 0);
    log.UpdateTabNavigation(10, 0, "https://news.example/", u"News"_s, 300);
    log.SetSelectedNavigationIndex(10, 0);
    log.SetTabWindow(1, 11);
    log.SetTabIndexInWindow(11, 1);
    log.SetPinnedState(11, true);
    log.UpdateTabNavigation(11, 0, "https://a.example/", u"A"_s);
    log.SetSelectedNavigationIndex(11, 0);
    log.UpdateTabNavigation(11, 1, "https://b.example/", u"B"_s);
    log.SetSelectedNavigationIndex(11, 1);
    log.UpdateTabNavigation(11, 2, "https://c.example/", u"C"_s);
    log.SetSelectedNavigationIndex(11, 2);
    log.SetTabWindow(1, 12);
    log.SetTabIndexInWindow(12, 2);
    log.UpdateTabNavigation(12, 0, "chrome://newtab/", u"New Tab"_s);
    log.SetSelectedNavigationIndex(12, 0);
    // Selecting a tab does not change the listing, which follows the positions set by
    // SetTabIndexInWindow.
    log.SetSelectedTabInIndex(1, 2);
    // Commands after the marker still apply, and the expected listing depends on every one of
    // them.
    log.InitialStateMarker();
    // Tab 11 goes back twice: it shows a.example, with b and c ahead of it.
    log.SetSelectedNavigationIndex(11, 1);
    log.SetSelectedNavigationIndex(11, 0);
    // Tab 12 goes back from its second page, then follows a link: the page ahead is pruned.
    log.UpdateTabNavigation(12, 1, "https://old.example/", u"Old"_s);
    log.SetSelectedNavigationIndex(12, 1);
    log.SetSelectedNavigationIndex(12, 0);
    // Removes one entry at index 1, the old page, so the new page written next takes index 1 and
    // is shown.
    log.TabNavigationPathPruned(12, 1, 1);
    log.UpdateTabNavigation(12, 1, "https://new.example/", u"New"_s);
    log.SetSelectedNavigationIndex(12, 1);
    // Tab 12 moves to the front.
    log.SetTabIndexInWindow(12, 0);
    log.SetTabIndexInWindow(10, 1);
    log.SetTabIndexInWindow(11, 2);
    // Window 2: tab 20 stays, tab 21 is closed.
    log.SetTabWindow(2, 20);
    log.SetTabIndexInWindow(20, 0);
    log.UpdateTabNavigation(20, 0, "file:///home/user/notes.html", u"Notes"_s);
    log.SetSelectedNavigationIndex(20, 0);
    log.SetTabWindow(2, 21);
    log.SetTabIndexInWindow(21, 1);
    log.UpdateTabNavigation(21, 0, "https://closed-tab.example/", u"Closed"_s);
    log.SetSelectedNavigationIndex(21, 0);
    log.TabClosed(21);
    // Window 3 and its tabs are closed.
    log.SetTabWindow(3, 30);
    log.SetTabIndexInWindow(30, 0);
    log.UpdateTabNavigation(30, 0, "https://closed-window.example/", u"Gone"_s);
    log.SetSelectedNavigationIndex(30, 0);
    // Closing the window drops tab 30 with it.
    log.WindowClosed(3);
    // A tab dragged out of window 1 into a window of its own.
    log.SetTabWindow(1, 13);
    log.SetTabIndexInWindow(13, 3);
    log.UpdateTabNavigation(13, 0, "https://dragged.example/", u"Dragged"_s);
    // The tab's second SetTabWindow wins: it leaves window 1 and forms window 4 alone, showing its
    // only entry since none was selected.
    log.SetTabWindow(4, 13);
    log.SetTabIndexInWindow(13, 0);
    return log;
}

// One vector per open window, with its tabs by position; window 3 and tab 21 are absent.
const std::vector<WindowTabs> BrowsingWindows = {
    {u"https://new.example/"_s, u"https://news.example/"_s, u"https://a.example/"_s},
    {u"file:///home/user/notes.html"_s},
    {u"https://dragged.example/"_s},
};

TEST(ChromiumSession, ListsTheOpenWindowsAndTheEntryThatEachOpenTabShows) {
    EXPECT_EQ(ReadChromiumSession(Browsing().Bytes()), BrowsingWindows);
}

TEST(ChromiumSession, ReadsTheOlderVersionWithoutMarkerAlike) {
    // Version 1 of the format is written without the initial marker, and a tab with no
    // SetTabIndexInWindow is still listed.
    ChromiumSessionWriter log(1);
    log.SetTabWindow(7, 1);
    log.UpdateTabNavigation(1, 0, "http://one.example/", u"One"_s);
    EXPECT_EQ(ReadChromiumSession(log.Bytes()),
              std::vector<WindowTabs>{{u"http://one.example/"_s}});
}

// A file cut anywhere reads as the commands that it holds whole: the browser may be writing the
// next one.
TEST(ChromiumSession, ACutFileReadsAsItsWholeCommands) {
    ChromiumSessionWriter log;
    // ends[0] is the size of the bare header; each later element is the size after one more
    // command is written.
    std::vector<qsizetype> ends{log.Bytes().size()};
    const std::vector<std::function<void()>> commands = {
        [&] { log.SetTabWindow(1, 5); },
        [&] { log.UpdateTabNavigation(5, 0, "https://first.example/", u"First"_s, 40); },
        [&] { log.SetTabWindow(1, 6); },
        [&] { log.UpdateTabNavigation(6, 0, "https://second.example/", u"Second"_s); },
        [&] { log.SetTabIndexInWindow(6, 0); },
        [&] { log.SetTabIndexInWindow(5, 1); },
        [&] { log.TabClosed(5); },
    };
    for (const auto& command : commands) {
        command();
        ends.push_back(log.Bytes().size());
    }
    const QByteArray bytes = log.Bytes();
    // A prefix shorter than the header reads as nothing.
    for (qsizetype cut = 0; cut < ends.front(); ++cut)
        EXPECT_TRUE(ReadChromiumSession(bytes.first(cut)).empty()) << "cut at " << cut;
    for (qsizetype cut = ends.front(); cut <= bytes.size(); ++cut) {
        // upper_bound finds the first end past the cut, and prev steps back to the last end at or
        // before it. For example, with ends {8, 20, 60} a cut at 30 is compared with the first 20
        // bytes.
        const qsizetype whole = *std::prev(std::upper_bound(ends.begin(), ends.end(), cut));
        // ASSERT stops at the first mismatch instead of reporting every later byte.
        ASSERT_EQ(ReadChromiumSession(bytes.first(cut)), ReadChromiumSession(bytes.first(whole)))
            << "cut at " << cut;
    }
    // Tab 5 was closed last, so only tab 6 remains.
    EXPECT_EQ(ReadChromiumSession(bytes), std::vector<WindowTabs>{{u"https://second.example/"_s}});
}

// Holds a name for the failure message, the commands run after the three entries are written, and
// the address then expected.
struct SelectionCase {
    const char* name;
    std::function<void(ChromiumSessionWriter&)> commands;
    QString shown;
};

// Tab 1 holds the entries 0, 1 and 3 (2 was never written) when the commands run.
const SelectionCase SelectionCases[] = {
    {"no selection yet: the first entry", [](auto&) {}, u"https://zero.example/"_s},
    {"a selected entry", [](auto& log) { log.SetSelectedNavigationIndex(1, 1); },
     u"https://one.example/"_s},
    {"a missing entry: the next one", [](auto& log) { log.SetSelectedNavigationIndex(1, 2); },
     u"https://three.example/"_s},
    {"beyond the entries: the last one", [](auto& log) { log.SetSelectedNavigationIndex(1, 9); },
     u"https://three.example/"_s},
    {"an entry written anew",
     [](auto& log) {
         log.SetSelectedNavigationIndex(1, 1);
         // Rewriting the selected index replaces its address.
         log.UpdateTabNavigation(1, 1, "https://one-again.example/", u"Again"_s);
     },
     u"https://one-again.example/"_s},
    {"pruned from the selected entry on: the one before",
     [](auto& log) {
         log.SetSelectedNavigationIndex(1, 1);
         // Removing entries from the selected one onwards leaves entry 0 as the last, and it is
         // shown.
         log.TabNavigationPathPruned(1, 1, 1);
     },
     u"https://zero.example/"_s},
    {"pruned before the selected entry: it moves down with it",
     [](auto& log) {
         log.SetSelectedNavigationIndex(1, 3);
         // Two entries are removed from index 0, so entry 3 moves to index 1 and the selection
         // moves from 3 to 1, still on three.
         log.TabNavigationPathPruned(1, 0, 2);
     },
     u"https://three.example/"_s},
    {"pruned from the front, as older versions wrote it",
     [](auto& log) {
         log.SetSelectedNavigationIndex(1, 1);
         // Command 11 with this payload is the older front-prune form; the expected address shows
         // the selection still lands on one.
         log.Command(11, QByteArray::fromHex("0100000001000000"));
     },
     u"https://one.example/"_s},
    {"pruned from the back, as older versions wrote it",
     [](auto& log) {
         log.SetSelectedNavigationIndex(1, 3);
         // Command 5 is the older back-prune form; after it, the selected index 3 shows zero.
         log.Command(5, QByteArray::fromHex("0100000001000000"));
     },
     u"https://zero.example/"_s},
};

TEST(ChromiumSession, ShowsTheEntryThatTheBrowserWouldShow) {
    for (const SelectionCase& test : SelectionCases) {
        // Each case starts from a fresh log, so one case's commands never reach the next.
        ChromiumSessionWriter log;
        log.SetTabWindow(1, 1);
        log.UpdateTabNavigation(1, 0, "https://zero.example/", u"0"_s);
        log.UpdateTabNavigation(1, 1, "https://one.example/", u"1"_s);
        // Leaving index 2 unwritten lets the missing-entry case check that the next entry is
        // chosen.
        log.UpdateTabNavigation(1, 3, "https://three.example/", u"3"_s);
        test.commands(log);
        EXPECT_EQ(ReadChromiumSession(log.Bytes()), std::vector<WindowTabs>{{test.shown}})
            << test.name;
    }
}

QByteArray WithVersion(QByteArray bytes, qint32 version) {
    // Overwrites the four little-endian bytes at offset 4, the version field; bytes is a copy, so
    // the caller's log is untouched.
    qToLittleEndian(version, bytes.data() + 4);
    return bytes;
}

struct DamageCase {
    const char* name;
    QByteArray bytes;
    std::vector<WindowTabs> listed;
};

// One open tab, then whatever follows it.
QByteArray OneTabThen(const std::function<void(ChromiumSessionWriter&)>& more) {
    ChromiumSessionWriter log;
    log.SetTabWindow(1, 1);
    log.UpdateTabNavigation(1, 0, "https://kept.example/", u"Kept"_s);
    more(log);
    return log.Bytes();
}

// In the damage cases a TabClosed follows the bad command, and the tab staying listed shows that
// reading stopped before it and kept what came earlier.
TEST(ChromiumSession, ListsNothingOfAnUnknownFileAndStopsAtADamagedCommand) {
    const std::vector<WindowTabs> kept = {{u"https://kept.example/"_s}};
    const QByteArray session = OneTabThen([](auto&) {});
    ChromiumSessionWriter another;
    another.SetTabWindow(1, 2);
    another.UpdateTabNavigation(2, 0, "https://after.example/", u"After"_s);
    const QByteArray after = another.Bytes();
    // The other-kind case alters only the first four bytes of a valid log. The size-0 case appends
    // two zero bytes as a command size, then the commands of after without their 8-byte header,
    // which are never read.
    const DamageCase cases[] = {
        {"empty", {}, {}},
        {"another kind of file", "PK\x03\x04" + session.sliced(4), {}},
        {"encrypted", WithVersion(session, 2), {}},
        {"encrypted with marker", WithVersion(session, 4), {}},
        {"a newer version", WithVersion(session, 5), {}},
        {"only the header", session.first(8), {}},
        {"an unknown command is skipped",
         OneTabThen([](auto& log) {
             // Command id 200 is not one the reader knows; it is passed over, and the commands
             // after it still count.
             log.Command(200, "whatever it holds");
             log.SetTabWindow(1, 2);
             log.UpdateTabNavigation(2, 0, "https://after.example/", u"After"_s);
         }),
         {{u"https://kept.example/"_s, u"https://after.example/"_s}}},
        {"a command of size 0 ends the file", session + QByteArray(2, '\0') + after.sliced(8),
         kept},
        {"a short fixed payload ends the file", OneTabThen([](auto& log) {
             log.Command(16, "\x01");
             log.TabClosed(1);
         }),
         kept},
        {"a pickle larger than its command ends the file", OneTabThen([](auto& log) {
             log.Command(6, QByteArray::fromHex("ff000000"
                                                "02000000"
                                                "00000000"));
             log.TabClosed(1);
         }),
         kept},
        {"an address longer than its pickle ends the file", OneTabThen([](auto& log) {
             log.Command(6, QByteArray::fromHex("0c000000"
                                                "02000000"
                                                "00000000"
                                                "ffffff7f"));
             log.TabClosed(1);
         }),
         kept},
        {"a negative address length ends the file", OneTabThen([](auto& log) {
             log.Command(6, QByteArray::fromHex("0c000000"
                                                "02000000"
                                                "00000000"
                                                "ffffffff"));
             log.TabClosed(1);
         }),
         kept},
        {"a tab with far more history than a browser keeps ends the file",
         OneTabThen([](auto& log) {
             // No entry is ever selected, so the tab shows kept.example at index 0 when reading
             // stops inside this run.
             for (int index = 1; index <= 1000; ++index)
                 log.UpdateTabNavigation(1, index, "https://many.example/", u"Many"_s);
             log.TabClosed(1);
         }),
         {{u"https://kept.example/"_s}}},
        {"a tab without window or without address is not listed", OneTabThen([](auto& log) {
             // Tab 2 gets an address but no window, tab 3 a window but an empty address, and tab 4
             // a window with no entries, so window 2 is not listed at all.
             log.UpdateTabNavigation(2, 0, "https://no-window.example/", u"Lost"_s);
             log.SetTabWindow(1, 3);
             log.UpdateTabNavigation(3, 0, "", u"Blank"_s);
             log.SetTabWindow(2, 4);
         }),
         kept},
    };
    for (const DamageCase& test : cases)
        EXPECT_EQ(ReadChromiumSession(test.bytes), test.listed) << test.name;
}

} // namespace
