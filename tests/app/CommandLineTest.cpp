#include "app/CommandLine.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using app::CommandLine;
using support::S;

TEST(CommandLine, TellsTheActionItsFileAndTheList) {
    using Action = CommandLine::Action;
    const QString here = QDir::currentPath() + u'/';
    const std::tuple<QStringList, Action, QString, QString> cases[] = {
        {{}, Action::ShowWindow, QString(), QString()},
        {{S("--export"), S("out.html")}, Action::Export, here + S("out.html"), QString()},
        {{S("--import"), S("/x/b.htm"), S("--list"), S("/l/list.dat")},
         Action::Import,
         S("/x/b.htm"),
         S("/l/list.dat")},
        {{S("--list"), S("synced/AddressList.dat")},
         Action::ShowWindow,
         QString(),
         here + S("synced/AddressList.dat")},
        {{S("--help")}, Action::Help, QString(), QString()},
        {{S("-h")}, Action::Help, QString(), QString()},
        {{S("--version")}, Action::Version, QString(), QString()},
        {{S("-v")}, Action::Version, QString(), QString()},
        {{S("--search-service")}, Action::SearchService, QString(), QString()},
        {{S("--search-service"), S("--list"), S("/l/list.dat")},
         Action::SearchService,
         QString(),
         S("/l/list.dat")},
        // The toolkit's own options, which the application takes when it is made.
        {{S("-platform"), S("xcb"), S("-display"), S(":1"), S("-geometry"), S("300x20+0+0"),
          S("-style"), S("Fusion"), S("-qwindowtitle"), S("Bar"), S("-reverse"), S("-session"),
          S("1a2b_3c"), S("--list"), S("/l/list.dat")},
         Action::ShowWindow,
         QString(),
         S("/l/list.dat")},
        {{S("--platform"), S("offscreen"), S("-style=Fusion"), S("-stylesheet"), S("bar.qss"),
          S("-plugin"), S("evdevmouse"), S("-platformtheme"), S("gtk3"), S("-nograb"),
          S("--export"), S("out.html")},
         Action::Export,
         here + S("out.html"),
         QString()},
    };
    for (const auto& [arguments, action, file, list] : cases) {
        const CommandLine parsed = app::ParseCommandLine(QStringList{S("tarnwick")} + arguments);
        EXPECT_EQ(parsed.action, action) << arguments.join(u' ').toStdString();
        EXPECT_EQ(parsed.file, file);
        EXPECT_EQ(parsed.listFile, list);
        EXPECT_EQ(parsed.error, QString());
    }
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
    const QStringList cases[] = {
        {S("--export")},
        {S("--bogus")},
        {S("--export"), S("a.html"), S("--import"), S("b.html")},
        {S("stray.html")},
        {S("--list")},
        {S("--find"), S("x"), S("--export"), S("a.html")},
        {S("--import"), S("b.html"), S("--find")},
        {S("--search-service"), S("--find"), S("x")},
        {S("--search-service"), S("--export"), S("a.html")},
        {S("--expor"), S("a.html")},
        // One of the toolkit's options, without its value.
        {S("-platform")},
    };
    for (const QStringList& arguments : cases) {
        const CommandLine parsed = app::ParseCommandLine(QStringList{S("tarnwick")} + arguments);
        EXPECT_NE(parsed.error, QString()) << arguments.join(u' ').toStdString();
    }
}

// --find takes what follows as the text that it types, words joined by one space; nothing
// follows for an empty find.
TEST(CommandLine, FindTakesTheTextThatFollows) {
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        {{}, std::nullopt},
        {{S("--find")}, S("")},
        {{S("--find"), S("maps")}, S("maps")},
        {{S("--find"), S("google"), S("maps")}, S("google maps")},
        {{S("--find"), S("café maps"), S("--list"), S("/l/list.dat")}, S("café maps")},
        {{S("--list"), S("/l/list.dat"), S("news"), S("--find")}, S("news")},
        // After "--" a word that looks like an option, the toolkit's too, is the text.
        {{S("--find"), S("--"), S("-style"), S("--list")}, S("-style --list")},
    };
    for (const auto& [arguments, find] : cases) {
        const CommandLine parsed = app::ParseCommandLine(QStringList{S("tarnwick")} + arguments);
        EXPECT_EQ(parsed.error, QString()) << arguments.join(u' ').toStdString();
        EXPECT_EQ(parsed.action, CommandLine::Action::ShowWindow);
        EXPECT_EQ(parsed.find, find) << arguments.join(u' ').toStdString();
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const QString help = app::HelpText(S("tarnwick"));
    for (const char* option : {"--export <FILE>", "--import <FILE>", "--list <FILE>", "--find",
                               "--search-service", "--help", "--version"})
        EXPECT_TRUE(help.contains(S(option))) << option;
    EXPECT_EQ(app::VersionText(), S("tarnwick " TARNWICK_VERSION "\n"));
}

// The help and the usage name the command as the user calls it, not the path that it was
// started with.
TEST(CommandLine, TheUsageNamesTheCommand) {
    for (const QString& program : {S("/usr/lib/tarnwick/tarnwick"), S("tarnwick")}) {
        const CommandLine parsed = app::ParseCommandLine({program, S("--help")});
        EXPECT_EQ(parsed.command, S("tarnwick"));
    }
    const QString usage = app::UsageLine(S("tarnwick"));
    EXPECT_TRUE(usage.startsWith(S("Usage: tarnwick [--list FILE]"))) << usage.toStdString();
    EXPECT_TRUE(usage.endsWith(u'\n'));
    EXPECT_EQ(usage.count(u'\n'), 1);
    EXPECT_TRUE(app::HelpText(S("tarnwick")).startsWith(usage));
}

} // namespace
