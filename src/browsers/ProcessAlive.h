#pragma once

#include <QtGlobal>

namespace browsers {

// Whether a process with this id runs on this machine now. A browser's lock names the process
// that holds the profile; a lock left behind by a browser that was killed names one that is gone.
bool ProcessIsAlive(qint64 pid);

} // namespace browsers
