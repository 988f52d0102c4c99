#pragma once

namespace support {

// Puts the application that is made next on the offscreen platform, so that its windows need no
// display, and drops the platform's warning of every window feature that it lacks (raising,
// grabbing the keyboard), which would bury the output. Call it before the application is made.
void UseOffscreenPlatform();

// Lets the windows handle every pending event, timers and deferred deletions included, until
// none is left.
void SettleEvents();

} // namespace support
