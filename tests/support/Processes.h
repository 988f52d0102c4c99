#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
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

// A child process in a process group of its own, which is ended as a whole: a browser's command
// may be a script that starts the browser's real program, which starts helpers of its own.
class ChildProcessGroup {
public:
    ChildProcessGroup();
    ChildProcessGroup(const ChildProcessGroup&) = delete;
    ChildProcessGroup& operator=(const ChildProcessGroup&) = delete;
    ~ChildProcessGroup();

    // Asks the whole group to end, and kills it when it has not ended within its time.
    void End();

    QProcess process;
};

std::string Describe(QProcess& process);

// Waits, looking every 50 ms, until the condition holds; false when it has not within a step's
// time. For what another process does, which no event of this one tells.
bool Eventually(const std::function<bool()>& holds);

// Runs a tool to its end; its standard output when it ends with exit code 0, otherwise nothing
// and the reason in `error`.
std::optional<QString>
RunTool(const QString& program, const QStringList& arguments, std::string& error,
        int timeoutMs = StepTimeoutMs,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace support
