/*
 * Turns the hand-chosen syntaxes between their file and a map keyed by file name, and answers
 * which language a path or buffer gets. Loading reads the bytes under a cap, checks UTF-8, parses,
 * then converts entries into the map, gathering warnings on the way. A change goes into the
 * caller's map first and is then written out whole, with the map restored if that fails. The two
 * directions share the state layer's mark for unreadable files: a load that warned about the
 * file's content blocks later saves of that file in the same process.
 */
#include "app/src/state/syntax_overrides.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/base/language_catalog.hpp"
#include "app/src/state/state_files.hpp"
#include "core/src/buffer.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// For messages only: bytes that are not UTF-8 are replaced here, so the result must not serve as a
// map key.
std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// The warning for a file that could not be read as a whole.
std::string read_warning(const std::filesystem::path& path, const state::WorkspaceStateError& error) {
    if (std::holds_alternative<state::state_error::Oversized>(error.value))
        return fmt::format("syntax override state at {} exceeds the 64 KiB limit", shown(path));
    // The capped reader fails with `Oversized` or `Io`, so after the test above `Io` is left.
    // Another variant reaching this line would make `std::get` throw.
    const auto& io = std::get<state::state_error::Io>(error.value);
    if (io.operation == state::state_operation::kReadMetadata)
        return fmt::format("could not read syntax override metadata at {}: {}", shown(path), io.source.text());
    return fmt::format("could not read syntax overrides at {}: {}", shown(path), io.source.text());
}

// The map as the file's document, in the map's (byte) order.
state::PersistedSyntaxOverrides persisted_form(const SyntaxOverrideMap& overrides) {
    state::PersistedSyntaxOverrides document;
    for (const auto& [name, language] : overrides) {
        // Plain text is written as "text" because the loader takes a `PlainText` result from the
        // key lookup to mean an unknown syntax.
        document.entries.push_back(
            {state::persisted_path_from_path(platform::text_path(name)),
             language == core::Language::PlainText ? std::string("text") : std::string(language_config_key(language))});
    }
    return document;
}

std::expected<void, std::string> write_overrides(const SyntaxOverrideMap& overrides,
                                                 const std::optional<std::filesystem::path>& state_dir) {
    const auto path = syntax_overrides_path(state_dir);
    if (!path) return std::unexpected(std::string("platform state directory is unavailable"));
    auto text = state::serialize_syntax_overrides(persisted_form(overrides));
    if (!text) return std::unexpected("could not serialize syntax overrides: " + text.error());
    // Checked before writing with the same limit the loader uses, so a saved file can be read
    // again: 65,536 bytes pass, 65,537 do not.
    if (text->size() > kSyntaxOverrideSizeLimit)
        return std::unexpected(std::string("syntax override state exceeds the 64 KiB limit"));
    if (auto wrote = state::write_state_file_atomic(*path, *text); !wrote) return std::unexpected(wrote.error().text());
    return {};
}

}  // namespace

std::optional<std::filesystem::path> syntax_overrides_path(const std::optional<std::filesystem::path>& state_dir) {
    if (!state_dir) return std::nullopt;
    return *state_dir / "syntax_overrides.toml";
}

namespace {

// A file that did not read whole is kept as it is: writing the map back would drop the rest.
LoadedSyntaxOverrides read_syntax_overrides(const std::filesystem::path& path) {
    auto bytes = state::read_state_file_capped(path, kSyntaxOverrideSizeLimit);  // keeps it on failure
    if (!bytes) return {{}, {read_warning(path, bytes.error())}};
    // A missing file is no problem: it gives an empty map without a warning, and is not marked, so
    // the first choice can create it.
    if (!*bytes) return {};
    LoadedSyntaxOverrides loaded;
    if (core::first_utf8_error(**bytes)) {
        loaded.warnings = {fmt::format("could not read syntax overrides at {}: stream did not contain valid UTF-8", shown(path))};
    } else if (auto document = state::parse_syntax_overrides_toml(**bytes); !document) {
        loaded.warnings = {fmt::format("could not parse syntax overrides at {}: {}", shown(path),
                                       state::render_toml_document_error(document.error()))};
    } else {
        loaded = build_syntax_override_map(*document);
    }
    // Even one rejected entry marks the file. A later save would otherwise write the map without
    // that entry and lose the user's line; now it is refused and `set_syntax_override` undoes the
    // change.
    if (!loaded.warnings.empty()) state::keep_unreadable_state_file(path);
    return loaded;
}

}  // namespace

LoadedSyntaxOverrides load_syntax_overrides(const std::optional<std::filesystem::path>& state_dir) {
    const auto path = syntax_overrides_path(state_dir);
    if (!path) return {{}, {"platform state directory is unavailable"}};
    LoadedSyntaxOverrides loaded = read_syntax_overrides(*path);
    // Only the last warning is wrapped in the notice about the kept file; earlier ones stay as
    // they are, so several bad entries yield one notice.
    if (!loaded.warnings.empty() && state::is_kept_unreadable(*path))
        loaded.warnings.back() = state::unreadable_state_notice(loaded.warnings.back());
    return loaded;
}

LoadedSyntaxOverrides build_syntax_override_map(const state::PersistedSyntaxOverrides& document) {
    LoadedSyntaxOverrides loaded;
    std::vector<state::PersistedSyntaxOverride> considered = document.entries;
    if (considered.size() > kSyntaxOverrideLimit) {
        loaded.warnings.push_back(
            fmt::format("syntax override state has more than {} entries; extras were ignored", kSyntaxOverrideLimit));
        // The cut comes before conversion, so invalid and repeated entries use up places too: with
        // 1025 entries the last is dropped even if the first turns out invalid.
        considered.resize(kSyntaxOverrideLimit);
    }
    // In file order, so that of two entries for one name the later one stays.
    for (auto& [name, language] : convert_syntax_override_entries(considered, loaded.warnings))
        loaded.overrides.insert_or_assign(std::move(name), language);
    return loaded;
}

std::vector<std::pair<std::string, core::Language>> convert_syntax_override_entries(
    const std::vector<state::PersistedSyntaxOverride>& entries, std::vector<std::string>& warnings) {
    std::vector<std::pair<std::string, core::Language>> pairs;
    for (const auto& entry : entries) {
        const auto name = state::persisted_path_to_path(entry.filename);
        if (!name) {
            warnings.emplace_back("syntax override has an invalid filename; entry ignored");
            continue;
        }
        core::Language language = core::Language::PlainText;
        if (entry.syntax != "text") {
            language = language_from_config_key(entry.syntax);
            // The lookup's `PlainText` means no such key here, since the real plain-text choice,
            // "text", was handled by the test above.
            if (language == core::Language::PlainText) {
                warnings.push_back(fmt::format("syntax override for {} names unknown syntax {}; entry ignored",
                                               shown(*name), core::quoted(entry.syntax)));
                continue;
            }
        }
        pairs.emplace_back(platform::path_text(*name), language);
    }
    return pairs;
}

std::expected<void, std::string> set_syntax_override(SyntaxOverrideMap& overrides, const std::filesystem::path& path,
                                                     std::optional<core::Language> language,
                                                     const std::optional<std::filesystem::path>& state_dir) {
    const auto name = syntax_override_key(path);
    if (!name) return std::unexpected(std::string("buffer path has no file name"));
    // Taken before the map changes. None means the name had no entry, so undoing erases it; a
    // stored `PlainText` is a value and is put back.
    std::optional<core::Language> before;
    if (auto found = overrides.find(*name); found != overrides.end()) before = found->second;
    const auto undo = [&] {
        if (before)
            overrides.insert_or_assign(*name, *before);
        else
            overrides.erase(*name);
    };

    if (language)
        overrides.insert_or_assign(*name, *language);
    else
        overrides.erase(*name);
    // Tested after the change, so replacing a choice in a full map of 1024 still passes, while a
    // new name makes 1025 and is undone.
    if (overrides.size() > kSyntaxOverrideLimit) {
        undo();
        return std::unexpected(fmt::format("syntax override limit of {} entries reached", kSyntaxOverrideLimit));
    }
    if (auto wrote = write_overrides(overrides, state_dir); !wrote) {
        undo();
        return wrote;
    }
    return {};
}

std::optional<std::string> syntax_override_key(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    // A path ending in a separator, such as "src/", has an empty file name and so gets no key.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return platform::path_text(name);
}

std::optional<core::Language> syntax_override_for_path(const SyntaxOverrideMap& overrides,
                                                       const std::filesystem::path& path) {
    const auto name = syntax_override_key(path);
    if (!name) return std::nullopt;
    auto found = overrides.find(*name);
    if (found == overrides.end()) return std::nullopt;
    return found->second;
}

void settle_buffer_language(const SyntaxOverrideMap& overrides, core::Buffer& buffer) {
    // A buffer without a path has no name to look up.
    if (buffer.language() != core::Language::PlainText || !buffer.path) return;
    const core::Language language = language_for_path(overrides, *buffer.path);
    // A stored plain-text choice ends here without a call, and the buffer stays plain even where
    // detection would have found a language.
    if (language != core::Language::PlainText) buffer.set_buffer_language(language);
}

core::Language language_for_path(const SyntaxOverrideMap& overrides, const std::filesystem::path& path) {
    // Tests whether an entry exists, not which language it holds, so a stored `PlainText` also
    // keeps detection from running.
    if (auto chosen = syntax_override_for_path(overrides, path)) return *chosen;
    return detect_language_from_path(std::string_view(platform::path_text(path)));
}

}  // namespace nembra::app
