#pragma once

namespace platform {

// One pass of the event loop: lets the handlers of events that are already waiting run.
void RunPendingEventsOnce();

} // namespace platform
