/*
 * Loads and saves the UI state and the cursor positions, and applies both to open files. A load
 * goes through stages: bytes and UTF-8, then TOML, then the record itself. A failure at any stage
 * marks the file to be kept, adds a notice and returns what could still be read. Saves go the
 * other way, from serializer to atomic writer, and drop errors. Positions and recent files share
 * one key function, so any lookup must build its key through it.
 */
#include "app/src/state/ui_state_store.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/state/state_files.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

std::optional<std::filesystem::path> in_state_dir(const std::optional<std::filesystem::path>& state_dir,
                                                  const char* name) {
    // No state directory means no path, which the loaders turn into defaults and the savers into
    // doing nothing.
    if (!state_dir) return std::nullopt;
    return *state_dir / name;
}

// The file's text; none when it is missing. A file that cannot be read or is not UTF-8 gives
// a notice and is kept as it is.
std::optional<std::string> read_text(const std::filesystem::path& path, std::vector<std::string>* notices) {
    auto bytes = state::read_state_file_capped(path, kUiStateReadLimit);
    std::string problem;
    if (!bytes) {
        problem = bytes.error().text();
    } else if (!*bytes) {
        // The read succeeded but there is no file: an ordinary first run, so no notice.
        return std::nullopt;
    } else if (core::first_utf8_error(**bytes)) {
        problem = core::utf8_lossy(platform::path_text(path)) + ": stream did not contain valid UTF-8";
    } else {
        return std::move(**bytes);
    }
    // Only the two failing branches get here; a missing file and good text have already returned.
    state::keep_unreadable_state_file(path);
    if (notices) notices->push_back(state::unreadable_state_notice("could not read " + problem));
    return std::nullopt;
}

void note_unreadable(const std::filesystem::path& path, std::string problem, std::vector<std::string>* notices) {
    // The file is marked as kept even when the caller passes no list for notices.
    state::keep_unreadable_state_file(path);
    if (notices) notices->push_back(state::unreadable_state_notice(std::move(problem)));
}

std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// The file's document; none when it is missing, or (with a notice) unreadable or no TOML.
std::optional<state::TomlDocument> read_document(const std::filesystem::path& path, std::vector<std::string>* notices) {
    auto text = read_text(path, notices);
    // Either the file is missing or read_text has already reported it, so nothing is added here.
    if (!text) return std::nullopt;
    auto doc = state::parse_toml_document(*text);
    if (doc) return std::move(*doc);
    note_unreadable(path, fmt::format("could not parse {}: {}", shown(path), state::render_toml_document_error(doc.error())),
                    notices);
    return std::nullopt;
}

// The strings of a root array, whatever else the document holds.
std::vector<std::string> strings_under(const state::TomlItem& root, std::string_view key) {
    std::vector<std::string> out;
    for (const state::TomlEntry& entry : root.entries) {
        // Elements that are not strings are skipped one by one: `["a", 3, "b"]` gives a and b.
        if (entry.key != key || !entry.value.is_array()) continue;
        for (const state::TomlItem& element : entry.value.elements)
            if (element.kind == state::TomlItemKind::String) out.push_back(element.text);
    }
    return out;
}

// Takes whatever a serializer returns, as long as it tests false on failure and dereferences to
// the text. A failed serialization writes nothing, so the old file stays.
template <typename Serialized>
void write_text(const std::optional<std::filesystem::path>& path, const Serialized& text) {
    if (!path || !text) return;
    (void)state::write_state_file_atomic(*path, *text);
}

}  // namespace

std::optional<std::filesystem::path> ui_state_path(const std::optional<std::filesystem::path>& state_dir) {
    return in_state_dir(state_dir, "ui_state.toml");
}

std::optional<std::filesystem::path> last_positions_path(const std::optional<std::filesystem::path>& state_dir) {
    return in_state_dir(state_dir, "last_positions.toml");
}

UiState load_ui_state(const std::optional<std::filesystem::path>& state_dir, std::vector<std::string>* notices) {
    auto path = ui_state_path(state_dir);
    if (!path) return {};
    auto doc = read_document(*path, notices);
    if (!doc) return {};
    // Works on the entries already parsed, so the same document is still at hand for the salvage
    // below.
    auto read = state::read_record_from_table<UiState>(doc->root.entries);
    if (read) return std::move(*read);
    // The error is given the document's text before it is rendered. Only the text is moved out;
    // `doc->root` is still read below.
    read.error().text = std::move(doc->text);
    // Each recent file stands on its own: those that read are kept.
    UiState salvaged;
    salvaged.recent_files = strings_under(doc->root, "recent_files");
    // The newest come first, so cutting the tail drops the oldest.
    if (salvaged.recent_files.size() > kRecentFilesLimit) salvaged.recent_files.resize(kRecentFilesLimit);
    note_unreadable(*path,
                    fmt::format("could not parse {}: {}; the UI state starts from the defaults with {} recent files",
                                shown(*path), state::render_toml_document_error(read.error()),
                                salvaged.recent_files.size()),
                    notices);
    return salvaged;
}

void save_ui_state(const std::optional<std::filesystem::path>& state_dir, const UiState& ui_state) {
    write_text(ui_state_path(state_dir), state::serialize_ui_state(ui_state));
}

LastPositions load_last_positions(const std::optional<std::filesystem::path>& state_dir,
                                  std::vector<std::string>* notices) {
    auto path = last_positions_path(state_dir);
    if (!path) return {};
    auto doc = read_document(*path, notices);
    if (!doc) return {};
    state::SalvagedLastPositions read = state::salvage_last_positions_table(doc->root);
    // One bad entry is enough to keep the file as it is, though the positions that did read are
    // still returned.
    if (read.first_error) {
        read.first_error->text = std::move(doc->text);
        note_unreadable(*path,
                        fmt::format("could not read {} of the {} cursor positions in {}: {}", read.unread,
                                    read.unread + read.positions.size(), shown(*path),
                                    state::render_toml_document_error(*read.first_error)),
                        notices);
    }
    return std::move(read.positions);
}

void save_last_positions(const std::optional<std::filesystem::path>& state_dir, const LastPositions& positions) {
    if (positions.size() <= state::kLastPositionsLimit) {
        write_text(last_positions_path(state_dir), state::serialize_last_positions_document(positions));
        return;
    }
    // Trims a copy, as the caller's positions are const and stay complete in memory. The usual
    // case above avoids that copy.
    LastPositions recent = positions;
    state::keep_most_recent_positions(recent);
    write_text(last_positions_path(state_dir), state::serialize_last_positions_document(recent));
}

std::string last_position_key_for_path(const std::filesystem::path& path) {
    // The canonical path lets one file reached by different spellings share a single entry.
    auto canonical = platform::canonical_path(path);
    return core::utf8_lossy(canonical ? platform::path_text(*canonical) : platform::path_text(path));
}

void restore_last_position(core::Cursor& cursor, const core::Buffer& buffer, const LastPositions& positions) {
    if (!buffer.path) return;
    auto found = positions.find(last_position_key_for_path(*buffer.path));
    if (found == positions.end()) return;
    // The count is unsigned, so subtracting 1 from an empty buffer's 0 would wrap to a huge line
    // number.
    const std::uint64_t last_line = buffer.len_lines() == 0 ? 0 : buffer.len_lines() - 1;
    const std::uint64_t line = std::min(found->second.line, last_line);
    core::place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{found->second.col}));
}

void push_recent_file(std::vector<std::string>& recent_files, const std::filesystem::path& path) {
    std::string key = last_position_key_for_path(path);
    // Erasing first makes a reopened file move up instead of appearing twice: pushing c onto [a,
    // b, c] gives [c, a, b].
    std::erase(recent_files, key);
    recent_files.insert(recent_files.begin(), std::move(key));
    // A new key on a full list makes 51, and the cut removes the oldest.
    if (recent_files.size() > kRecentFilesLimit) recent_files.resize(kRecentFilesLimit);
}

}  // namespace nembra::app
