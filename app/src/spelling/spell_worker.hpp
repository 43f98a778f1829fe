#pragma once
// The spell-check worker ("nembra-spell-check") and the messages between it and the run loop.
// The run loop hands it a snapshot of a buffer with the ranges to check (or the syntax tree to
// find them in) and later picks up the misspelled words; the worker never touches editor state.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/spelling/check_text_spelling.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/language.hpp"
#include "core/src/rope.hpp"
#include "core/src/ts_handles.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

// The ranges of a source buffer, found by the worker in a copy of the buffer's tree so that the
// whole-file highlight query never runs on the run loop's thread.
struct SpellSyntaxRanges {
    core::Language language = core::Language::PlainText;
    core::TreePtr tree;  // a copy of the buffer's tree, edited to `text`
    bool identifiers = false;
};

struct SpellCheckRequestCheck {
    core::Rope text;  // a snapshot of the whole buffer
    // Absent: the whole text (unless `syntax` gives them); present and empty: nothing.
    std::optional<std::vector<SpellRange>> ranges;
    std::optional<SpellSyntaxRanges> syntax;
    // With `ranges`: the words reported outside them, still standing in `text` (an earlier
    // result carried to it). The result is then these and what the ranges hold, as a check of
    // the whole text would find; only the ranges are read.
    std::optional<std::vector<Misspelling>> kept;
    core::BufferId buffer;  // the buffer's id
    std::uint64_t version = 0;
    std::uint64_t words_generation = 0;
};

struct SpellCheckRequestWords {
    SpellWordSet global_words;
    SpellWordSet workspace_words;
};

using SpellCheckRequest = std::variant<SpellCheckRequestCheck, SpellCheckRequestWords>;

struct SpellChecked {
    std::vector<Misspelling> misspellings;  // in text order
    core::BufferId buffer;
    std::uint64_t version = 0;          // the version that was checked
    std::uint64_t current_version = 0;  // the version the ranges are valid for
    std::uint64_t words_generation = 0;
};

struct SpellStartupError {
    std::string message;
};

using SpellCheckResult = std::variant<SpellChecked, SpellStartupError>;

inline constexpr std::size_t kSpellChannelCapacity = 16;

// The worker's body: builds the dictionary, then answers requests in arrival order until the
// request channel closes or the result channel does; a check that a later one of the same
// buffer has superseded by the time it comes up is dropped unanswered.
void spell_worker_main(platform::Sender<SpellCheckResult> results, platform::Receiver<SpellCheckRequest> requests,
                       SpellWordSet global_words, SpellWordSet workspace_words);

// The ranges of a source text from the spans of its tree (the worker's step, exposed for tests).
std::vector<SpellRange> spell_ranges_in_tree(const SpellSyntaxRanges& syntax, std::string_view text);

}  // namespace nembra::app
