/*
 * Checks how ChooseWindowSystem picks between X11 and the session's own window system, reading
 * variables through a lookup over a map that each case fills rather than the process environment.
 * Each Case gives the variables, the words after the program name and the two flags expected back.
 * The cases expect chooseX11 only where a non-empty DISPLAY sits beside a non-empty
 * WAYLAND_DISPLAY or a wayland session type, and no platform is named. A last test sets real
 * variables and checks that ApplicationArguments appends "-platform xcb" after the program's
 * arguments.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The environment that the lookup below reads; a test sets it before each choice.
std::map<std::string, std::string> environment;

// Stands in for getenv: an absent name gives nullptr, and a present one gives a pointer into the
// map's string, valid until the map is next assigned.
const char* Lookup(const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

// One row of the table: environment replaces the whole map, arguments follow the program name, and
// the two flags are the fields expected from the choice.
struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool chooseX11;
    bool cannotPlaceWindows;
};

// Googletest finds this by argument-dependent lookup and prints a failing parameter as its name
// alone.
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.name;
}

class WindowSystemChoiceCases : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSystemChoiceCases, ChoosesX11WhereASessionOffersIt) {
    const Case& tested = GetParam();
    // Assigning the whole map drops every variable of the previous case.
    environment = tested.environment;
    // The program name comes first, as in argv, so a case's words start at the first argument. For
    // PlatformWordAsTheLastArgumentNamesNothing the list is {"tarnwick", "-platform"}, and a
    // platform word with nothing after it is expected to name no platform.
    std::vector<std::string> arguments = {"tarnwick"};
    arguments.insert(arguments.end(), tested.arguments.begin(), tested.arguments.end());
    const WindowSystemChoice choice = ChooseWindowSystem(&Lookup, arguments);
    EXPECT_EQ(choice.chooseX11, tested.chooseX11);
    EXPECT_EQ(choice.cannotPlaceWindows, tested.cannotPlaceWindows);
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Environments, WindowSystemChoiceCases,
    ::testing::Values(
        Case{"X11Session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, {}, false, false},
        Case{"NoSessionType", {{"DISPLAY", ":0"}}, {}, false, false},
        Case{"WaylandWithXWayland",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
             {},
             true,
             false},
        Case{"WaylandDisplayOnlyWithXWayland",
             {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
             {},
             true,
             false},
        Case{"WaylandSessionTypeOnlyWithXWayland",
             {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
             {},
             true,
             false},
        Case{"WaylandWithoutXWayland",
             {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
             {},
             false,
             true},
        Case{"WaylandWithAnEmptyDisplay",
             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}},
             {},
             false,
             true},
        Case{"EmptyWaylandDisplayInAnX11Session",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", "x11"}},
             {},
             false,
             false},
        Case{"UserNamedWaylandInTheEnvironment",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
             {},
             false,
             true},
        // Every Wayland platform of Qt's: its plugins are named "wayland" and "wayland-*".
        Case{"UserNamedAnotherWaylandPlatformInTheEnvironment",
             {{"DISPLAY", ":0"},
              {"WAYLAND_DISPLAY", "wayland-0"},
              {"QT_QPA_PLATFORM", "wayland-egl"}},
             {},
             false,
             true},
        Case{"UserNamedX11InTheEnvironment",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}},
             {},
             false,
             false},
        Case{"EmptyPlatformVariableIsNotANamedPlatform",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", ""}},
             {},
             true,
             false},
        Case{"UserNamedWaylandOnTheCommandLine",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
             {"-platform", "wayland"},
             false,
             true},
        Case{"UserNamedOffscreenWithTwoDashes",
             {{"WAYLAND_DISPLAY", "wayland-0"}},
             {"--platform", "offscreen"},
             false,
             false},
        Case{"CommandLineWinsOverTheEnvironment",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}},
             {"-platform", "wayland"},
             false,
             true},
        Case{"PlatformWordAsTheLastArgumentNamesNothing",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
             {"-platform"},
             true,
             false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The application gets the program's own arguments, then "-platform xcb", then the null pointer
// that ends an argument array.
TEST(ApplicationArguments, AddsTheX11PlatformAfterTheProgramsOwnArguments) {
    // The constructor gets no lookup here, so the test sets the process environment itself: a
    // Wayland display beside an X display, which the table above expects to choose X11.
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", "wayland-0", 1), 0);
    ASSERT_EQ(setenv("DISPLAY", ":0", 1), 0);
    // A QT_QPA_PLATFORM inherited from the shell would name a platform and change the choice.
    ASSERT_EQ(unsetenv("QT_QPA_PLATFORM"), 0);
    std::string program = "tarnwick";
    std::string list = "--list";
    std::string file = "my.dat";
    char* argv[] = {program.data(), list.data(), file.data(), nullptr};
    ApplicationArguments arguments(3, argv);
    // Three own arguments plus "-platform" and "xcb" make 5.
    ASSERT_EQ(arguments.Count(), 5);
    std::vector<std::string> given(arguments.Values(), arguments.Values() + arguments.Count());
    EXPECT_EQ(given,
              (std::vector<std::string>{"tarnwick", "--list", "my.dat", "-platform", "xcb"}));
    // Index 5 is one past the last argument, where the array must end in a null pointer as argv
    // does.
    EXPECT_EQ(arguments.Values()[5], nullptr);
}

} // namespace
} // namespace platform
