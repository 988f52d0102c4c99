/*
 * Points XDG_RUNTIME_DIR at a temporary folder for the object's lifetime. saved_ tells an unset
 * variable from one set to an empty value, so the destructor can restore either.
 */
#include "support/RuntimeFolder.h"

#include "support/ListFiles.h"

#include <QDir>

namespace support {

RuntimeFolder::RuntimeFolder()
    : saved_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                 ? std::optional(qgetenv("XDG_RUNTIME_DIR"))
                 : std::nullopt) {
    // folder_ is created before the body runs, so its path exists when the variable is set.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
}

RuntimeFolder::~RuntimeFolder() {
    if (saved_)
        qputenv("XDG_RUNTIME_DIR", *saved_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void RuntimeFolder::AddFlatpakInstance(const QString& instance, const QByteArray& info,
                                       const std::optional<QByteArray>& pid) {
    const QString path = folder_.filePath(QStringLiteral(".flatpak/") + instance);
    // mkpath creates .flatpak and the instance folder together, and an existing folder is not an
    // error.
    QDir().mkpath(path);
    WriteBytes(path + QStringLiteral("/info"), info);
    if (pid)
        WriteBytes(path + QStringLiteral("/pid"), *pid);
}

void RuntimeFolder::RemoveFlatpakInstances() {
    QDir(folder_.filePath(QStringLiteral(".flatpak"))).removeRecursively();
}

} // namespace support
