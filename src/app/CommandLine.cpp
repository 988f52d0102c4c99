#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <span>

namespace app {
namespace {

struct Parser {
    Parser() {
        parser.setApplicationDescription(
            QStringLiteral("A slim bar of bookmarks at the top right of the screen."));
        parser.addOptions({help, version, exportTo, importFrom, list, find, searchService});
        parser.addPositionalArgument(QStringLiteral("TEXT"),
                                     QStringLiteral("What --find types, when given."),
                                     QStringLiteral("[TEXT]"));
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
    const QCommandLineOption find{
        QStringLiteral("find"),
        QStringLiteral("Brings the bar up, the running one or a new one, with the find started "
                       "and TEXT typed.")};
    // The session bus starts the program with it; a person has no need to.
    const QCommandLineOption searchService{
        QStringLiteral("search-service"),
        QStringLiteral("Answers the desktop's search (KRunner, GNOME Shell) from the list "
                       "without a window, while no bar runs; the session bus starts it, and it "
                       "ends after a minute unused.")};
};

// The options that the application takes out of the command line when it is made. Each may
// start with one dash or two.
constexpr QStringView ToolkitOptionsWithValue[] = {
    // QGuiApplication's, with the X names of three of them
    u"platform", u"platformpluginpath", u"platformtheme", u"plugin", u"qwindowgeometry",
    u"qwindowtitle", u"qwindowicon", u"session", u"style", u"geometry", u"title", u"icon",
    // QApplication's
    u"stylesheet",
    // the X11 platform's
    u"display", u"name", u"visual"};
constexpr QStringView ToolkitFlags[] = {u"reverse", u"testability", u"widgetcount", u"nograb",
                                        u"dograb"};
constexpr QStringView ToolkitOptionsWithJoinedValue[] = {u"style=", u"stylesheet=",
                                                         u"qmljsdebugger="};

// The option's name without its dashes; empty for what is no option.
QStringView OptionName(const QString& argument) {
    if (argument.startsWith(QStringLiteral("--")))
        return QStringView(argument).mid(2);
    if (argument.startsWith(u'-'))
        return QStringView(argument).mid(1);
    return {};
}

bool IsAmong(QStringView name, std::span<const QStringView> names) {
    return std::ranges::find(names, name) != names.end();
}

bool HasJoinedValue(QStringView name) {
    return std::ranges::any_of(ToolkitOptionsWithJoinedValue,
                               [name](QStringView prefix) { return name.startsWith(prefix); });
}

// The arguments without the toolkit's options; nothing, with the reason, when one of them lacks
// its value.
std::optional<QStringList> WithoutToolkitOptions(const QStringList& arguments, QString& error) {
    QStringList ours = arguments.mid(0, 1);
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        // What follows "--" is the program's own: a find's text may begin with a dash.
        if (arguments[index] == u"--") {
            ours.append(arguments.mid(index));
            break;
        }
        const QStringView name = OptionName(arguments[index]);
        if (name.isEmpty()) {
            ours.append(arguments[index]);
        } else if (IsAmong(name, ToolkitOptionsWithValue)) {
            if (++index == arguments.size()) {
                error = QStringLiteral("Missing value after '%1'.").arg(arguments.back());
                return std::nullopt;
            }
        } else if (!IsAmong(name, ToolkitFlags) && !HasJoinedValue(name)) {
            ours.append(arguments[index]);
        }
    }
    return ours;
}

QString Absolute(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    Parser options;
    QCommandLineParser& parser = options.parser;
    CommandLine commandLine;
    commandLine.command = QFileInfo(arguments.value(0)).fileName();
    if (commandLine.command.isEmpty())
        commandLine.command = QStringLiteral("tarnwick");
    const std::optional<QStringList> ours = WithoutToolkitOptions(arguments, commandLine.error);
    if (!ours)
        return commandLine;
    if (!parser.parse(*ours))
        commandLine.error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty() && !parser.isSet(options.find))
        commandLine.error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
    else if (parser.isSet(options.exportTo) && parser.isSet(options.importFrom))
        commandLine.error = QStringLiteral("--export and --import can't be given together.");
    else if (parser.isSet(options.find) &&
             (parser.isSet(options.exportTo) || parser.isSet(options.importFrom)))
        commandLine.error = QStringLiteral("--find can't be given with --export or --import.");
    else if (parser.isSet(options.searchService) &&
             (parser.isSet(options.exportTo) || parser.isSet(options.importFrom) ||
              parser.isSet(options.find)))
        commandLine.error =
            QStringLiteral("--search-service can't be given with --export, --import or --find.");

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
    } else if (parser.isSet(options.searchService)) {
        commandLine.action = CommandLine::Action::SearchService;
    }
    commandLine.listFile = Absolute(parser.value(options.list));
    if (parser.isSet(options.find))
        commandLine.find = parser.positionalArguments().join(u' ');
    return commandLine;
}

QString UsageLine(const QString& command) {
    return QStringLiteral("Usage: %1 [--list FILE] [--export FILE | --import FILE | --find "
                          "[TEXT]] [--help] [--version]\n")
        .arg(command);
}

// The parser's own first line names the program by the path that it was started with.
QString HelpText(const QString& command) {
    const QString help = Parser().parser.helpText();
    return UsageLine(command) + help.mid(help.indexOf(u'\n') + 1);
}

QString VersionText() {
    return QStringLiteral("tarnwick " TARNWICK_VERSION "\n");
}

} // namespace app
