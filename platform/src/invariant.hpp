#pragma once
// Broken internal invariants are not errors: they restore the terminal and abort with a fixed
// sentence. Nothing from a file, a peer or a user may reach these.

#include <string_view>

namespace nembra::platform {

// A hook run before aborting (e.g. restoring the terminal). Must be async-signal-safe enough to
// run from a crash path; hooks run newest first. At most 8 hooks.
using RestoreHook = void (*)();
void add_restore_hook(RestoreHook hook);
void remove_restore_hook(RestoreHook hook);
// Runs every hook once; later calls do nothing until a hook is added again.
void run_restore_hooks() noexcept;

[[noreturn]] void invariant_failure(std::string_view sentence) noexcept;

// Abort with `sentence` unless `condition` holds.
inline void invariant(bool condition, std::string_view sentence) noexcept {
    if (!condition) [[unlikely]] invariant_failure(sentence);
}

}  // namespace nembra::platform
