#include "platform/ResolvedPath.h"

#include <QFile>

#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path before it gives up.
constexpr int MostLinks = 40;

fs::path ToPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString FromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// A link to a file that is not there yet leads to the file that a save through it makes.
fs::path FollowLinksToMissingFiles(fs::path path) {
    std::error_code error;
    for (int links = 0; links < MostLinks; ++links) {
        if (!fs::is_symlink(fs::symlink_status(path, error)) || fs::exists(path, error))
            break;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = path.parent_path() / target;
    }
    return path;
}

} // namespace

QString ResolvedPath(const QString& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(ToPath(path), error);
    if (error)
        return path;
    const fs::path followed = FollowLinksToMissingFiles(absolute);
    const fs::path resolved = fs::weakly_canonical(followed, error);
    return FromPath(error ? followed.lexically_normal() : resolved);
}

} // namespace platform
