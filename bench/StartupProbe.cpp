// Starts a program on the X display that DISPLAY names and prints one line: the milliseconds
// from its start until it maps its first top-level window, its peak resident memory in kB while
// that window is shown, and its peak over its whole run. The window is closed as a window
// manager's close button closes it, so that the program ends its own way, writing what it writes
// at exit. Every program is measured the same way, from outside: none needs code of its own
// for it.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto Timeout = 30s;
// Long enough for the shown window to paint and fall idle before it is measured and closed.
constexpr auto SettleTime = 500ms;
constexpr auto ChildPollInterval = 10ms;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The process that owns the window, as the toolkit records it on the window.
std::optional<pid_t> WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<pid_t> pid;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
        pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

bool HasEnded(pid_t pid) {
    siginfo_t info = {};
    // WNOWAIT leaves the process to be reaped with its resource usage.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

bool WaitForEnd(pid_t pid) {
    const auto deadline = Clock::now() + Timeout;
    while (!HasEnded(pid)) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(ChildPollInterval);
    }
    return true;
}

struct Mapped {
    xcb_window_t window;
    Clock::time_point at;
};

// The first top-level window that the process maps, and when the news of it came.
std::optional<Mapped> WaitForMappedWindow(xcb_connection_t* x, pid_t pid, xcb_atom_t pidAtom) {
    const auto deadline = Clock::now() + Timeout;
    pollfd connection = {xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() < deadline && !HasEnded(pid) && !xcb_connection_has_error(x)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto at = Clock::now();
            std::optional<xcb_window_t> mapped;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    mapped = map->window;
            }
            std::free(event);
            if (mapped && WindowPid(x, *mapped, pidAtom) == pid)
                return Mapped{*mapped, at};
        }
        poll(&connection, 1, static_cast<int>(ChildPollInterval.count()));
    }
    return std::nullopt;
}

// The kB of a "Name:  1234 kB" line of the process's status.
long StatusKb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(name + ':'))
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

void SendClose(xcb_connection_t* x, xcb_window_t window) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // Every top-level window's mapping is reported to whoever listens on the root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error = xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &events))) {
        std::free(error);
        std::fprintf(stderr, "the root window's events can't be followed\n");
        return 1;
    }
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");

    const auto started = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "%s could not be started\n", argv[1]);
        return 1;
    }
    const std::optional<Mapped> mapped = WaitForMappedWindow(x, pid, pidAtom);
    if (!mapped) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "%s showed no window\n", argv[1]);
        return 1;
    }
    std::this_thread::sleep_for(SettleTime);
    const long shownPeakKb = StatusKb(pid, "VmHWM");
    SendClose(x, mapped->window);
    if (!WaitForEnd(pid)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "%s did not close\n", argv[1]);
        return 1;
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    xcb_disconnect(x);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[1]);
        return 1;
    }
    const std::chrono::duration<double, std::milli> toMapped = mapped->at - started;
    std::printf("%.1f %ld %ld\n", toMapped.count(), shownPeakKb, usage.ru_maxrss);
    return 0;
}
