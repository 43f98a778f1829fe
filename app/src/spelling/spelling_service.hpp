#pragma once
// The run loop's spell-checking steps: once a turn every buffer that needs it is sent to the
// worker with the ranges its language asks for, the results are taken, and the dictionary
// commands add the word under the cursor.

#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "app/src/spelling/spell_checker.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

inline constexpr std::chrono::milliseconds kSpellSettle{200};

// What a buffer is checked by: prose (Markdown, plain text) whole; source code in the comments
// (and, with `identifiers`, the names) found in its syntax tree; nothing without a tree.
void request_buffer_spell_check(SpellChecker& checker, const core::Buffer& buffer, bool identifiers);
// Once a turn: every buffer that needs a check is sent, except one edited since its last result
// that has not yet stood unchanged for kSpellSettle by `now` (its underlines are carried
// meanwhile): typing would otherwise have the worker read the whole text for every key.
void request_spell_checks(SpellChecker& checker, std::span<const core::Buffer> buffers, bool identifiers,
                          std::chrono::steady_clock::time_point now);
// The status text when checking has become unavailable, once.
std::optional<std::string> take_spell_results(SpellChecker& checker);

// The status-line indicator of a buffer's spelling state.
IndicatorState spelling_indicator(SpellStatus status);

// The word ":spell-add-global" and ":spell-add-workspace" add: the reported word under the
// cursor, else the word there by Unicode word segmentation.
std::optional<std::string> spell_word_under_cursor(SpellChecker& checker, const core::Buffer& buffer,
                                                   std::uint64_t cursor);
// The status text of adding `word` to the global (or the workspace) dictionary.
std::string add_word_to_global_dictionary(SpellChecker& checker, const std::string& word);
std::string add_word_to_workspace_dictionary(SpellChecker& checker, const std::string& word, bool in_workspace);

}  // namespace nembra::app
