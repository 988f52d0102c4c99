#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace app {
namespace {

struct Parser {
    Parser() {
        parser.setApplicationDescription(
            QStringLiteral("A slim bar of bookmarks at the top right of the screen."));
        parser.addOptions({help, version, exportTo, importFrom, list});
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends.")};
    const QCommandLineOption exportTo{
        QStringLiteral("export"),
        QStringLiteral("Writes the list to FILE as a bookmarks HTML file that browsers import, "
                       "or as a list file when FILE ends in .dat, and ends."),
        QStringLiteral("FILE")};
    const QCommandLineOption importFrom{
        QStringLiteral("import"),
        QStringLiteral("Adds the groups of FILE, a bookmarks HTML file or a list file, after the "
                       "list's own, merging a group of the same name, and ends."),
        QStringLiteral("FILE")};
    const QCommandLineOption list{
        QStringLiteral("list"),
        QStringLiteral("Keeps the list in FILE in place of the program's own list file."),
        QStringLiteral("FILE")};
};

QString Absolute(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    Parser options;
    QCommandLineParser& parser = options.parser;
    CommandLine commandLine;
    if (!parser.parse(arguments))
        commandLine.error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        commandLine.error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
    else if (parser.isSet(options.exportTo) && parser.isSet(options.importFrom))
        commandLine.error = QStringLiteral("--export and --import can't be given together.");

    if (parser.isSet(options.help)) {
        commandLine.action = CommandLine::Action::Help;
    } else if (parser.isSet(options.version)) {
        commandLine.action = CommandLine::Action::Version;
    } else if (parser.isSet(options.exportTo)) {
        commandLine.action = CommandLine::Action::Export;
        commandLine.file = Absolute(parser.value(options.exportTo));
    } else if (parser.isSet(options.importFrom)) {
        commandLine.action = CommandLine::Action::Import;
        commandLine.file = Absolute(parser.value(options.importFrom));
    }
    commandLine.listFile = Absolute(parser.value(options.list));
    return commandLine;
}

QString HelpText() {
    return Parser().parser.helpText();
}

QString VersionText() {
    return QStringLiteral("tarnwick " TARNWICK_VERSION "\n");
}

} // namespace app
