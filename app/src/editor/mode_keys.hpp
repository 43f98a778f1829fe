#pragma once
// What the features ask of the mode keys: whether Normal mode waits for nothing, and cancelling
// what has been typed of a Normal-mode command. The modes define these.

namespace nembra::app {

struct KeymapNode;
struct NormalKeyState;

// Whether a key starts from nothing: the point where the change record begins and settles.
// The register choice and the count typed before an operator take no part.
bool normal_key_state_idle(const NormalKeyState& state);
// Every cancellation (Ctrl-C, entering Insert or Visual mode); `key_node` back at the root.
void reset_normal_key_state(NormalKeyState& state, const KeymapNode*& key_node);

}  // namespace nembra::app
