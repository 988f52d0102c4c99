#pragma once

#include "platform/ProgramFolderFiles.h"

namespace app {

// The list kept in a file that the user named on the command line (a synced folder, say), in
// place of the list file in the program folder.
class ChosenListFile final : public platform::ProgramFolderFiles {
public:
    explicit ChosenListFile(QString path) : path_(std::move(path)) {}

    QString PathToRead(const QString&) const override { return path_; }
    QString PathToWrite(const QString&) const override { return path_; }

private:
    QString path_;
};

} // namespace app
