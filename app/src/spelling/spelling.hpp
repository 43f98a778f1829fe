#pragma once
// Spell checking: a worker that checks buffers against the embedded English dictionary and the
// personal word lists, and the cache of misspellings the panes draw. The checker is not part
// of the editor yet: it keeps the personal word sets it was given, never asks for a check and
// reports nothing, so no buffer shows misspellings.

#include <cstddef>
#include <expected>
#include <optional>
#include <set>
#include <string>

#include "core/src/buffer.hpp"

namespace nembra::app {

using SpellWordSet = std::set<std::string>;

// The user's global personal dictionary; a missing file is an empty set.
std::expected<SpellWordSet, std::string> load_global_spell_dictionary();

class SpellChecker {
public:
    SpellChecker(SpellWordSet global_words, SpellWordSet workspace_words)
        : global_words_(std::move(global_words)), workspace_words_(std::move(workspace_words)) {}

    bool spell_check_needed(std::size_t, const core::Buffer&) const { return false; }
    void request_spell_check(std::size_t, const core::Buffer&) {}
    // Why checking is unavailable, once, when the worker has failed.
    std::optional<std::string> poll_spell_results() { return std::nullopt; }

    const SpellWordSet& global_words() const { return global_words_; }
    const SpellWordSet& workspace_words() const { return workspace_words_; }

private:
    SpellWordSet global_words_;
    SpellWordSet workspace_words_;
};

}  // namespace nembra::app
