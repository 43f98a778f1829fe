/*
 * Turns the managed install manifest into records and back, and derives the paths it lives under.
 * Loading goes from a size-capped file read through a UTF-8 check to the shared record parser, and
 * a failure at one of these stages comes back as a ManifestError that text() renders. The second
 * half supplies the codecs for paths, launch arguments and the map of installs. A launch argument
 * is stored as a tagged pair, so its reader settles the tag before it converts the value.
 */
#include "app/src/config/manifest.hpp"

#include <fmt/format.h>

#include "core/src/overloaded.hpp"
#include "core/src/path_utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/known_dirs.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {

std::optional<ManagedLspPaths> managed_lsp_paths() {
    auto data = platform::known_dir(platform::KnownDir::Data);
    auto cache = platform::known_dir(platform::KnownDir::Cache);
    if (!data || !cache) return std::nullopt;
    return managed_lsp_paths_under(*data, *cache);
}

// Joins paths without touching the disk, so the directories need not exist. With /d and /c as
// arguments, the manifest is /d/lsp/manifest.toml and the cache root is /c/lsp.
ManagedLspPaths managed_lsp_paths_under(const std::filesystem::path& data_dir, const std::filesystem::path& cache_dir) {
    ManagedLspPaths p;
    p.root = data_dir / "lsp";
    p.tools = p.root / "tools";
    p.runtimes = p.root / "runtimes";
    p.manifest = p.root / "manifest.toml";
    p.cache_root = cache_dir / "lsp";
    return p;
}

// An alternative added to the variant needs its own lambda here, or the visit does not compile.
// Paths go through valid_utf8_or_replaced because a file name need not be valid UTF-8.
std::string ManifestError::text() const {
    return std::visit(core::Overloaded{
                          [](const ManifestReadError& e) {
                              return fmt::format("could not read managed install manifest {}: {}",
                                                 core::valid_utf8_or_replaced(platform::path_text(e.path)), e.error.text());
                          },
                          [](const ManifestParseError& e) {
                              return fmt::format("could not parse managed install manifest {}: {}",
                                                 core::valid_utf8_or_replaced(platform::path_text(e.path)),
                                                 state::render_toml_document_error(e.error));
                          },
                          [](const ManifestInvalid& e) { return "invalid managed install manifest: " + e.message; },
                      },
                      detail);
}

ManifestError manifest_read_error(std::filesystem::path path, platform::IoError error) {
    return ManifestError{ManifestReadError{std::move(path), std::move(error)}};
}

ManifestError manifest_invalid(std::string message) { return ManifestError{ManifestInvalid{std::move(message)}}; }

// Test the outer expected before the inner optional: the first tells failure from success, the
// second an absent manifest from a loaded one.
std::expected<std::optional<ManagedLspManifest>, ManifestError> load_managed_manifest(const ManagedLspPaths& paths) {
    auto text = platform::read_small_file(paths.manifest, kMaxManagedManifestBytes);
    if (!text) {
        // Only a missing file counts as nothing installed; other failures, such as a denied read,
        // stay errors.
        if (text.error().kind == platform::IoErrorKind::NotFound) return std::nullopt;
        return std::unexpected(manifest_read_error(paths.manifest, std::move(text.error())));
    }
    // Checked ahead of the parser, so bad bytes are reported as a read error with a fixed message
    // and not as a parse error.
    if (core::first_utf8_error(*text)) {
        return std::unexpected(manifest_read_error(
            paths.manifest, platform::IoError::custom(platform::IoErrorKind::InvalidData, "stream did not contain valid UTF-8")));
    }
    auto manifest = parse_managed_manifest_toml(*text);
    if (!manifest) return std::unexpected(ManifestError{ManifestParseError{paths.manifest, std::move(manifest.error())}});
    return std::optional<ManagedLspManifest>(std::move(*manifest));
}

std::expected<ManagedLspManifest, state::TomlDocumentError> parse_managed_manifest_toml(std::string_view text) {
    return state::parse_record_document<ManagedLspManifest>(text);
}

std::expected<ManagedLspManifest, state::TomlDocumentError> deserialize_managed_manifest_document(
    const state::TomlDocument& document) {
    // The table is read without its source text, so a failure is given the document's text here,
    // which the rendered error needs to show the line.
    auto r = state::read_record_from_table<ManagedLspManifest>(document.root.entries);
    if (!r) r.error().text = document.text;
    return r;
}

std::expected<std::string, std::string> serialize_managed_manifest(const ManagedLspManifest& manifest) {
    return state::serialize_record_document(manifest);
}

}  // namespace nembra::app

namespace nembra::app::state {
namespace {

constexpr std::string_view kArgumentExpectation = "adjacently tagged enum ManagedLaunchArgument";

enum class LaunchArgumentKind : std::uint8_t { Literal, ManagedPath };

}  // namespace

// Gives the tag its written names. Both arrays must list the same words, and a new kind needs an
// entry in each. The specialization stands outside the unnamed namespace because it must be
// declared in a namespace that encloses the template, ahead of the first code that uses it.
template <>
struct EnumSpec<LaunchArgumentKind> {
    static constexpr std::array<std::pair<std::string_view, LaunchArgumentKind>, 2> names{{
        {"literal", LaunchArgumentKind::Literal},
        {"managed_path", LaunchArgumentKind::ManagedPath},
    }};
    static constexpr std::array<std::string_view, 2> words{"literal", "managed_path"};
};

namespace {

Read<LaunchArgumentKind> read_argument_kind(const TomlItem& v) {
    if (v.kind != TomlItemKind::String) return std::unexpected(invalid_type(found_text(v), "variant identifier"));
    return match_variant_name<LaunchArgumentKind>(v.text);
}

// The tag alone decides the type: the same string bin/x becomes a LiteralArgument or a
// ManagedPathArgument. An error leaves here without a key; the table reader adds it.
Read<ManagedLaunchArgument> read_argument_value(LaunchArgumentKind kind, const TomlItem& v) {
    if (kind == LaunchArgumentKind::Literal) {
        Read<std::string> text = read_value<std::string>(v);
        if (!text) return std::unexpected(std::move(text.error()));
        return LiteralArgument{std::move(*text)};
    }
    Read<std::filesystem::path> path = read_value<std::filesystem::path>(v);
    if (!path) return std::unexpected(std::move(path.error()));
    return ManagedPathArgument{std::move(*path)};
}

// `kind` and `value` in either order; other keys are skipped. A `value` met before its `kind`
// waits until the tag says how to read it.
Read<ManagedLaunchArgument> read_argument_table(const TomlItem& table) {
    std::optional<LaunchArgumentKind> kind;
    // Points into the table's own entries, so it is valid only while the caller's table lives.
    const TomlEntry* value = nullptr;
    for (const TomlEntry& entry : table.entries) {
        if (entry.key == "kind") {
            Read<LaunchArgumentKind> tag = read_argument_kind(entry.value);
            if (!tag) {
                complete_with_key(tag.error(), entry.value.span, entry.key_span, entry.key);
                return std::unexpected(std::move(tag.error()));
            }
            kind = *tag;
        } else if (entry.key == "value") {
            value = &entry;
        }
    }
    // Checked after the loop because the keys may come in either order. An empty table is reported
    // as missing kind, not value.
    if (!kind) return std::unexpected(missing_field("kind"));
    if (!value) return std::unexpected(missing_field("value"));
    Read<ManagedLaunchArgument> r = read_argument_value(*kind, value->value);
    if (!r) complete_with_key(r.error(), value->value.span, value->key_span, value->key);
    return r;
}

// The positional form has the tag first, so ["literal", "--stdio"] gives a LiteralArgument holding
// --stdio. With one element, a bad tag is reported before the missing value.
Read<ManagedLaunchArgument> read_argument_array(const TomlItem& array) {
    const auto& e = array.elements;
    if (e.empty()) return std::unexpected(invalid_length(0, kArgumentExpectation));
    Read<LaunchArgumentKind> kind = read_argument_kind(e[0]);
    if (!kind) {
        // An array element has no key to attach, so only the span is set.
        kind.error().span = e[0].span;
        return std::unexpected(std::move(kind.error()));
    }
    if (e.size() < 2) return std::unexpected(invalid_length(1, kArgumentExpectation));
    return read_argument_value(*kind, e[1]);
}

}  // namespace

Read<std::filesystem::path> Codec<std::filesystem::path>::read(const TomlItem& v) {
    if (v.kind == TomlItemKind::String) return platform::text_path(v.text);
    return std::unexpected(invalid_type(found_text(v), "path string"));
}

// A path without a UTF-8 form fails instead of being written with replaced characters, which would
// name a different file when read back.
Written Codec<std::filesystem::path>::write(const std::filesystem::path& v) {
    auto text = core::path_utf8(v);
    if (!text) return std::unexpected(std::string("path contains invalid UTF-8 characters"));
    return Codec<std::string>::write(*text);
}

Read<ManagedLaunchArgument> Codec<ManagedLaunchArgument>::read(const TomlItem& v) {
    if (v.is_table()) return read_argument_table(v);
    if (v.is_array()) return read_argument_array(v);
    return std::unexpected(invalid_type(found_text(v), kArgumentExpectation));
}

Written Codec<ManagedLaunchArgument>::write(const ManagedLaunchArgument& v) {
    TomlItem table;
    table.kind = TomlItemKind::Table;
    // The tag and the visit below must follow the same alternative, or the value would be read
    // back as the wrong kind.
    const LaunchArgumentKind kind = std::holds_alternative<LiteralArgument>(v) ? LaunchArgumentKind::Literal
                                                                               : LaunchArgumentKind::ManagedPath;
    Written value = std::visit(core::Overloaded{
                                   [](const LiteralArgument& a) { return Codec<std::string>::write(a.text); },
                                   [](const ManagedPathArgument& a) { return Codec<std::filesystem::path>::write(a.path); },
                               },
                               v);
    if (!value) return value;
    table.entries.push_back({"kind", std::nullopt, *Codec<LaunchArgumentKind>::write(kind)});
    table.entries.push_back({"value", std::nullopt, std::move(*value)});
    return table;
}

// Stops at the first record that fails and attaches its recipe id to the error. An empty table
// gives an empty map.
Read<std::map<std::string, ManagedInstallRecord>> Codec<std::map<std::string, ManagedInstallRecord>>::read(
    const TomlItem& v) {
    if (!v.is_table()) return std::unexpected(invalid_type(found_text(v), "a map"));
    std::map<std::string, ManagedInstallRecord> out;
    for (const TomlEntry& entry : v.entries) {
        Read<ManagedInstallRecord> record = read_value<ManagedInstallRecord>(entry.value);
        if (!record) {
            complete_with_key(record.error(), entry.value.span, entry.key_span, entry.key);
            return std::unexpected(std::move(record.error()));
        }
        out.insert_or_assign(entry.key, std::move(*record));
    }
    return out;
}

// Sections follow the order of std::map, so equal manifests list their records alike whatever
// order they were inserted in. One record that cannot be written fails the whole map.
Written Codec<std::map<std::string, ManagedInstallRecord>>::write(const std::map<std::string, ManagedInstallRecord>& v) {
    TomlItem table;
    table.kind = TomlItemKind::Table;
    for (const auto& [id, record] : v) {
        Written w = write_record(record);
        if (!w) return w;
        table.entries.push_back({id, std::nullopt, std::move(*w)});
    }
    return table;
}

}  // namespace nembra::app::state
