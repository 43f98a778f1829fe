#pragma once
// The actions as the run loop carries them out: the table of every action (`action_rows`, one
// row each, with the handler `with_parts` calls on the parts of the state it asks for) and the
// call of a row's handler. Kinds without a handler belong to the key machine or the window
// actions.

#include <cstdint>
#include <optional>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/loop/normal_actions.hpp"
#include "app/src/modes/normal_pending.hpp"

namespace nembra::app {

struct NormalPendingState;
struct RegisterChoice;

// `count` is the count the caller took for the action (absent unless typed); `reg` the register
// it took. The caller has already cleared the pending operator and counts, except for the
// search repeats, which keep them. Not handled when the kind has no handler or the focused window
// shows no live buffer.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count);
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count,
                                       std::optional<RegisterChoice> reg);

// The same, taking the count and register from the typed state as each action needs them: the
// search repeats leave the operator, counts and register pending; placing the cursor at the top
// or bottom of the window uses the effective count; every other action clears the operator, the
// count before it and the register, and takes the count as typed.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, NormalPendingState& pending);

}  // namespace nembra::app
