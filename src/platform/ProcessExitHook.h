#pragma once

#include <functional>

namespace platform {

// Runs the hook when the process ends through exit() while the hook lives: the toolkit ends the
// program that way when its display connection is lost, without returning to main. One hook at
// a time; the program's normal end destroys it first, and it does not run then.
class ProcessExitHook {
public:
    explicit ProcessExitHook(std::function<void()> hook);
    ~ProcessExitHook();
    ProcessExitHook(const ProcessExitHook&) = delete;
    ProcessExitHook& operator=(const ProcessExitHook&) = delete;
};

} // namespace platform
