// A shortcut file's bytes, read for its address as the Favorites scan reads it.
#include "FuzzChecks.h"
#include "import/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// One file for the whole process, written anew for every input.
const QString& ShortcutPath() {
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("shortcut.url"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(ShortcutPath());
    fuzzing::Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file opens");
    const auto length = static_cast<qint64>(size);
    fuzzing::Require(file.write(reinterpret_cast<const char*>(data), length) == length,
                     "the file is written");
    file.close();

    const QString value = importing::ReadIniValue(
        ShortcutPath(), QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
    fuzzing::Require(value.size() <= 127, "a value fits the 128-character buffer");
    fuzzing::Require(!value.contains(u'\r') && !value.contains(u'\n'),
                     "a value lies within one line");
    return 0;
}
