#pragma once

#include "support/Processes.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace support {

// A session bus of the test's own (dbus-daemon), as a desktop session has one: the programs that
// it starts on demand come from `serviceFolders`, with the daemon's environment.
class SessionBus {
public:
    bool Start(std::string& error, const QStringList& serviceFolders = {},
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    const QString& Address() const { return address_; }
    // The environment with this bus as the session bus.
    QProcessEnvironment On(QProcessEnvironment environment) const;

    // A method call made as the desktops make it, with gdbus; gdbus's text of the reply.
    std::optional<QString> Call(const QString& service, const QString& path, const QString& method,
                                const QStringList& arguments, std::string& error) const;
    // The process that holds the name, or nothing while none does.
    std::optional<qint64> OwnerProcess(const QString& name) const;

private:
    QTemporaryDir folder_;
    ChildProcess daemon_;
    QString address_;
};

// The quoted strings of gdbus's text of a reply, in order: the ids of a result set, say.
QStringList QuotedStrings(const QString& reply);

// True while a process with this id runs (and has not ended as a zombie).
bool IsRunning(qint64 pid);

} // namespace support
