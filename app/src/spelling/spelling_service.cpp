/*
 * Decides which part of each buffer is checked and when, and turns outcomes into messages and
 * indicator states. A request pass forgets closed buffers, then asks for a check of those that
 * need one and have stopped changing. Prose goes out as whole text and source code as a copy of
 * its syntax tree, in which the worker finds the ranges. The wait after an edit is kept per buffer
 * in the checker's `version_seen`, so it carries over from one pass to the next.
 */
#include "app/src/spelling/spelling_service.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/spelling/personal_dictionary.hpp"

namespace nembra::app {

void request_buffer_spell_check(SpellChecker& checker, const core::Buffer& buffer, bool identifiers) {
    core::Language language = buffer.language();
    // A plain-text buffer with a path gets its language from the name. One whose name means source
    // code is thus not checked as prose but reaches the tree test below.
    if (language == core::Language::PlainText && buffer.path) {
        const std::string path = buffer.path->string();
        language = detect_language_from_path(std::optional<std::string_view>(path));
    }
    if (language == core::Language::Markdown || language == core::Language::PlainText) {
        request_spell_check(checker, buffer);
        return;
    }
    const auto& syntax = buffer.syntax();
    // A buffer whose language was cleared keeps no tree: nothing in it is checked.
    if (!syntax || !syntax->has_tree() || syntax->language() != language) {
        // An empty list checks nothing, whereas leaving the argument out, as above, checks the
        // whole text.
        request_spell_check(checker, buffer, std::vector<SpellRange>{});
        return;
    }
    SpellSyntaxRanges ranges;
    ranges.language = language;
    // A Tree-sitter tree must not be used by two threads at once, so the worker gets its own copy,
    // which `ranges.tree` owns.
    ranges.tree.reset(ts_tree_copy(syntax->main_tree()));
    ranges.identifiers = identifiers;
    request_spell_check(checker, buffer, std::nullopt, std::move(ranges));
}

namespace {

// Whether the buffer was edited since its stored result and has not stood still since for
// kSpellSettle: the version it was first seen at this turn, and when, are kept per buffer.
bool still_changing(SpellChecker& checker, const core::Buffer& buffer, std::chrono::steady_clock::time_point now) {
    auto result = checker.results.find(buffer.id());
    // A buffer without a result is not held back, so its first check starts without a wait.
    // Erasing the entry lets the next edit start a fresh one.
    if (result == checker.results.end() || result->second.version == buffer.version()) {
        checker.version_seen.erase(buffer.id());
        return false;
    }
    auto [seen, added] = checker.version_seen.try_emplace(buffer.id(), buffer.version(), now);
    // Each new version restarts the clock, so continued typing keeps putting the check off. A
    // version seen for the first time has waited zero.
    if (!added && seen->second.first != buffer.version()) seen->second = {buffer.version(), now};
    return now - seen->second.second < kSpellSettle;
}

}  // namespace

void request_spell_checks(SpellChecker& checker, std::span<const core::Buffer> buffers, bool identifiers,
                          std::chrono::steady_clock::time_point now) {
    // The still_changing test below runs only for buffers that need a check, so the others leave
    // their clocks untouched.
    forget_closed_spell_buffers(checker, buffers);
    for (const core::Buffer& buffer : buffers)
        if (spell_check_needed(checker, buffer) && !still_changing(checker, buffer, now))
            request_buffer_spell_check(checker, buffer, identifiers);
}

std::optional<std::string> take_spell_results(SpellChecker& checker) {
    if (auto unavailable = poll_spell_results(checker)) return "Spell check unavailable: " + *unavailable;
    return std::nullopt;
}

IndicatorState spelling_indicator(SpellStatus status) {
    switch (status) {
        case SpellStatus::Skipped: return IndicatorState::Off;
        case SpellStatus::NotChecked: return IndicatorState::Pending;
        case SpellStatus::Clean: return IndicatorState::Ready;
        case SpellStatus::HasErrors: return IndicatorState::Attention;
        case SpellStatus::Unavailable: return IndicatorState::Error;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new status is not handled.
    return IndicatorState::Off;
}

std::optional<std::string> spell_word_under_cursor(SpellChecker& checker, const core::Buffer& buffer,
                                                   std::uint64_t cursor) {
    (void)cached_spell_errors_for_buffer(checker, buffer);  // carries the ranges to this version
    // A reported misspelling wins; otherwise the word at the cursor is taken, so words that were
    // not reported can be used too.
    if (auto word = misspelled_word_at(checker, buffer.id(), buffer.version(), cursor)) return word;
    return spell_word_at_offset(buffer, cursor);
}

std::string add_word_to_global_dictionary(SpellChecker& checker, const std::string& word) {
    auto added = add_global_spell_word(checker, word, global_spell_dictionary_path());
    if (!added) return "E: could not save global dictionary: " + added.error();
    // The addition succeeds with a count, and zero means that the word was already there.
    if (*added == 0) return "\"" + word + "\" is already in the global dictionary";
    return "Added \"" + word + "\" to the global dictionary";
}

std::string add_word_to_workspace_dictionary(SpellChecker& checker, const std::string& word, bool in_workspace) {
    // Refused before the checker is called, so its word sets stay unchanged.
    if (!in_workspace) return "E: workspace dictionary requires an active managed workspace";
    auto added = add_workspace_spell_word(checker, word);
    if (!added) return "E: could not update workspace dictionary: " + added.error();
    if (*added == 0) return "\"" + word + "\" is already in the workspace dictionary";
    return "Added \"" + word + "\" to the workspace dictionary";
}

}  // namespace nembra::app
