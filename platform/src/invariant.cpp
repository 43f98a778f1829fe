/*
 * Ends the process on a broken invariant: restore hooks, the message, the abort hook, then
 * std::abort. Hooks sit in atomic slots that are emptied before the call, so a crash path entered
 * again, as when std::abort raises SIGABRT into a handler, does not run them twice.
 */
#include "platform/src/invariant.hpp"

#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/src/abort_hook.hpp"
#include "platform/src/os_specific.hpp"

namespace nembra::platform {
namespace {

// Lock-free so the crash path can read it from a signal handler.
std::array<std::atomic<RestoreHook>, 8> g_hooks{};
std::atomic<AbortHook> g_abort_hook{nullptr};

}  // namespace

void add_restore_hook(RestoreHook hook) {
    for (auto& slot : g_hooks) {
        RestoreHook expected = nullptr;
        if (slot.compare_exchange_strong(expected, hook)) return;
    }
    // Null marks a free slot; with all 8 taken, a ninth hook ends here.
    invariant_failure("too many restore hooks");
}

void remove_restore_hook(RestoreHook hook) {
    // Goes through all slots, so a hook added twice is gone after one call.
    for (auto& slot : g_hooks) {
        RestoreHook expected = hook;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

void run_restore_hooks() noexcept {
    for (size_t i = g_hooks.size(); i-- > 0;) {
        RestoreHook hook = g_hooks[i].exchange(nullptr);
        if (hook) hook();
    }
}

void set_abort_hook(AbortHook hook) { g_abort_hook.store(hook); }

void run_abort_hook() noexcept {
    if (AbortHook hook = g_abort_hook.exchange(nullptr)) hook();
}

void invariant_failure(std::string_view sentence) noexcept {
    run_restore_hooks();
    write_standard_error("nembra: internal error: ");
    write_standard_error(sentence);
    write_standard_error("\n");
    run_abort_hook();
    std::abort();
}

}  // namespace nembra::platform
