#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace support {

// Every wait of these tests ends after this long, so that a hang fails the test instead of
// stalling the run.
constexpr int StepTimeoutMs = 15000;

// Ends the process, if it still runs, when the test ends: gently first, so that an X server can
// remove its lock file, then for good.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    QProcess process;
};

std::string Describe(QProcess& process);

// Runs a tool to its end; its standard output when it ends with exit code 0, otherwise nothing
// and the reason in `error`.
std::optional<QString>
RunTool(const QString& program, const QStringList& arguments, std::string& error,
        int timeoutMs = StepTimeoutMs,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace support
