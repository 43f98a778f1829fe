#pragma once
// What an invariant abort (invariant.hpp) does last: after the restore hooks have run and the
// sentence is out, and never from a signal handler, it runs the abort hook, the place to save
// what the program still can (unsaved text). At most one; it runs at most once, and a failure
// inside it aborts at once.

namespace nembra::platform {

using AbortHook = void (*)();
// Replaces the hook; none removes it.
void set_abort_hook(AbortHook hook);

}  // namespace nembra::platform
