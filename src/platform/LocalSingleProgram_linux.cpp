#include "platform/LocalSingleProgram.h"

#include "platform/ResolvedPath.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The running program may hold the lock and not take requests yet, while it starts.
constexpr int AskTimeoutMs = 5000;

// Every path that leads to the list file, a link or the user's copy named by its own path,
// gives the one name.
QString NameFor(const QString& listPath) {
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(ResolvedPath(listPath)),
                                                       QCryptographicHash::Sha256);
    return QStringLiteral("tarnwick-") + QString::number(geteuid()) + u'-' +
           QString::fromLatin1(digest.toHex().left(24));
}

bool IsUsersWritableFolder(const QString& path) {
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() &&
           faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The folder of the locks, or why there is none.
struct LockFolder {
    QString path;
    QString problem;
};

// A folder in the shared temporary folder could have been made by another user, to read or
// replace the locks: it is taken only as a real folder of this user's alone.
LockFolder UsersOwnTemporaryFolder() {
    const QString path =
        QDir::tempPath() + QStringLiteral("/tarnwick-") + QString::number(geteuid());
    const QByteArray name = QFile::encodeName(path);
    // The umask may have taken rights from the new folder that it needs.
    if (mkdir(name.constData(), 0700) == 0)
        chmod(name.constData(), 0700);
    struct stat info {};
    if (lstat(name.constData(), &info) != 0)
        return {{}, QStringLiteral("%1 can't be made (%2)").arg(path, qt_error_string(errno))};
    if (!S_ISDIR(info.st_mode))
        return {{}, QStringLiteral("%1 is not a folder").arg(path)};
    if (info.st_uid != geteuid())
        return {{}, QStringLiteral("%1 belongs to another user").arg(path)};
    if ((info.st_mode & 07777) != 0700)
        return {{}, QStringLiteral("%1 is open to other users").arg(path)};
    return {path, {}};
}

// The runtime folder is the user's own; `su` keeps the caller's, and a session may have none.
LockFolder FindLockFolder() {
    // Read directly: asking QStandardPaths without the variable set warns on standard error,
    // which scripts that run the command line read.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsUsersWritableFolder(runtime))
        return {runtime, {}};
    return UsersOwnTemporaryFolder();
}

// The request for a find: its first line, then the text in UTF-8.
const QByteArray FindRequestLine = QByteArrayLiteral("find\n");

QByteArray RequestBytes(const WindowRequest& request) {
    return request.find ? FindRequestLine + request.find->toUtf8() : QByteArray();
}

bool Ask(const QString& serverPath, const WindowRequest& request) {
    const QDeadlineTimer deadline(AskTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverPath);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(RequestBytes(request));
            while (socket.bytesToWrite() > 0 &&
                   socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            }
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

void LocalSingleProgram::TakeRequest(QLocalSocket& socket) {
    const QByteArray bytes = socket.readAll();
    if (bytes.startsWith(FindRequestLine))
        emit FindRequested(QString::fromUtf8(bytes.sliced(FindRequestLine.size())));
    else
        emit ShowRequested();
}

LocalSingleProgram::LocalSingleProgram() {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                TakeRequest(*socket);
                socket->deleteLater();
            });
        }
    });
    server_.setSocketOptions(QLocalServer::UserAccessOption);
}

ListClaim LocalSingleProgram::Claim(const QString& listPath, const WindowRequest& request) {
    return TakeLock(listPath, request);
}

// The claim on the list that this program keeps stays until the one on the new list is made.
ListClaim LocalSingleProgram::MoveClaim(const QString& listPath) {
    return TakeLock(listPath, std::nullopt);
}

ListClaim LocalSingleProgram::TakeLock(const QString& listPath,
                                       const std::optional<WindowRequest>& request) {
    const LockFolder folder = FindLockFolder();
    if (folder.path.isEmpty())
        return {ListClaim::Outcome::NoLock, folder.problem};
    const QString path = QDir(folder.path).filePath(NameFor(listPath));
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A running program's lock never ages; only its owner's death makes it stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return {ListClaim::Outcome::NoLock,
                    QStringLiteral("no lock file can be made in %1").arg(folder.path)};
        if (request)
            Ask(path + QStringLiteral(".socket"), *request);
        return {ListClaim::Outcome::HeldByAnother, {}};
    }
    server_.close();
    lock_ = std::move(lock);
    // A socket left by a killed program would keep the server from listening.
    QLocalServer::removeServer(path + QStringLiteral(".socket"));
    server_.listen(path + QStringLiteral(".socket"));
    return {ListClaim::Outcome::Ours, {}};
}

} // namespace platform
