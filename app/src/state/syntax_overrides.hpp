#pragma once
// The syntax the user chose by hand for a file name, remembered in `syntax_overrides.toml` for
// every later run. Keyed by the file name alone, so a choice made for one Makefile.inc holds for
// every file of that name. Loading collects warnings instead of failing; every change is
// written at once, whole, through the atomic writer, and undone in memory when it cannot be.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/state/syntax_overrides_file.hpp"
#include "core/src/language.hpp"

namespace nembra::core {
class Buffer;
}  // namespace nembra::core

namespace nembra::app {

// File name (the native bytes of a path's last component, compared exactly) → language, plain
// text included.
using SyntaxOverrideMap = std::map<std::string, core::Language>;

inline constexpr std::size_t kSyntaxOverrideLimit = 1024;
inline constexpr std::uint64_t kSyntaxOverrideSizeLimit = 65'536;

struct LoadedSyntaxOverrides {
    SyntaxOverrideMap overrides;
    std::vector<std::string> warnings;  // in the order met
};

std::optional<std::filesystem::path> syntax_overrides_path(const std::optional<std::filesystem::path>& state_dir);

// The map in the state directory's file; each problem becomes one warning and drops the entry
// or, for the file as a whole, every entry. Never fails.
LoadedSyntaxOverrides load_syntax_overrides(const std::optional<std::filesystem::path>& state_dir);
// The first 1024 entries of a parsed document as a map; of two entries for one name the later
// one wins.
LoadedSyntaxOverrides build_syntax_override_map(const state::PersistedSyntaxOverrides& document);
// The usable (file name, language) pairs in file order; one warning per rejected entry.
std::vector<std::pair<std::string, core::Language>> convert_syntax_override_entries(
    const std::vector<state::PersistedSyntaxOverride>& entries, std::vector<std::string>& warnings);

// Stores `language` (plain text included) for the path's file name, or removes its entry when
// `language` is none ("automatic"), then rewrites the file from the whole map. On failure the
// map is as it was and the text says why.
std::expected<void, std::string> set_syntax_override(SyntaxOverrideMap& overrides, const std::filesystem::path& path,
                                                     std::optional<core::Language> language,
                                                     const std::optional<std::filesystem::path>& state_dir);

// The path's last component as a map key; none for a path without one (a root, "..").
std::optional<std::string> syntax_override_key(const std::filesystem::path& path);
// The stored choice for the path's file name.
std::optional<core::Language> syntax_override_for_path(const SyntaxOverrideMap& overrides,
                                                       const std::filesystem::path& path);
// The stored choice, else the language detected from the path.
core::Language language_for_path(const SyntaxOverrideMap& overrides, const std::filesystem::path& path);

// A plain-text buffer with a path takes its override by file name, else the language of its
// path; a buffer that already has a language keeps it.
void settle_buffer_language(const SyntaxOverrideMap& overrides, core::Buffer& buffer);

}  // namespace nembra::app
