/*
 * Runs the events already queued, once, without waiting for new ones.
 */
#include "platform/forms/PendingEvents.h"

#include <QCoreApplication>

namespace platform {

void RunPendingEventsOnce() {
    QCoreApplication::processEvents();
}

} // namespace platform
