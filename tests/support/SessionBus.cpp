/*
 * Runs a private dbus-daemon from a configuration written into a temporary folder and keeps the
 * address it prints. On and Call use that address, so Start must succeed first; until then
 * address_ is empty. OwnerProcess asks the bus daemon itself for a name's pid. QuotedStrings and
 * IsRunning read gdbus replies and /proc.
 */
#include "support/SessionBus.h"

#include <QFile>
#include <QRegularExpression>

#include <signal.h>

namespace support {

bool SessionBus::Start(std::string& error, const QStringList& serviceFolders,
                       const QProcessEnvironment& environment) {
    if (!folder_.isValid()) {
        error = "no temporary folder for the bus";
        return false;
    }
    QString folders;
    for (const QString& folder : serviceFolders)
        folders += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(folder.toHtmlEscaped());
    // The daemon creates its socket in the temporary folder. The default policy lets any
    // connection own any name, send to any destination and eavesdrop.
    const QString config = QStringLiteral("<busconfig>\n"
                                          "  <type>session</type>\n"
                                          "  <listen>unix:dir=%1</listen>\n"
                                          "%2"
                                          "  <policy context=\"default\">\n"
                                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                          "    <allow eavesdrop=\"true\"/>\n"
                                          "    <allow own=\"*\"/>\n"
                                          "  </policy>\n"
                                          "</busconfig>\n")
                               .arg(folder_.path().toHtmlEscaped(), folders);
    const QString configFile = folder_.filePath(QStringLiteral("session.conf"));
    QFile file(configFile);
    // QFile::write returns -1 on failure, which the check below 0 catches.
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
        error = "the bus's configuration can't be written";
        return false;
    }
    file.close();
    daemon_.process.setProcessEnvironment(environment);
    // The daemon says on its standard error that it may not raise its file limit.
    daemon_.process.setStandardErrorFile(QProcess::nullDevice());
    daemon_.process.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--config-file=") + configFile,
                           QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // Waits for a whole line; each wait is bounded by StepTimeoutMs, and it fails at once if the
    // daemon exits.
    while (!daemon_.process.canReadLine()) {
        if (!daemon_.process.waitForReadyRead(StepTimeoutMs)) {
            error = "dbus-daemon did not start: " + Describe(daemon_.process);
            return false;
        }
    }
    // trimmed drops the line's newline so the address can go straight into
    // DBUS_SESSION_BUS_ADDRESS.
    address_ = QString::fromLocal8Bit(daemon_.process.readLine()).trimmed();
    return true;
}

QProcessEnvironment SessionBus::On(QProcessEnvironment environment) const {
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}

std::optional<QString> SessionBus::Call(const QString& service, const QString& path,
                                        const QString& method, const QStringList& arguments,
                                        std::string& error) const {
    return RunTool(QStringLiteral("gdbus"),
                   QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                               QStringLiteral("--dest"), service, QStringLiteral("--object-path"),
                               path, QStringLiteral("--method"), method} +
                       arguments,
                   error, StepTimeoutMs, On(QProcessEnvironment::systemEnvironment()));
}

std::optional<qint64> SessionBus::OwnerProcess(const QString& name) const {
    std::string error;
    const std::optional<QString> reply =
        Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), {name}, error);
    if (!reply)
        return std::nullopt;
    // "(uint32 1234,)"
    static const QRegularExpression number(QStringLiteral("(\\d+),"));
    // The digits before the comma are the pid, so "(uint32 1234,)" gives 1234; a reply of another
    // shape gives nothing.
    const QRegularExpressionMatch match = number.match(*reply);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

QStringList QuotedStrings(const QString& reply) {
    // Matches single-quoted strings whose backslash escapes are kept verbatim, so "(['a',
    // 'b\'c'],)" gives a and b\'c.
    static const QRegularExpression quoted(QStringLiteral("'((?:[^'\\\\]|\\\\.)*)'"));
    QStringList strings;
    for (const QRegularExpressionMatch& match : quoted.globalMatch(reply))
        strings.append(match.captured(1));
    return strings;
}

bool IsRunning(qint64 pid) {
    // Signal 0 only tests whether the process exists and may be signalled; no signal is sent.
    if (kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const QByteArray stat = status.readAll();
    // The last parenthesis is searched for because the name itself may contain ')'.
    const qsizetype end = stat.lastIndexOf(')');
    // end + 2 skips ") " to the state letter, so "42 (a) b) S 1" reads S; Z marks a zombie.
    return end >= 0 && stat.mid(end + 2, 1) != "Z";
}

} // namespace support
