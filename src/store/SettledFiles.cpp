#include "store/SettledFiles.h"

#include <QDateTime>
#include <QFile>
#include <sys/stat.h>

namespace store {
namespace {

// The file's size, change times and identity, as one value to compare; nothing when it is gone.
QByteArray StateOf(const struct stat& status) {
    QByteArray state;
    for (const qint64 part :
         {qint64(status.st_size), qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec),
          qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec), qint64(status.st_ino),
          qint64(status.st_dev)})
        state.append(reinterpret_cast<const char*>(&part), sizeof part);
    return state;
}

} // namespace

int SettledFiles::MsUntilSettled(const QString& path, platform::Links links) {
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    const int looked = links == platform::Links::Refuse ? ::lstat(name.constData(), &status)
                                                        : ::stat(name.constData(), &status);
    if (looked != 0) {
        seen_.remove(path);
        return settleMs_;
    }
    const qint64 changedMs =
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    const qint64 sinceChange = QDateTime::currentMSecsSinceEpoch() - changedMs;
    if (sinceChange >= settleMs_)
        return 0;
    const QByteArray state = StateOf(status);
    Seen& seen = seen_[path];
    if (seen.state != state || !seen.since.isValid()) {
        seen.state = state;
        seen.since.start();
    }
    return static_cast<int>(std::max<qint64>(0, settleMs_ - seen.since.elapsed()));
}

} // namespace store
