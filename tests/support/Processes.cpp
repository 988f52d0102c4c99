/*
 * Ends child processes when their owners go: SIGTERM first, then SIGKILL, with each wait bounded
 * by StepTimeoutMs. The group variant signals a whole process group. Eventually polls a condition
 * until a deadline, and RunTool runs a program to its end and reports why it failed.
 */
#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace support {

ChildProcess::~ChildProcess() {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StepTimeoutMs)) {
        process.kill();
        process.waitForFinished(StepTimeoutMs);
    }
}

ChildProcessGroup::ChildProcessGroup() {
    // setpgid(0, 0) runs in the child before exec, making it the leader of a new group whose id
    // equals its pid.
    process.setChildProcessModifier([] { setpgid(0, 0); });
}

ChildProcessGroup::~ChildProcessGroup() {
    End();
}

void ChildProcessGroup::End() {
    if (process.state() == QProcess::NotRunning)
        return;
    // A negative pid makes kill signal every process in that group, helpers started by a script
    // included.
    const pid_t group = -pid_t(process.processId());
    kill(group, SIGTERM);
    if (!process.waitForFinished(StepTimeoutMs)) {
        kill(group, SIGKILL);
        process.waitForFinished(StepTimeoutMs);
    }
}

bool Eventually(const std::function<bool()>& holds) {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        // The thread sleeps between checks and handles no events, so the condition must not depend
        // on this process's event loop.
        QThread::msleep(50);
    }
    return true;
}

std::string Describe(QProcess& process) {
    const QString description = process.errorString() + QStringLiteral("; its output: ") +
                                QString::fromLocal8Bit(process.readAllStandardError());
    return description.toStdString();
}

std::optional<QString> RunTool(const QString& program, const QStringList& arguments,
                               std::string& error, int timeoutMs,
                               const QProcessEnvironment& environment) {
    // As a ChildProcess, a tool that overruns timeoutMs is ended when tool goes out of scope.
    ChildProcess tool;
    tool.process.setProcessEnvironment(environment);
    tool.process.start(program, arguments);
    const bool finished = tool.process.waitForFinished(timeoutMs);
    // A crash or a timeout counts as a failure just as a nonzero exit code does.
    if (!finished || tool.process.exitStatus() != QProcess::NormalExit ||
        tool.process.exitCode() != 0) {
        error = QString(program + u' ' + arguments.join(u' ')).toStdString() +
                " failed (exit code " + std::to_string(tool.process.exitCode()) +
                "): " + Describe(tool.process);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.process.readAllStandardOutput());
}

} // namespace support
