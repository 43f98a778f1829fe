/*
 * Reads, extends and saves the personal word sets. Additions are made on a copy of a set, and the
 * checker takes that copy once everything that can fail has succeeded; for the global set that
 * includes writing the file. Each change of a checker's set ends in publish_spell_words, which
 * drops the cached results and hands the new sets to the worker. Loading sorts the lines of the
 * file into words, other lines and unreadable ones, and saving writes the first two back.
 */
#include "app/src/spelling/personal_dictionary.hpp"

#include <fmt/format.h>

#include "app/src/editor/service_state.hpp"
#include "app/src/editor/workspace_spelling.hpp"
#include "app/src/state/state_files.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// The end is measured after the front is cut, so the second count applies to what is left of the
// text.
std::string_view trimmed(std::string_view text) {
    text.remove_prefix(core::leading_white_bytes(text));
    return text.substr(0, core::trimmed_end_bytes(text));
}

// Works on its own copy, so a refused list leaves the caller's set as it was. `before` is the size
// of the set before the additions: adding "Foo" and "bar" to a set that holds "foo" gives 1,
// because a duplicate does not grow the set.
std::expected<std::pair<SpellWordSet, std::size_t>, std::string> insert_into(SpellWordSet copy, std::size_t before,
                                                                             std::span<const std::string_view> list) {
    for (std::string_view given : list) {
        // Lowered before it is tested, because lowering can turn a word into something that is no
        // longer one.
        const std::string word = core::to_lower(trimmed(given));
        if (!is_personal_word(word)) return std::unexpected("invalid personal dictionary word: " + core::quoted(given));
        copy.insert(word);
        // Tested after the insert, so a word already present in a full set is still accepted.
        if (copy.size() > kPersonalWordLimit)
            return std::unexpected(fmt::format("personal dictionary exceeds the {}-word limit", kPersonalWordLimit));
    }
    const std::size_t added = copy.size() - before;
    return std::pair{std::move(copy), added};
}

// The views point into the strings of `list`, which must outlive them.
std::vector<std::string_view> views(std::span<const std::string> list) { return {list.begin(), list.end()}; }

}  // namespace

std::optional<std::filesystem::path> global_spell_dictionary_path() {
    auto dir = state::resolve_state_directory();
    if (!dir) return std::nullopt;
    return *dir / "spell" / "global.txt";
}

LoadedSpellDictionary load_global_spell_dictionary(const std::optional<std::filesystem::path>& path) {
    if (!path) return {};
    auto bytes = state::read_state_file_capped(*path, kPersonalDictionaryLimit);
    if (!bytes) {
        if (std::holds_alternative<state::state_error::Oversized>(bytes.error().value))
            return {{}, {}, "personal dictionary exceeds the 256 KiB limit"};
        return {{}, {}, bytes.error().text()};
    }
    // The read succeeded but there is no file, which counts as an empty dictionary and not as a
    // problem.
    if (!*bytes) return {};
    const std::string& text = **bytes;
    LoadedSpellDictionary loaded;
    std::size_t unread = 0;
    std::size_t first_unread = 0;
    std::size_t line_number = 0;
    // Each line stands on its own: one that is not a word is kept out of the set, not lost.
    for (std::size_t at = 0; at <= text.size();) {
        // Without a further LF the line runs to the end of the text, and the step past it ends the
        // loop. For "a\nb" (3 bytes) the lines start at 0 and 2, then `at` becomes 4. A closing LF
        // yields one more, empty line, which no branch keeps.
        const std::size_t lf = std::min(text.find('\n', at), text.size());
        const std::string_view raw = std::string_view(text).substr(at, lf - at);
        const std::string_view line = trimmed(raw);
        ++line_number;
        std::string lower = is_personal_word(line) ? core::to_lower(line) : std::string();
        if (is_personal_word(lower)) {
            // Lines that differ only in case or surrounding white space become one entry here, and
            // a later save writes that one lower-case word.
            loaded.words.insert(std::move(lower));
        } else if (!lower.empty()) {
            // A word whose lower case is none (a capital I with a dot above lowers to an i and a
            // combining dot) stays in the file as it is, as any other line does.
            loaded.other_lines.emplace_back(raw);
        } else if (core::first_utf8_error(raw)) {
            // Counted and left out of both lists, so a rewrite from what was loaded would lose
            // this line; that is why the file is marked to be kept below.
            if (unread++ == 0) first_unread = line_number;
        } else if (!line.empty()) {
            loaded.other_lines.emplace_back(raw);
        }
        at = lf + 1;
    }
    if (unread > 0) {
        state::keep_unreadable_state_file(*path);
        loaded.problem = fmt::format("{}: {} lines are not UTF-8 text, the first is line {}",
                                     core::utf8_lossy(platform::path_text(*path)), unread, first_unread);
    }
    return loaded;
}

std::expected<void, std::string> save_global_spell_dictionary(const std::optional<std::filesystem::path>& path,
                                                              const SpellWordSet& words,
                                                              std::span<const std::string> other_lines) {
    if (!path) return std::unexpected("platform state directory is unavailable");
    if (!path->has_parent_path()) return std::unexpected("global dictionary has no parent directory");
    std::string text;
    for (const std::string& word : words) {  // a std::set of strings is in ascending byte order
        text += word;
        text += '\n';
    }
    for (const std::string& line : other_lines) {
        text += line;
        text += '\n';
    }
    // With nothing to store the file still gets one LF, which loads as blank lines and so as an
    // empty set.
    if (text.empty()) text = "\n";
    // The same limit caps the read, so a file written here is never too long to be loaded again.
    if (text.size() > kPersonalDictionaryLimit) return std::unexpected("global dictionary exceeds the 256 KiB limit");
    if (auto wrote = state::write_state_file_atomic(*path, text); !wrote) return std::unexpected(wrote.error().text());
    return {};
}

std::expected<std::pair<SpellWordSet, std::size_t>, std::string> insert_personal_word(const SpellWordSet& words,
                                                                                     std::string_view word) {
    const std::string_view list[] = {word};
    return insert_into(words, words.size(), list);
}

std::expected<std::pair<SpellWordSet, std::size_t>, std::string> insert_personal_words(
    const SpellWordSet& words, std::span<const std::string> list) {
    return insert_into(words, words.size(), views(list));
}

// The file is written before the set in memory changes, so a failed save leaves the checker as it
// was and the words can be added again. When nothing is new it returns early, which spares the
// write and also keeps the cached results that publishing would drop.
std::expected<std::size_t, std::string> add_global_spell_words(SpellChecker& checker, std::span<const std::string> list,
                                                               const std::optional<std::filesystem::path>& path) {
    auto inserted = insert_personal_words(checker.global_words, list);
    if (!inserted) return std::unexpected(inserted.error());
    auto& [copy, added] = *inserted;
    if (added == 0) return 0;
    if (auto saved = save_global_spell_dictionary(path, copy, checker.global_other_lines); !saved)
        return std::unexpected(saved.error());
    checker.global_words = std::move(copy);
    publish_spell_words(checker);
    return added;
}

std::expected<std::size_t, std::string> add_global_spell_word(SpellChecker& checker, std::string_view word,
                                                              const std::optional<std::filesystem::path>& path) {
    const std::string list[] = {std::string(word)};
    return add_global_spell_words(checker, list, path);
}

// Changes memory alone, so invalid words and the word limit are the failures it can report.
std::expected<std::size_t, std::string> add_workspace_spell_words(SpellChecker& checker,
                                                                  std::span<const std::string> list) {
    auto inserted = insert_personal_words(checker.workspace_words, list);
    if (!inserted) return std::unexpected(inserted.error());
    auto& [copy, added] = *inserted;
    if (added == 0) return 0;
    checker.workspace_words = std::move(copy);
    publish_spell_words(checker);
    return added;
}

std::expected<std::size_t, std::string> add_workspace_spell_word(SpellChecker& checker, std::string_view word) {
    const std::string list[] = {std::string(word)};
    return add_workspace_spell_words(checker, list);
}

// Publishes even when the new set equals the old one, so open buffers are checked afresh after
// each call.
void replace_workspace_spell_words(SpellChecker& checker, const SpellWordSet& words) {
    checker.workspace_words = filter_personal_words(words, kPersonalWordLimit);
    publish_spell_words(checker);
}

// Does nothing when no spell checker exists; otherwise the empty set replaces the workspace words
// and the global ones stay.
void forget_workspace_spell_words(ServiceState& services) {
    if (services.spell) replace_workspace_spell_words(*services.spell, {});
}

std::vector<std::string> sorted_workspace_spell_words(const SpellChecker& checker) {
    return {checker.workspace_words.begin(), checker.workspace_words.end()};
}

}  // namespace nembra::app
