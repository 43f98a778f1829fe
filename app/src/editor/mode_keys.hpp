#pragma once
// What the features ask of the mode keys: whether Normal mode waits for nothing, cancelling what
// has been typed of a Normal-mode command, and leaving Insert mode. The modes define these.

namespace nembra::app {

struct EditorState;
struct KeymapNode;
struct NormalKeyState;

// Whether a key starts from nothing: the point where the change record begins and settles.
// The register choice and the count typed before an operator take no part.
bool normal_key_state_idle(const NormalKeyState& state);
// Every cancellation (Ctrl-C, entering Insert or Visual mode); `key_node` back at the root.
void reset_normal_key_state(NormalKeyState& state, const KeymapNode*& key_node);

// Insert mode ends in the focused window exactly as Esc ends it.
void leave_insert_mode(EditorState& state);

}  // namespace nembra::app
