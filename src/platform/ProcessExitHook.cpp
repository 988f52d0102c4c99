#include "platform/ProcessExitHook.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::function<void()>& CurrentHook() {
    static std::function<void()> hook;
    return hook;
}

void RunHook() {
    // Taken first: a hook that ends the process again must not run twice.
    const std::function<void()> hook = std::exchange(CurrentHook(), {});
    if (hook)
        hook();
}

} // namespace

ProcessExitHook::ProcessExitHook(std::function<void()> hook) {
    // The hook's own storage is made first, so that it is destroyed after the hook has run.
    static const bool registered = (CurrentHook(), std::atexit(RunHook) == 0);
    if (registered)
        CurrentHook() = std::move(hook);
}

ProcessExitHook::~ProcessExitHook() {
    CurrentHook() = {};
}

} // namespace platform
