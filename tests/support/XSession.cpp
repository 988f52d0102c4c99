#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <sys/stat.h>

namespace support {

using namespace Qt::StringLiterals;

namespace {

// Waits for the test's tool to succeed, as a server is ready only some time after it started.
bool WaitUntil(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired()) {
        std::string ignored;
        if (RunTool(program, arguments, ignored, StepTimeoutMs, environment))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Xvfb makes the folder of the X servers' sockets when it is missing, weston's XWayland does
// not; a booted system has it from its temporary-files setup.
bool EnsureXSocketFolder(std::string& error) {
    const QString folder = u"/tmp/.X11-unix"_s;
    if (QDir(folder).exists())
        return true;
    // Anyone may put a socket there, and only its owner remove it.
    if (QDir().mkpath(folder) && ::chmod(folder.toLocal8Bit().constData(), 01777) == 0)
        return true;
    error = "could not make " + folder.toStdString();
    return false;
}

// The desktops of a screen of high density (GNOME, KDE, Xfce) tell the programs its dots per
// inch in the Xft.dpi resource of the root window, the one that xrdb writes; Qt scales its windows
// by it over 96. The server's own -dpi only sets the screen's size in millimetres, which Qt
// leaves alone.
bool UseDotsPerInch(const QString& display, int dpi, std::string& error) {
    const QString resources = u"Xft.dpi:\t"_s + QString::number(dpi) + u'\n';
    return RunTool(u"xprop"_s,
                   {u"-root"_s, u"-format"_s, u"RESOURCE_MANAGER"_s, u"8s"_s, u"-set"_s,
                    u"RESOURCE_MANAGER"_s, resources},
                   error, StepTimeoutMs, EnvironmentFor(display))
        .has_value();
}

} // namespace

bool XSession::Start(const XSessionOptions& options, std::string& error) {
    QProcess& xvfb = server_.process;
    // Xvfb writes its display number to the given descriptor, here its standard output, once it
    // is ready for clients. It would reset when its last client leaves, and refuse the clients
    // that come meanwhile, such as the program's next run.
    xvfb.start(u"Xvfb"_s,
               {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-dpi"_s,
                QString::number(options.dpi), u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!xvfb.canReadLine()) {
        if (!xvfb.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error = "Xvfb did not start: " + Describe(xvfb);
            return false;
        }
    }
    display_ = u":"_s + QString::fromLatin1(xvfb.readLine()).trimmed();
    if (options.dpi != 96 && !UseDotsPerInch(display_, options.dpi, error))
        return false;
    if (!options.windowManager)
        return true;

    windowManager_.process.setProcessEnvironment(EnvironmentFor(display_));
    windowManager_.process.start(u"openbox"_s, {u"--sm-disable"_s});
    // A window manager says that it runs by this property of the root window.
    if (!WaitUntil(u"sh"_s,
                   {u"-c"_s, u"xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"_s},
                   EnvironmentFor(display_))) {
        error = "openbox did not start: " + Describe(windowManager_.process);
        return false;
    }
    return true;
}

bool WaylandSession::Start(std::string& error) {
    if (!runtimeFolder_.isValid() || !EnsureXSocketFolder(error))
        return false;
    waylandDisplay_ = u"wayland-tarnwick-test"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolder_.path());
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"DISPLAY"_s);
    QProcess& weston = compositor_.process;
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(u"weston"_s, {u"--backend=headless-backend.so"_s, u"--xwayland"_s,
                               u"--no-config"_s, u"--socket="_s + waylandDisplay_});
    // weston tells on its log, standard error, which display its X server listens on.
    static const QRegularExpression listening(u"xserver listening on display (:\\d+)"_s);
    QString log;
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (xDisplay_.isEmpty()) {
        if (!weston.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error = "weston offered no X server: " + weston.errorString().toStdString() + "; " +
                    log.toStdString();
            return false;
        }
        log += QString::fromLocal8Bit(weston.readAll());
        xDisplay_ = listening.match(log).captured(1);
    }
    return true;
}

QProcessEnvironment WaylandSession::Environment(bool offerX) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolder_.path());
    environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    environment.insert(u"WAYLAND_DISPLAY"_s, waylandDisplay_);
    // A program in a Wayland session asks the desktop portal for its find key: not the portal of
    // the user who runs the tests.
    environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    if (offerX)
        environment.insert(u"DISPLAY"_s, xDisplay_);
    else
        environment.remove(u"DISPLAY"_s);
    return environment;
}

QProcessEnvironment EnvironmentFor(const QString& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"XDG_SESSION_TYPE"_s);
    environment.insert(u"DISPLAY"_s, display);
    return environment;
}

std::optional<QString> Xdotool(const QString& display, const QStringList& arguments,
                               std::string& error) {
    return RunTool(u"xdotool"_s, arguments, error, StepTimeoutMs, EnvironmentFor(display));
}

std::optional<Geometry> WindowGeometry(const QString& display, const QString& window,
                                       std::string& error) {
    // xwininfo's "Absolute upper-left X:  801" lines. xdotool's getwindowgeometry is not asked:
    // under a window manager it adds the frame's offset to the place once more.
    const std::optional<QString> output =
        RunTool(u"xwininfo"_s, {u"-id"_s, window}, error, StepTimeoutMs, EnvironmentFor(display));
    if (!output)
        return std::nullopt;
    QHash<QString, int> values;
    for (const QString& line : output->split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList pair = line.split(u':');
        if (pair.size() == 2)
            values.insert(pair[0].trimmed(), pair[1].trimmed().toInt());
    }
    return Geometry{values.value(u"Absolute upper-left X"_s),
                    values.value(u"Absolute upper-left Y"_s), values.value(u"Width"_s),
                    values.value(u"Height"_s)};
}

bool ClickIn(const QString& display, const QString& window, int x, int y, std::string& error) {
    const std::optional<Geometry> inside = WindowGeometry(display, window, error);
    return inside && Xdotool(display,
                             {u"mousemove"_s, u"--sync"_s, QString::number(inside->x + x),
                              QString::number(inside->y + y), u"click"_s, u"1"_s},
                             error);
}

std::optional<Geometry> FrameGeometry(const QString& display, const QString& window,
                                      std::string& error) {
    std::optional<Geometry> geometry = WindowGeometry(display, window, error);
    if (!geometry)
        return std::nullopt;
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"; no such property without a
    // window manager, where the window has no frame.
    std::string ignored;
    const std::optional<QString> extents =
        RunTool(u"xprop"_s, {u"-id"_s, window, u"_NET_FRAME_EXTENTS"_s}, ignored, StepTimeoutMs,
                EnvironmentFor(display));
    const QStringList values = extents.value_or(QString()).section(u'=', 1).split(u',');
    if (values.size() != 4)
        return geometry;
    const int left = values[0].trimmed().toInt();
    const int right = values[1].trimmed().toInt();
    const int top = values[2].trimmed().toInt();
    const int bottom = values[3].trimmed().toInt();
    return Geometry{geometry->x - left, geometry->y - top, geometry->width + left + right,
                    geometry->height + top + bottom};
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

} // namespace support
