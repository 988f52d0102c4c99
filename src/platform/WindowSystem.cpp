/*
 * Decides which Qt platform the application starts on and builds its command line. A platform the
 * user names, by argument or by QT_QPA_PLATFORM, is kept. Otherwise a Wayland session with an X
 * server gets "-platform xcb" appended, and one without gets a warning. ApplicationArguments cuts
 * the command line at "--" before choosing and owns the strings that its pointer array refers to.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

namespace platform {
namespace {

bool IsSet(EnvironmentLookup variable, const char* name) {
    const char* value = variable(name);
    return value != nullptr && *value != '\0';
}

// The platform named with "-platform NAME" (Qt also takes "--platform"), or an empty text.
std::string_view PlatformArgument(const std::vector<std::string>& arguments) {
    // Starts at 1 to skip the program's name and stops one short of the end, so a trailing
    // "-platform" with no name after it is ignored.
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return arguments[i + 1];
    }
    return {};
}

} // namespace

WindowSystemChoice ChooseWindowSystem(EnvironmentLookup variable,
                                      const std::vector<std::string>& arguments) {
    std::string_view named = PlatformArgument(arguments);
    // The argument wins over the variable, and a variable set to an empty value counts as not set.
    if (named.empty() && IsSet(variable, "QT_QPA_PLATFORM"))
        named = variable("QT_QPA_PLATFORM");
    if (!named.empty())
        return {.chooseX11 = false, .cannotPlaceWindows = named.starts_with("wayland")};

    if (!IsWaylandSession(variable))
        return {};
    // In a Wayland session an X server shows itself through DISPLAY; without one, the program
    // stays a Wayland client.
    const bool xServerOffered = IsSet(variable, "DISPLAY");
    return {.chooseX11 = xServerOffered, .cannotPlaceWindows = !xServerOffered};
}

bool IsWaylandSession(EnvironmentLookup variable) {
    const char* sessionType = variable("XDG_SESSION_TYPE");
    return IsSet(variable, "WAYLAND_DISPLAY") ||
           (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

// The words after "--" are the program's own (a find's text), never the toolkit's options.
ApplicationArguments::ApplicationArguments(int argc, char** argv)
    : values_(argv,
              std::find_if(argv, argv + argc,
                           [](const char* argument) { return std::strcmp(argument, "--") == 0; })),
      count_(static_cast<int>(values_.size())) {
    const WindowSystemChoice choice =
        ChooseWindowSystem([](const char* name) -> const char* { return std::getenv(name); },
                           std::vector<std::string>(values_.begin(), values_.end()));
    if (choice.chooseX11) {
        // values_ points into these strings' buffers, so added_ must not change size or content
        // after this loop.
        added_ = {"-platform", "xcb"};
        for (std::string& argument : added_)
            values_.push_back(argument.data());
        count_ += static_cast<int>(added_.size());
    }
    if (choice.cannotPlaceWindows)
        std::cerr << "tarnwick: running as a Wayland client, which can't place its windows: the "
                     "bar and its dialogs stand where the compositor puts them. Start Tarnwick "
                     "in a session with XWayland to have the bar at the top right.\n";
    // Programs read their arguments up to a null pointer.
    values_.push_back(nullptr);
}

} // namespace platform
