#include "browsers/ProcessAlive.h"

#include <cerrno>
#include <signal.h>

namespace browsers {

bool ProcessIsAlive(qint64 pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) {
        return false;
    }
    // Signal 0 only asks whether the process exists; a process of another user answers EPERM.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace browsers
