#pragma once
// The two personal word sets: the global one, kept in spell/global.txt of the state directory
// and shared by every workspace, and the workspace one, kept in the active workspace's profile.
// Every added word is checked, the file is replaced atomically, and the set in memory never
// holds a word the file does not.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/src/spelling/spell_checker.hpp"

namespace nembra::app {

// global.txt may be this long, and no longer.
inline constexpr std::uint64_t kPersonalDictionaryLimit = 262'144;

// None when the per-user directories cannot be determined.
std::optional<std::filesystem::path> global_spell_dictionary_path();

// The words of the file, the lines of it that hold no word, and why it is kept as it is when
// it could not be read whole. A line of text that is no word (two words, a digit, too long) is
// left out of the set without a word said, and kept in `other_lines` as it stands, so that a
// rewrite of the file loses nothing the user wrote. An oversized or unreadable file gives no
// words, and a line that is not UTF-8 is left out; either file is never written this run, so an
// add to the set is refused. A missing file (or state directory) is an empty set.
// (`path` is global_spell_dictionary_path() in the editor.)
struct LoadedSpellDictionary {
    SpellWordSet words;
    std::vector<std::string> other_lines;
    std::optional<std::string> problem;
};
LoadedSpellDictionary load_global_spell_dictionary(const std::optional<std::filesystem::path>& path);
// The words in ascending byte order, then the other lines in their order, each ended by LF.
std::expected<void, std::string> save_global_spell_dictionary(const std::optional<std::filesystem::path>& path,
                                                              const SpellWordSet& words,
                                                              std::span<const std::string> other_lines = {});

// A copy of `words` with the word (trimmed, lower-cased) added, and how many were added.
std::expected<std::pair<SpellWordSet, std::size_t>, std::string> insert_personal_word(const SpellWordSet& words,
                                                                                     std::string_view word);
// The same for a list: the first invalid word refuses the whole list.
std::expected<std::pair<SpellWordSet, std::size_t>, std::string> insert_personal_words(
    const SpellWordSet& words, std::span<const std::string> list);

// Adds to the global set and rewrites global.txt (at `path`, keeping the checker's
// `global_other_lines`); the count added, 0 when every word was there already (nothing is
// written then).
std::expected<std::size_t, std::string> add_global_spell_words(SpellChecker& checker, std::span<const std::string> list,
                                                               const std::optional<std::filesystem::path>& path);
std::expected<std::size_t, std::string> add_global_spell_word(SpellChecker& checker, std::string_view word,
                                                              const std::optional<std::filesystem::path>& path);
// Adds to the workspace set; it reaches the disk with the workspace profile.
std::expected<std::size_t, std::string> add_workspace_spell_words(SpellChecker& checker,
                                                                  std::span<const std::string> list);
std::expected<std::size_t, std::string> add_workspace_spell_word(SpellChecker& checker, std::string_view word);

// When a workspace becomes active (its profile's words) or goes away (an empty set).
void replace_workspace_spell_words(SpellChecker& checker, const SpellWordSet& words);
// The workspace words in ascending byte order, for the profile.
std::vector<std::string> sorted_workspace_spell_words(const SpellChecker& checker);

}  // namespace nembra::app
