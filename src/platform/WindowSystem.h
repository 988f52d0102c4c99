#pragma once

#include <string>
#include <vector>

namespace platform {

// A Wayland client can't place its windows, and the bar must stand at the top right of the
// screen with its dialogs beside it. So in a Wayland session the program asks Qt for its X11
// platform whenever the session offers an X server (XWayland), unless the user named a platform.
struct WindowSystemChoice {
    // "-platform xcb" is to be added to the application's arguments.
    bool chooseX11 = false;
    // The program will run as a Wayland client; the user is told once why its windows stand
    // where the compositor puts them.
    bool cannotPlaceWindows = false;
};

// `variable` gives an environment variable's value, or null when it is not set, as getenv does;
// `arguments` are the program's command line, its name first.
using EnvironmentLookup = const char* (*)(const char*);
WindowSystemChoice ChooseWindowSystem(EnvironmentLookup variable,
                                      const std::vector<std::string>& arguments);

// Whether the desktop session is a Wayland one, whichever platform the program runs on there.
bool IsWaylandSession(EnvironmentLookup variable);

// The command line that the application is made with: the program's own, with the platform
// chosen from the process's environment; the warning, if any, goes to standard error. It must
// live as long as the application, which keeps and edits the array.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char** argv);
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::vector<std::string> added_;
    std::vector<char*> values_;
    int count_ = 0;
};

} // namespace platform
