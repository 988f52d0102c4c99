#include "app/CommandLine.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QDir>
#include <gtest/gtest.h>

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
    };
    for (const QStringList& arguments : cases) {
        const CommandLine parsed = app::ParseCommandLine(QStringList{S("tarnwick")} + arguments);
        EXPECT_NE(parsed.error, QString()) << arguments.join(u' ').toStdString();
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const QString help = app::HelpText();
    for (const char* option :
         {"--export <FILE>", "--import <FILE>", "--list <FILE>", "--help", "--version"})
        EXPECT_TRUE(help.contains(S(option))) << option;
    EXPECT_EQ(app::VersionText(), S("tarnwick " TARNWICK_VERSION "\n"));
}

} // namespace
