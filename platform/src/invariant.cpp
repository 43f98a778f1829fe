#include "platform/src/invariant.hpp"

#include <array>
#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "platform/src/abort_hook.hpp"

namespace nembra::platform {
namespace {

// Lock-free so the crash path can read it from a signal handler.
std::array<std::atomic<RestoreHook>, 8> g_hooks{};
std::atomic<AbortHook> g_abort_hook{nullptr};

void write_all(int fd, const char* data, size_t len) noexcept {
    while (len > 0) {
        ssize_t n = ::write(fd, data, len);
        if (n <= 0) return;
        data += n;
        len -= static_cast<size_t>(n);
    }
}

}  // namespace

void add_restore_hook(RestoreHook hook) {
    for (auto& slot : g_hooks) {
        RestoreHook expected = nullptr;
        if (slot.compare_exchange_strong(expected, hook)) return;
    }
    invariant_failure("too many restore hooks");
}

void remove_restore_hook(RestoreHook hook) {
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
    static constexpr char prefix[] = "nembra: internal error: ";
    write_all(STDERR_FILENO, prefix, sizeof prefix - 1);
    write_all(STDERR_FILENO, sentence.data(), sentence.size());
    write_all(STDERR_FILENO, "\n", 1);
    run_abort_hook();
    std::abort();
}

}  // namespace nembra::platform
