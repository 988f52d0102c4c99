#pragma once

#include "platform/Program.h"

namespace support {

// A program that lives in the folder a test chose.
class FakeProgram final : public platform::Program {
public:
    explicit FakeProgram(QString folder) : folder_(std::move(folder)) {}

    QString Folder() const override { return folder_; }
    void SetHelpFile(const QString& path) override { helpFile_ = path; }
    QString HelpFile() const override { return helpFile_; }

private:
    QString folder_;
    QString helpFile_;
};

} // namespace support
