#pragma once
// What the program does last when it dies on its own: an invariant abort (invariant.hpp), a
// fatal signal or an uncaught exception (console.hpp). After the restore hooks have run (and an
// abort's sentence is out) it runs the abort hook, the place to save what the program still can
// (unsaved text). It may run inside a signal handler on any thread, so it must be
// async-signal-safe: no allocation, no locks, only calls like those of crash_files.hpp. At most
// one; it runs at most once per process.

namespace nembra::platform {

using AbortHook = void (*)();
// Replaces the hook; none removes it.
void set_abort_hook(AbortHook hook);
// Runs the hook unless it ran already or there is none. Async-signal-safe.
void run_abort_hook() noexcept;

}  // namespace nembra::platform
