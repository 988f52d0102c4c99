#include "install/XSession.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QThread>

namespace install {

using namespace Qt::StringLiterals;

std::optional<QString> XServer::Start(std::string& error) {
    QProcess& xvfb = child_.process;
    // Xvfb writes its display number to the given descriptor, here its standard output, once it
    // is ready for clients. It would reset when its last client leaves, and refuse the clients
    // that come meanwhile, such as the program's next run.
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s,
                           u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!xvfb.canReadLine()) {
        if (!xvfb.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error = "Xvfb did not start: " + Describe(xvfb);
            return std::nullopt;
        }
    }
    return u":"_s + QString::fromLatin1(xvfb.readLine()).trimmed();
}

QProcessEnvironment EnvironmentFor(const QString& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"DISPLAY"_s, display);
    return environment;
}

std::optional<QString> Xdotool(const QString& display, const QStringList& arguments,
                               std::string& error) {
    return RunTool(u"xdotool"_s, arguments, error, StepTimeoutMs, EnvironmentFor(display));
}

std::optional<Geometry> WindowGeometry(const QString& display, const QString& window,
                                       std::string& error) {
    // NAME=value lines.
    const std::optional<QString> output =
        Xdotool(display, {u"getwindowgeometry"_s, u"--shell"_s, window}, error);
    if (!output)
        return std::nullopt;
    QHash<QString, int> values;
    for (const QString& line : output->split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList pair = line.split(u'=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].toInt());
    }
    return Geometry{values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                    values.value(u"HEIGHT"_s)};
}

std::optional<QString> WaitForWindow(const QString& display, const QString& title,
                                     std::string& error) {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired()) {
        std::string searchError;
        const std::optional<QString> found =
            Xdotool(display, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + title + u'$'},
                    searchError);
        if (found && !found->trimmed().isEmpty())
            return found->split(u'\n', Qt::SkipEmptyParts).value(0);
        QThread::msleep(50);
    }
    error = "no window titled " + title.toStdString() + " showed";
    return std::nullopt;
}

bool WaitForVisibleWindows(const QString& display, qint64 pid, int count, std::string& error) {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired()) {
        std::string searchError;
        const std::optional<QString> found =
            Xdotool(display, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)},
                    searchError);
        if (found && found->split(u'\n', Qt::SkipEmptyParts).size() >= count)
            return true;
        QThread::msleep(50);
    }
    error = "the program did not show " + std::to_string(count) + " windows";
    return false;
}

} // namespace install
