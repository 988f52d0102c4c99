// A shortcut file's bytes, read for its address as the Favorites scan reads it. The bytes are
// read in memory by the same reader that reads a file.
#include "FuzzChecks.h"
#include "import/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString section = QStringLiteral("InternetShortcut");
    static const QString key = QStringLiteral("URL");
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const QString value = importing::ReadIniValueFromBytes(bytes, section, key);
    fuzzing::Require(value.size() <= 127, "a value fits the 128-character buffer");
    fuzzing::Require(!value.contains(u'\r') && !value.contains(u'\n'),
                     "a value lies within one line");
    return 0;
}
