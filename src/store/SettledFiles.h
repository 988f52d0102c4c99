#pragma once

#include "platform/RegularFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

namespace store {

// Whether a file that another program writes (a sync tool, a file manager's copy, a network
// share) is done: its size, time and identity unchanged for a moment since they were first seen
// so, or its time that long past already, as a sync tool that sets the other machine's time
// leaves it. A file read while it is still written would pass for a list cut short.
class SettledFiles {
public:
    // How long a file must stand unchanged; a second unless a test says otherwise.
    void SetSettleTime(int milliseconds) { settleMs_ = milliseconds; }
    int SettleTime() const { return settleMs_; }

    // 0 when the file at the path (with Links::Refuse the link itself, not where it leads) is
    // settled, else how many milliseconds to wait before the next look.
    int MsUntilSettled(const QString& path, platform::Links links);
    // Forgets the files that are no longer looked at.
    void Forget(const QString& path) { seen_.remove(path); }

private:
    struct Seen {
        QByteArray state;
        QElapsedTimer since;
    };

    int settleMs_ = 1000;
    QHash<QString, Seen> seen_;
};

} // namespace store
