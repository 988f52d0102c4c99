#include "platform/LocalSingleProgram.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace platform {
namespace {

// The running program may hold the lock and not take requests yet, while it starts.
constexpr int AskTimeoutMs = 5000;

// The runtime folder belongs to the user; where there is none, the user's id in the name keeps
// two users apart in the shared temporary folder.
QString PathFor(const QString& listPath) {
    const QString canonical =
        QFileInfo(listPath).absoluteDir().canonicalPath() + u'/' + QFileInfo(listPath).fileName();
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("tarnwick-") + QString::number(getuid()) + u'-' +
                         QString::fromLatin1(digest.toHex().left(24));
    // Read directly: asking QStandardPaths without the variable set warns on standard error,
    // which scripts that run the command line read.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name);
}

bool AskToShow(const QString& serverPath) {
    const QDeadlineTimer deadline(AskTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverPath);
        // The connection itself is the request.
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

bool LocalSingleProgram::Claim(const QString& listPath) {
    const QString path = PathFor(listPath);
    lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A running program's lock never ages; only its owner's death makes it stale.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        AskToShow(path + QStringLiteral(".socket"));
        return false;
    }
    // A socket left by a killed program would keep the server from listening.
    QLocalServer::removeServer(path + QStringLiteral(".socket"));
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit ShowRequested();
        }
    });
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(path + QStringLiteral(".socket"));
    return true;
}

} // namespace platform
