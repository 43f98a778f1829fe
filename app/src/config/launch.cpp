/*
 * Turns installed-server records into launches and holds the text checks they rest on. Both entry
 * points, one for language servers and one for a single service, test the schema version, then a
 * record's identity, then pass the record to resolve_managed_launch, which sends its command and
 * path arguments through resolve_managed_path. Path rules are judged on text by path_components
 * before the file system is asked. The canonical root is computed once per entry call and handed
 * down, and an error ends the call.
 */
#include "app/src/config/launch.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include "app/src/base/language_catalog.hpp"
#include "app/src/base/white_space.hpp"
#include "core/src/path_display.hpp"
#include "core/src/path_utf8.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using ComponentKind = PathComponentKind;

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::vector<ComponentKind> component_kinds(std::string_view s) {
    std::vector<ComponentKind> out;
    for (const auto& c : path_components(s)) out.push_back(c.kind);
    return out;
}

// For messages only: bytes that are not UTF-8 are replaced, so the result may no longer name the
// same file. Launch commands use launch_text, which refuses such a path.
std::string plain(const std::filesystem::path& p) { return core::valid_utf8_or_replaced(platform::path_text(p)); }

// Compares whole components, not characters, so `/srv/lsp2/x` does not lie under `/srv/lsp`. A
// path shorter than the prefix fails, and one equal to it passes.
bool starts_with_components(const std::filesystem::path& path, const std::filesystem::path& prefix) {
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p) {
        if (p == path.end() || *p != *q) return false;
    }
    return true;
}

// A resolved path as launch text; a path that is not UTF-8 cannot be handed to the launcher.
std::expected<std::string, ManifestError> launch_text(const std::filesystem::path& path, std::string_view label) {
    auto text = core::path_utf8(path);
    if (!text)
        return std::unexpected(manifest_invalid(std::string(label) + " " + plain(path) +
                                                " is not valid Unicode and cannot be represented by the LSP launcher"));
    return std::move(*text);
}

std::string schema_message(std::uint32_t version) {
    return "schema version " + std::to_string(version) + " is unsupported (expected " +
           std::to_string(kManagedManifestSchemaVersion) + ")";
}

std::optional<ManifestError> check_record_identity(std::string_view id, const ManagedInstallRecord& record) {
    if (auto m = validate_safe_path_component(id, "recipe id")) return manifest_invalid(*m);
    if (auto m = validate_recipe_version(record.version)) return manifest_invalid(*m);
    return std::nullopt;
}

}  // namespace

// The pieces are views into `s`, so the caller's text must outlive the result. `C:\a\.\b` gives
// Prefix `C:`, Root `\`, Normal `a`, Normal `b`; `./a` gives Current, Normal.
std::vector<PathComponent> path_components(std::string_view s) {
    std::vector<PathComponent> out;
    size_t i = 0;
    if (s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':') {
        out.push_back({ComponentKind::Prefix, s.substr(0, 2)});
        i = 2;
    } else if (s.size() >= 2 && is_separator(s[0]) && is_separator(s[1])) {
        out.push_back({ComponentKind::Prefix, s.substr(0, 2)});
        i = 2;
    }
    // Only records the separator; `i` stays on it and the loop skips it. `C:\x` has a Root and
    // `C:x` has none, but the Prefix marks both as not plain relative.
    if (i < s.size() && is_separator(s[i])) out.push_back({ComponentKind::Root, s.substr(i, 1)});
    const bool anchored = !out.empty();
    bool first = true;
    while (i < s.size()) {
        while (i < s.size() && is_separator(s[i])) ++i;
        size_t end = i;
        while (end < s.size() && !is_separator(s[end])) ++end;
        if (end == i) break;
        const std::string_view piece = s.substr(i, end - i);
        if (piece == ".") {
            // A `.` is kept only as the first piece of an unanchored path, so `./a` fails
            // is_normal_relative_path while `a/./b` passes as two plain names.
            if (first && !anchored) out.push_back({ComponentKind::Current, piece});
        } else if (piece == "..") {
            out.push_back({ComponentKind::Parent, piece});
        } else {
            out.push_back({ComponentKind::Normal, piece});
        }
        first = false;
        i = end;
    }
    return out;
}

// The empty test is needed because all_of holds for an empty list, so an empty text would
// otherwise pass.
bool is_normal_relative_path(std::string_view path) {
    const auto kinds = component_kinds(path);
    return !kinds.empty() && std::ranges::all_of(kinds, [](ComponentKind k) { return k == ComponentKind::Normal; });
}

// Comparing the trimmed length with the full one rejects white space at either end. The component
// test turns down `a/b` (two components), `..` (Parent) and `C:` (Prefix).
std::optional<std::string> validate_safe_path_component(std::string_view value, std::string_view label) {
    const std::string_view trimmed = trim_white_space(value);
    const auto kinds = component_kinds(value);
    if (trimmed.empty() || trimmed.size() != value.size() || kinds.size() != 1 || kinds[0] != ComponentKind::Normal)
        return std::string(label) + " " + core::quoted(value) + " must be one safe path component";
    return std::nullopt;
}

std::optional<std::string> validate_recipe_version(std::string_view version) {
    if (auto m = validate_safe_path_component(version, "recipe version")) return m;
    // Folds ASCII capitals only, whatever the locale: `Latest` and `LATEST` are refused, while
    // `latest-1` gets past on its length.
    if (version.size() == 6 && std::ranges::equal(version, std::string_view("latest"), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
        }))
        return std::string("recipe version must be pinned, not \"latest\"");
    return std::nullopt;
}

std::optional<std::string> validate_managed_relative_path(std::string_view path) {
    if (is_normal_relative_path(path)) return std::nullopt;
    return "managed path " + core::quoted(path) + " must be relative without parent traversal";
}

// ASCII only, with no digit in front: `_x1` passes, `2to3` does not.
bool is_safe_identifier(std::string_view text) {
    if (text.empty()) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(text[0])) return false;
    return std::ranges::all_of(text.substr(1), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Peels off one name per turn up to the next dot. In `a..b` the second turn sees `.b` and tests an
// empty name, and `a.` leaves an empty rest; is_safe_identifier refuses both.
bool is_dotted_module_path(std::string_view text) {
    if (text.empty()) return false;
    while (true) {
        const size_t dot = text.find('.');
        if (!is_safe_identifier(text.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        text.remove_prefix(dot + 1);
    }
}

// Compares numbers, not text, so `1.10` ranks above `1.9`. `.` and `-` split alike: `1.2-3`
// becomes 1, 2, 3. None means the two cannot be ordered, which a caller must keep apart from
// equal.
std::optional<std::strong_ordering> compare_managed_versions(std::string_view a, std::string_view b) {
    auto parts = [](std::string_view s) -> std::optional<std::vector<std::uint64_t>> {
        if (s.empty()) return std::nullopt;
        std::vector<std::uint64_t> out;
        size_t i = 0;
        while (true) {
            size_t end = s.find_first_of(".-", i);
            if (end == std::string_view::npos) end = s.size();
            const std::string_view part = s.substr(i, end - i);
            std::uint64_t v = 0;
            auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
            // A number beyond 64 bits sets `ec`, and the pointer test catches trailing characters,
            // as in `1rc`. Empty parts, as in `1..2` or `1.`, fail too.
            if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
            out.push_back(v);
            if (end == s.size()) return out;
            i = end + 1;
        }
    };
    auto pa = parts(a);
    auto pb = parts(b);
    if (!pa || !pb) return std::nullopt;
    const size_t n = std::max(pa->size(), pb->size());
    // Padding makes `1.2` equal to `1.2.0`; without it the longer vector would rank higher even
    // when its extra parts are zero.
    pa->resize(n, 0);
    pb->resize(n, 0);
    return *pa <=> *pb;
}

// Gives the root the same treatment resolve_managed_path gives its result, canonical_path and then
// strip_verbatim_prefix, so that the two can be compared component by component.
std::expected<std::filesystem::path, ManifestError> canonical_managed_root(const ManagedLspPaths& paths) {
    auto root = platform::canonical_path(paths.root);
    if (!root) return std::unexpected(manifest_read_error(paths.root, std::move(root.error())));
    return core::strip_verbatim_prefix(*root);
}

// `canonical_root` must come from canonical_managed_root for the same `root`, or the containment
// test compares unlike spellings. A failure to canonicalise is a read error; a broken rule makes
// the manifest invalid.
std::expected<std::filesystem::path, ManifestError> resolve_managed_path(const std::filesystem::path& root,
                                                                         const std::filesystem::path& canonical_root,
                                                                         const std::filesystem::path& relative,
                                                                         std::string_view label, bool require_file) {
    const std::string shown = std::string(label) + " " + plain(relative);
    // Has to come before the join: in std::filesystem, `root / relative` drops the root when the
    // right side is absolute.
    if (!is_normal_relative_path(platform::path_text(relative)))
        return std::unexpected(manifest_invalid(shown + " must be a non-empty relative path without parent traversal"));
    const std::filesystem::path joined = root / relative;
    auto canonical = platform::canonical_path(joined);
    if (!canonical) return std::unexpected(manifest_read_error(joined, std::move(canonical.error())));
    std::filesystem::path resolved = core::strip_verbatim_prefix(*canonical);
    // The text check cannot see links, so the place the path really leads to is compared as well.
    if (!starts_with_components(resolved, canonical_root))
        return std::unexpected(manifest_invalid(shown + " escapes the managed LSP directory"));
    if (require_file && !platform::names_regular_file(resolved))
        return std::unexpected(manifest_invalid(shown + " is not a regular file"));
    return resolved;
}

// The command must be a regular file, while a path argument may also be a directory. Literal
// arguments go through unchanged, and the arguments keep their order.
std::expected<ResolvedLaunch, ManifestError> resolve_managed_launch(const ManagedLspPaths& paths,
                                                                    const std::filesystem::path& canonical_root,
                                                                    const ManagedInstallRecord& record) {
    auto command = resolve_managed_path(paths.root, canonical_root, record.command, "command", true);
    if (!command) return std::unexpected(std::move(command.error()));
    auto command_text = launch_text(*command, "command");
    if (!command_text) return std::unexpected(std::move(command_text.error()));
    ResolvedLaunch out{std::move(*command_text), {}};
    for (const auto& arg : record.args) {
        if (const auto* literal = std::get_if<LiteralArgument>(&arg)) {
            out.args.push_back(literal->text);
            continue;
        }
        const auto& managed = std::get<ManagedPathArgument>(arg);
        auto path = resolve_managed_path(paths.root, canonical_root, managed.path, "argument path", false);
        if (!path) return std::unexpected(std::move(path.error()));
        auto text = launch_text(*path, "argument path");
        if (!text) return std::unexpected(std::move(text.error()));
        out.args.push_back(std::move(*text));
    }
    return out;
}

std::expected<std::vector<ManagedLanguageLaunch>, ManifestError> managed_language_launches(
    const ManagedLspManifest& manifest, const ManagedLspPaths& paths) {
    if (manifest.schema_version != kManagedManifestSchemaVersion)
        return std::unexpected(manifest_invalid(schema_message(manifest.schema_version)));
    auto root = canonical_managed_root(paths);
    if (!root) return std::unexpected(std::move(root.error()));
    std::vector<ManagedLanguageLaunch> rows;
    std::set<core::Language> claimed;
    for (const auto& [id, record] : manifest.servers) {
        if (auto bad = check_record_identity(id, record)) return std::unexpected(std::move(*bad));
        auto launch = resolve_managed_launch(paths, *root, record);
        if (!launch) return std::unexpected(std::move(launch.error()));
        for (const auto& key : record.languages) {
            const core::Language language = language_from_config_key(key);
            // PlainText is taken as the sign of an unknown key, so no record can claim plain text.
            if (language == core::Language::PlainText)
                return std::unexpected(
                    manifest_invalid("recipe " + core::quoted(id) + " names unknown language " + core::quoted(key)));
            // `claimed` spans all records, so a language has at most one row and no record
            // silently replaces another.
            if (!claimed.insert(language).second)
                return std::unexpected(manifest_invalid("language " + core::quoted(key) + " is claimed by more than one recipe"));
            // The launch is copied, not moved, because one record may serve several languages.
            rows.push_back({language, launch->command, launch->args, id, record.version});
        }
    }
    std::ranges::stable_sort(rows, {}, [](const ManagedLanguageLaunch& r) { return language_config_key(r.language); });
    return rows;
}

// `recipe_id` is checked only after a manifest was found, so a bad id without a manifest gives
// none, not an error.
std::expected<std::optional<ManagedServiceLaunch>, ManifestError> managed_service_launch(const ManagedLspPaths& paths,
                                                                                         std::string_view recipe_id) {
    auto manifest = load_managed_manifest(paths);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    if (!*manifest) return std::nullopt;
    if ((*manifest)->schema_version != kManagedManifestSchemaVersion)
        return std::unexpected(manifest_invalid(schema_message((*manifest)->schema_version)));
    if (auto m = validate_safe_path_component(recipe_id, "recipe id")) return std::unexpected(manifest_invalid(*m));
    const auto& servers = (*manifest)->servers;
    auto it = servers.find(std::string(recipe_id));
    if (it == servers.end()) return std::nullopt;
    const ManagedInstallRecord& record = it->second;
    if (auto m = validate_recipe_version(record.version)) return std::unexpected(manifest_invalid(*m));
    // An empty language list is what marks a record as a service; one with languages belongs to
    // managed_language_launches.
    if (!record.languages.empty())
        return std::unexpected(
            manifest_invalid("recipe " + core::quoted(recipe_id) + " is a language server, not a global service"));
    auto root = canonical_managed_root(paths);
    if (!root) return std::unexpected(std::move(root.error()));
    auto launch = resolve_managed_launch(paths, *root, record);
    if (!launch) return std::unexpected(std::move(launch.error()));
    return ManagedServiceLaunch{std::string(recipe_id), record.version, std::move(launch->command),
                                std::move(launch->args)};
}

}  // namespace nembra::app
