#pragma once

#include <QString>

namespace store {

// Where the list lives, as the user chose it in the window: `list=` in the program's settings
// file, which every way of starting the program reads.
struct ListSetting {
    // Empty where the file or the setting is missing: the program's own list is used then.
    QString path;
    // Why the file could not be read, for the user; empty when nothing is wrong.
    QString problem;
};

ListSetting ReadListSetting(const QString& settingsFile);

// Sets `list=` to `listPath`, keeping every other line of the file as the user wrote it. False
// with the reason in `error` where the file can't be written; the file is then as it was.
bool WriteListSetting(const QString& settingsFile, const QString& listPath, QString* error);

} // namespace store
