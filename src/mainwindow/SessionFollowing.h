#pragma once

namespace platform {
class SessionEnd;
}

namespace mainwindow {

class Form1;

// A save request of the session writes the list and leaves the program running; the main
// window closes, and so writes the list and ends the program, only when the session ends.
void FollowSession(Form1& form, const platform::SessionEnd& session);

} // namespace mainwindow
