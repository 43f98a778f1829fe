#pragma once
// The question about a file changed on disk: its dialog and its keys. The front question of
// `external_change_prompts` is the one shown and the one keys go to; it takes every key while
// it is pending, and ignores those it has no use for.

#include <optional>

#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/questions/dialog.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/src/strong_typedef.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class ExternalChangeChoice : std::uint8_t {
    Overwrite,  // write the editor contents over the disk state (recreate a deleted file)
    Load,       // load the disk contents, discarding the edits
    Keep,       // keep the editor contents; the disk state becomes the known one
};

// The choice a key makes in this question, if any: none while it is loading or busy.
std::optional<ExternalChangeChoice> choose_external_change_action(const ExternalChangeQuestion& question,
                                                                  const tui::KeyEvent& key);

// Gives the key to the front question. False when no question is pending (the key was not
// taken); true otherwise, whether or not the key did anything.
bool handle_external_change_prompt_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                       const tui::KeyEvent& key);

// Ctrl-C while a question is pending: the front one keeps the editor contents when it is
// waiting for a choice, and nothing happens while it is loading or busy. False when none is
// pending.
bool cancel_external_change_prompt(QuestionQueue& questions, ServiceState& services);

// The dialog of one question, and of the front one when any is pending.
Dialog show_external_change_prompt(const ExternalChangeQuestion& question);
std::optional<Dialog> external_change_dialog(const QuestionQueue& questions);

}  // namespace nembra::app
