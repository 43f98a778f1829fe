/*
 * Reads, checks, writes and deletes the workspace state files, and makes ids for new workspaces.
 * Catalog and profile share load_record and save_record, which take the parser or serializer and
 * the validator as function pointers, so one validator guards both directions. Each profile
 * operation first builds its path through workspace_profile_path, which rejects a bad id before
 * the disk is touched. A file that fails to parse or validate is marked as unreadable until a
 * later load succeeds, and deletion respects that mark. Id allocation looks only at the entries it
 * is given, not at the files on disk.
 */
#include "app/src/state/workspace_store.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <utf8proc.h>

#include "core/src/utf8_check.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::state {
namespace {

namespace se = state_error;

// Also the cut-off for ids made from names, so generated ids pass the same check. The literal 63
// in allocate_workspace_id is this limit less one hyphen, and the two must change together.
constexpr std::size_t kMaxIdBytes = 64;
// Both validators demand exactly this number, so lower and higher versions are refused alike.
// seed_profile_from_ui_state sets the same value by hand and must follow any change.
constexpr std::uint32_t kSupportedVersion = 1;

// Wraps one error alternative. The returned std::unexpected converts to a StoreResult of whatever
// value type the caller returns.
std::unexpected<WorkspaceStateError> fail(auto variant) { return std::unexpected(WorkspaceStateError{std::move(variant)}); }

// Plain range comparisons keep the test independent of the locale; upper-case letters do not pass.
bool id_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// An absent path is valid. List items arrive as plain paths and convert to a present optional, so
// the same check serves them.
StoreResult<void> check_path(const std::optional<PersistedPath>& path, std::string_view field) {
    if (path && !persisted_path_to_path(*path)) return fail(se::InvalidPersistedPath{field});
    return {};
}

// Steps shared by both files: read under the cap, parse, validate.
template <class Record>
StoreResult<std::optional<Record>> load_record(const std::filesystem::path& path,
                                               Read<Record> (*parse)(std::string_view),
                                               StoreResult<void> (*validate)(const Record&, const std::filesystem::path&)) {
    auto bytes = read_state_file(path);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    // A missing file is a success with an empty optional, which lets callers tell a first run from
    // a failed read.
    if (!*bytes) return std::optional<Record>{};
    Read<Record> record = parse(**bytes);
    if (!record) {
        // The file is marked before the error leaves, so that a later delete in this run can
        // refuse to remove it.
        keep_unreadable_state_file(path);
        TomlDocumentError error = std::move(record.error());
        // The source text is attached only when the error has none yet. The bytes can be moved
        // because parsing is over and nothing below needs them.
        if (!error.text) error.text = std::move(**bytes);
        return fail(se::Parse{path, std::move(error)});
    }
    // A file that parses but breaks a rule is treated like one that does not parse: marked, and
    // its record is not returned.
    if (auto valid = validate(*record, path); !valid) {
        keep_unreadable_state_file(path);
        return std::unexpected(std::move(valid.error()));
    }
    // Mended since a failed read this run: the record now stands for the file.
    forget_unreadable_state_file(path);
    return std::optional<Record>{std::move(*record)};
}

template <class Record>
StoreResult<void> save_record(const std::filesystem::path& path, const Record& record,
                              std::expected<std::string, std::string> (*serialize)(const Record&),
                              StoreResult<void> (*validate)(const Record&, const std::filesystem::path&)) {
    // Validation, serializing and the size check all come before the write, so a failure in any of
    // them leaves the existing file as it was.
    if (auto valid = validate(record, path); !valid) return valid;
    auto text = serialize(record);
    if (!text) return fail(se::Serialize{path, std::move(text.error())});
    // A text of exactly the limit is still written; one byte more is refused.
    if (text->size() > kWorkspaceStateLimit) return fail(se::Oversized{path, text->size(), kWorkspaceStateLimit});
    return write_state_file_atomic(path, *text);
}

// The characters of a text, invalid bytes as U+FFFD.
std::u32string code_points(std::string_view text) {
    std::string valid = core::utf8_lossy(text);
    std::u32string out;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(valid.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(valid.size());
    while (at < size) {
        utf8proc_int32_t c = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        // Advancing by one byte on a failed decode keeps the loop moving. With n left at zero it
        // would never end, and a negative n would step backwards.
        if (n <= 0) {
            c = 0xFFFD;
            n = 1;
        }
        out.push_back(static_cast<char32_t>(c));
        at += n;
    }
    return out;
}

std::string trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    // A text of blanks alone gives an empty string. Without this return, substr would throw on a
    // start of npos.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string path_text(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// Counts by dividing by ten: 0 to 9 give 1, 10 gives 2, and the largest 32-bit value, 4294967295,
// gives 10.
std::size_t decimal_digits(std::uint32_t n) {
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

StoreResult<void> validate_workspace_id(std::string_view id) {
    // The empty test must stay first, because front and back need at least one character. "a-b"
    // passes; "-a", "A" and "a.b" fail. As neither '.' nor a slash is allowed, an id always stays
    // a single path component.
    const bool bad = id.empty() || id.size() > kMaxIdBytes || id.front() == '-' || id.back() == '-' ||
                     !std::all_of(id.begin(), id.end(), id_byte);
    if (bad) return fail(se::InvalidWorkspaceId{std::string(id)});
    return {};
}

std::filesystem::path workspace_catalog_path(const std::filesystem::path& state_dir) {
    return state_dir / "workspaces.toml";
}

StoreResult<std::filesystem::path> workspace_profile_path(const std::filesystem::path& state_dir, std::string_view id) {
    // The id becomes part of a file name, so it is checked before it is joined to the directory.
    if (auto valid = validate_workspace_id(id); !valid) return std::unexpected(std::move(valid.error()));
    return state_dir / "workspaces" / (std::string(id) + ".toml");
}

StoreResult<std::optional<WorkspaceCatalog>> load_workspace_catalog(const std::filesystem::path& state_dir) {
    return load_record<WorkspaceCatalog>(workspace_catalog_path(state_dir), parse_workspace_catalog_toml,
                                         validate_workspace_catalog);
}

StoreResult<void> save_workspace_catalog(const std::filesystem::path& state_dir, const WorkspaceCatalog& catalog) {
    return save_record(workspace_catalog_path(state_dir), catalog, serialize_workspace_catalog_document,
                       validate_workspace_catalog);
}

StoreResult<std::optional<WorkspaceProfile>> load_workspace_profile(const std::filesystem::path& state_dir,
                                                                    std::string_view id) {
    auto path = workspace_profile_path(state_dir, id);
    if (!path) return std::unexpected(std::move(path.error()));
    return load_record<WorkspaceProfile>(*path, parse_workspace_profile_toml, validate_workspace_profile);
}

StoreResult<void> save_workspace_profile(const std::filesystem::path& state_dir, std::string_view id,
                                         const WorkspaceProfile& profile) {
    auto path = workspace_profile_path(state_dir, id);
    if (!path) return std::unexpected(std::move(path.error()));
    return save_record(*path, profile, serialize_workspace_profile_document, validate_workspace_profile);
}

StoreResult<void> save_first_workspace_profile(const std::filesystem::path& state_dir, std::string_view id,
                                               const WorkspaceProfile& profile) {
    auto path = workspace_profile_path(state_dir, id);
    if (!path) return std::unexpected(std::move(path.error()));
    auto there = platform::inspect_path_entry(*path);
    // If the entry cannot be inspected, it counts as present and nothing is written. The result is
    // success in that case too, so callers cannot tell from it whether a file was written.
    if (!there || *there != platform::PathEntry::Missing) return {};
    return save_record(*path, profile, serialize_workspace_profile_document, validate_workspace_profile);
}

StoreResult<bool> delete_workspace_profile(const std::filesystem::path& state_dir, std::string_view id) {
    auto path = workspace_profile_path(state_dir, id);
    if (!path) return std::unexpected(std::move(path.error()));
    // Refuses a file that failed to load and has not been loaded well since, so its contents
    // remain available for repair.
    if (is_kept_unreadable(*path)) return fail(se::KeptUnreadable{*path});
    auto removed = platform::remove_file(*path);
    if (removed) return true;
    // Absence is learned from the removal itself and not from an earlier check, so a file that
    // vanishes in between still gives false.
    if (removed.error().kind == platform::IoErrorKind::NotFound) return false;
    return fail(se::Io{*path, state_operation::kDeleteProfile, std::move(removed.error())});
}

StoreResult<void> validate_workspace_catalog(const WorkspaceCatalog& catalog, const std::filesystem::path& path) {
    // Tested first, so a file of another version is reported as such and not by some detail of its
    // contents.
    if (catalog.version != kSupportedVersion) return fail(se::UnsupportedCatalogVersion{path, catalog.version});
    // Holds views into the catalog's own strings, which stay valid because the catalog is const
    // here and outlives the set.
    std::set<std::string_view> seen;
    for (const WorkspaceCatalogEntry& entry : catalog.workspaces) {
        if (auto valid = validate_workspace_id(entry.id); !valid) return valid;
        // Ids "a", "b", "a" fail at the third entry. Two entries with one id would share a single
        // profile file.
        if (!seen.insert(entry.id).second) return fail(se::DuplicateWorkspaceId{entry.id});
        if (!persisted_path_to_path(entry.root)) return fail(se::InvalidPersistedPath{"workspaces.root"});
    }
    if (catalog.active_workspace_id) {
        if (auto valid = validate_workspace_id(*catalog.active_workspace_id); !valid) return valid;
        // The active id must be one of those just collected, so active_workspace_entry finds an
        // entry whenever a valid catalog names one.
        if (!seen.contains(*catalog.active_workspace_id))
            return fail(se::UnknownActiveWorkspace{*catalog.active_workspace_id});
    }
    return {};
}

StoreResult<void> validate_workspace_profile(const WorkspaceProfile& profile, const std::filesystem::path& path) {
    if (profile.version != kSupportedVersion) return fail(se::UnsupportedProfileVersion{path, profile.version});
    if (auto ok = check_path(profile.explorer.directory, "explorer.directory"); !ok) return ok;
    if (auto ok = check_path(profile.commander.left_directory, "commander.left_directory"); !ok) return ok;
    if (auto ok = check_path(profile.commander.right_directory, "commander.right_directory"); !ok) return ok;
    for (const PersistedPath& file : profile.recent_files)
        if (auto ok = check_path(file, "recent_files"); !ok) return ok;
    for (const PersistedPath& file : profile.markdown_rendered_files)
        if (auto ok = check_path(file, "markdown_rendered_files"); !ok) return ok;
    for (const WorkspaceBreakpoint& breakpoint : profile.breakpoints)
        if (auto ok = check_path(breakpoint.path, "breakpoints.path"); !ok) return ok;
    if (profile.session) {
        // The tree is checked before its leaves are counted. In a valid tree each split has at
        // least two children, so the count is at least 1.
        if (auto ok = validate_session_tree(profile.session->root, "session.root"); !ok) return ok;
        const std::uint64_t leaves = session_leaf_count(profile.session->root);
        // The index is zero-based: with 3 leaves, 0 to 2 are accepted and 3 fails.
        if (profile.session->focused_leaf_index >= leaves)
            return fail(se::InvalidSessionFocus{profile.session->focused_leaf_index, leaves});
    }
    return {};
}

StoreResult<void> validate_session_tree(const WorkspaceSessionNode& node, std::string_view field) {
    if (const auto* leaf = std::get_if<WorkspaceSessionLeaf>(&node.content)) {
        if (!persisted_path_to_path(leaf->file_path)) return fail(se::InvalidPersistedPath{"session.root.file_path"});
        return {};
    }
    const auto& split = std::get<WorkspaceSessionSplit>(node.content);
    // A split with one child or none is refused; a single window has to be stored as a plain leaf.
    if (split.children.size() < 2)
        return fail(se::InvalidSessionSplit{field, "splits must contain at least two children"});
    if (split.weights.size() != split.children.size())
        return fail(se::InvalidSessionSplit{field, "weights must match the number of children"});
    // The walk is depth-first and stops at the first error. Below the root the field is the same
    // at each level, so it does not tell which child or depth failed.
    for (const WorkspaceSessionNode& child : split.children)
        if (auto ok = validate_session_tree(child, "session.root.children"); !ok) return ok;
    return {};
}

// Only leaves count. A split of one leaf and a second split with two leaves gives 1 + (1 + 1) = 3.
std::uint64_t session_leaf_count(const WorkspaceSessionNode& node) {
    if (std::holds_alternative<WorkspaceSessionLeaf>(node.content)) return 1;
    std::uint64_t count = 0;
    for (const auto& child : std::get<WorkspaceSessionSplit>(node.content).children) count += session_leaf_count(child);
    return count;
}

const WorkspaceCatalogEntry* active_workspace_entry(const WorkspaceCatalog& catalog) {
    if (!catalog.active_workspace_id) return nullptr;
    // The result points into the catalog's vector, so it is valid only until that vector changes.
    for (const WorkspaceCatalogEntry& entry : catalog.workspaces)
        if (entry.id == *catalog.active_workspace_id) return &entry;
    return nullptr;
}

StoreResult<void> set_active_workspace(WorkspaceCatalog& catalog, const std::optional<std::string>& id) {
    if (!id) {
        catalog.active_workspace_id.reset();
        return {};
    }
    // Separates a malformed id from a well-formed one that is not listed. Both checks precede the
    // assignment, which is what keeps the catalog unchanged on error.
    if (auto valid = validate_workspace_id(*id); !valid) return valid;
    const bool listed = std::any_of(catalog.workspaces.begin(), catalog.workspaces.end(),
                                    [&](const WorkspaceCatalogEntry& e) { return e.id == *id; });
    if (!listed) return fail(se::UnknownActiveWorkspace{*id});
    catalog.active_workspace_id = *id;
    return {};
}

std::string workspace_id_from_name(std::string_view name) {
    std::string id;
    // Set while the last character seen was not a letter or digit, so a run of such characters
    // gives a single hyphen. " My  App! " becomes "my-app-" in the loop and "my-app" once the end
    // is trimmed.
    bool after_other = true;  // drops a leading run of other characters
    for (char32_t c : code_points(name)) {
        // Full lower-casing can give several characters; only ASCII results count, and the
        // one such case with a second character (U+0130) adds a mark that becomes a hyphen.
        std::u32string lower;
        // U+0130 yields an 'i' followed by a hyphen, so a name starting with it and going on with
        // "zmir" becomes "i-zmir".
        if (c == 0x130) {
            lower = U"i\u0307";
        } else {
            lower.push_back(static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))));
        }
        for (char32_t l : lower) {
            if ((l >= U'a' && l <= U'z') || (l >= U'0' && l <= U'9')) {
                id.push_back(static_cast<char>(l));
                after_other = false;
            } else if (!after_other) {
                id.push_back('-');
                after_other = true;
            }
        }
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    id = truncate_workspace_id(id, kMaxIdBytes);
    // A name such as "!!!" leaves nothing and gets the fallback. A directory really called
    // "workspace" gives the same id, which allocate_workspace_id takes into account.
    return id.empty() ? std::string("workspace") : id;
}

std::string truncate_workspace_id(std::string_view id, std::size_t max_chars) {
    if (max_chars == 0) return {};
    std::u32string chars = code_points(id);
    // Only ever shortens: resizing a shorter text up to max_chars would pad it with null
    // characters. The cut may land just after a hyphen, which is why the end is trimmed below:
    // "abc-def" cut to 4 gives "abc-" and then "abc".
    if (chars.size() > max_chars) chars.resize(max_chars);
    std::string out;
    for (char32_t c : chars) {
        // Four bytes is the longest UTF-8 encoding of one character.
        utf8proc_uint8_t buf[4];
        const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

AllocatedWorkspaceId allocate_workspace_id(std::span<const WorkspaceCatalogEntry> entries,
                                           const std::filesystem::path& root) {
    std::filesystem::path tail = root.filename();
    std::string name = trim(path_text(tail));
    // A root that ends in a separator has an empty filename, so the whole path becomes the name:
    // "/srv/app/" is kept as the name and gives the id "srv-app".
    if (name.empty()) name = trim(path_text(root));
    std::string base = workspace_id_from_name(name);
    // Tries for a more telling id from the full path: "/srv/!!!" gives "srv" and "/srv/workspace"
    // gives "srv-workspace". The display name is not affected.
    if (base == "workspace") {
        std::string from_root = workspace_id_from_name(path_text(root));
        if (from_root != "workspace") base = std::move(from_root);
    }
    auto taken = [&](std::string_view id) {
        return std::any_of(entries.begin(), entries.end(), [&](const WorkspaceCatalogEntry& e) { return e.id == id; });
    };
    if (!taken(base)) return {std::move(name), std::move(base)};
    // Numbering starts at 2, as the plain id counts as the first: with "app" and "app-2" taken,
    // the result is "app-3". The counter is 64-bit because a 32-bit one would wrap at its maximum
    // and the loop would never end.
    for (std::uint64_t n = 2; n <= UINT32_MAX; ++n) {
        // Leaves room for the hyphen and the digits within 64 bytes. A 64-byte base is cut to 62
        // for suffix 2 and to 61 for suffix 10, so both results are at most 64 long.
        std::string stem = truncate_workspace_id(base, 63 - decimal_digits(static_cast<std::uint32_t>(n)));
        std::string candidate = stem.empty() ? fmt::format("workspace-{}", n) : fmt::format("{}-{}", stem, n);
        if (!taken(candidate)) return {std::move(name), std::move(candidate)};
    }
    platform::invariant_failure(
        "internal error: entered unreachable code: u32 suffix space is practically inexhaustible");
}

}  // namespace nembra::app::state
