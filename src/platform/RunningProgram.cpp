#include "platform/RunningProgram.h"

#include <QCoreApplication>

namespace platform {

QString RunningProgram::Folder() const {
    return QCoreApplication::applicationDirPath();
}

void RunningProgram::SetHelpFile(const QString& path) {
    helpFile_ = path;
}

QString RunningProgram::HelpFile() const {
    return helpFile_;
}

} // namespace platform
