#include "support/FakeOpener.h"

#include "support/ListFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace support {

void FakeOpener::Install(const QString& folder, QProcessEnvironment& environment) {
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    noted_ = QDir(folder).filePath(QStringLiteral("opened"));
    const QString script = QDir(folder).filePath(QStringLiteral("xdg-open"));
    // printf, not echo: the shell's echo would take the backslashes of an address for escapes.
    WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(noted_) + "'\n");
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Prepending puts the script ahead of any real xdg-open on the PATH.
    environment.insert(QStringLiteral("PATH"),
                       folder + u':' + environment.value(QStringLiteral("PATH")));
}

QString FakeOpener::Opened() const {
    return QString::fromUtf8(ReadBytes(noted_));
}

} // namespace support
