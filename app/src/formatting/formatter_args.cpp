/*
 * Fills in formatter templates and finds the Rust edition that one of their placeholders needs.
 * resolve_rust_edition climbs from the buffer's directory to the nearest Cargo.toml and, when the
 * package inherits its edition, goes on to the workspace manifest. Manifest trouble ends in the
 * default edition, while template trouble ends in a FormatError that names the formatter.
 */
#include "app/src/formatting/formatter_args.hpp"

#include <array>

#include "app/src/base/text_escape.hpp"
#include "app/src/config/bounded_toml.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app::formatting {
namespace {

// 4 MiB, or 4194304 bytes; a manifest that read_small_file refuses at this limit counts as
// unreadable.
constexpr size_t kMaxManifestBytes = size_t{4} << 20;
constexpr std::string_view kDefaultEdition = "2024";

enum class ManifestRead { Parsed, Missing, Unreadable, Unparsable };

// `out` is assigned only when the result is Parsed. Missing is kept apart from the other failures
// because resolve_rust_edition climbs further on that one alone.
ManifestRead read_manifest(const std::filesystem::path& file, toml::table& out) {
    auto text = platform::read_small_file(file, kMaxManifestBytes);
    if (!text) {
        return text.error().kind == platform::IoErrorKind::NotFound ? ManifestRead::Missing : ManifestRead::Unreadable;
    }
    try {
        out = parse_bounded_toml(*text, file.string());
    } catch (const toml::parse_error&) {
        return ManifestRead::Unparsable;
    }
    return ManifestRead::Parsed;
}

std::string inherited_edition(const toml::table& package_manifest, const std::filesystem::path& package_dir) {
    // A package that names its workspace directory is taken at its word: that one manifest is
    // read, relative to the package, and no parent is searched.
    if (auto workspace = package_manifest["package"]["workspace"].value<std::string>()) {
        toml::table manifest;
        if (read_manifest(package_dir / *workspace / "Cargo.toml", manifest) != ManifestRead::Parsed) {
            return std::string(kDefaultEdition);
        }
        return cargo_manifest_edition(manifest).value_or(std::string(kDefaultEdition));
    }
    // The search begins in the package's own directory, since one manifest can hold both the
    // package and the workspace. A manifest that cannot be read or parsed is passed over here.
    for (std::filesystem::path dir = package_dir;; dir = dir.parent_path()) {
        toml::table manifest;
        if (read_manifest(dir / "Cargo.toml", manifest) == ManifestRead::Parsed && manifest.contains("workspace")) {
            return cargo_manifest_edition(manifest).value_or(std::string(kDefaultEdition));
        }
        // The parent of a root is the root itself, and a relative path ends up empty. Testing
        // after the read means that last directory is looked at too.
        if (dir == dir.parent_path() || dir.empty()) return std::string(kDefaultEdition);
    }
}

}  // namespace

// With the path a.rs, "-f={path}!" finds the braces at 3 and 8, inserts the path and goes on at 9,
// giving "-f=a.rs!". Inserted text is not scanned again, so a brace inside a path stays as it is.
std::expected<std::string, FormatError> expand_formatter_args(std::string_view tmpl,
                                                              const FormatterArgContext& context) {
    std::string out;
    out.reserve(tmpl.size());
    size_t pos = 0;
    for (;;) {
        size_t open = tmpl.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(tmpl.substr(pos));
            return out;
        }
        out.append(tmpl.substr(pos, open - pos));
        size_t close = tmpl.find('}', open + 1);
        if (close == std::string_view::npos) {
            return std::unexpected(format_error::InvalidTemplate{context.formatter, "unterminated placeholder"});
        }
        std::string_view name = tmpl.substr(open + 1, close - open - 1);
        auto placeholder = parse_formatter_placeholder(name);
        if (!placeholder) {
            return std::unexpected(format_error::InvalidTemplate{context.formatter, "unsupported placeholder"});
        }
        using P = FormatterPlaceholder;
        switch (*placeholder) {
            case P::Path:
                if (!context.path) return std::unexpected(format_error::RequiresPath{context.formatter, P::Path});
                if (!is_valid_utf8(platform::path_text(*context.path))) {
                    return std::unexpected(format_error::PathNotUtf8{context.formatter});
                }
                out += platform::path_text(*context.path);
                break;
            case P::Language: out += context.language; break;
            case P::RustEdition: out += context.rust_edition; break;
            // What remains are the range placeholders. Without a range they are an error, so no
            // made-up position reaches the formatter.
            default: {
                if (!context.range) {
                    return std::unexpected(format_error::PlaceholderUnusable{context.formatter, std::string(name)});
                }
                const FormatRange& r = *context.range;
                uint64_t value = 0;
                switch (*placeholder) {
                    case P::RangeStartByte: value = r.start_byte; break;
                    case P::RangeEndByte: value = r.end_byte; break;
                    // The values are unsigned, so a reversed range gives 0 rather than wrapping: 5
                    // to 12 is 7, 12 to 5 is 0.
                    case P::RangeLengthByte: value = r.end_byte > r.start_byte ? r.end_byte - r.start_byte : 0; break;
                    case P::RangeStartUtf16: value = r.start_utf16; break;
                    case P::RangeEndUtf16: value = r.end_utf16; break;
                    case P::RangeStartLine: value = r.start_line; break;
                    case P::RangeStartColumn: value = r.start_column; break;
                    case P::RangeEndLine: value = r.end_line; break;
                    case P::RangeEndColumn: value = r.end_column; break;
                    default: break;
                }
                out += std::to_string(value);
            }
        }
        pos = close + 1;
    }
}

std::optional<std::string> parse_rust_edition(toml::node_view<const toml::node> value) {
    static constexpr std::array<std::string_view, 4> kEditions = {"2015", "2018", "2021", "2024"};
    // value_exact does not convert, so the integer 2021 is refused while the string "2021" is
    // accepted.
    auto text = value.value_exact<std::string>();
    if (!text) return std::nullopt;
    for (std::string_view edition : kEditions) {
        if (*text == edition) return *text;
    }
    return std::nullopt;
}

std::optional<std::string> cargo_manifest_edition(const toml::table& manifest) {
    return parse_rust_edition(manifest["workspace"]["package"]["edition"]);
}

std::string resolve_rust_edition(core::Language language, const std::optional<std::filesystem::path>& path) {
    if (language != core::Language::Rust || !path) return std::string(kDefaultEdition);
    std::filesystem::path dir = path->parent_path();
    toml::table manifest;
    for (;;) {
        ManifestRead read = read_manifest(dir / "Cargo.toml", manifest);
        if (read == ManifestRead::Parsed) break;
        // A nearest manifest that exists but cannot be used ends the search. Climbing past it
        // could pick up the edition of an unrelated outer package.
        if (read != ManifestRead::Missing) return std::string(kDefaultEdition);
        if (dir.empty() || dir == dir.parent_path()) return std::string(kDefaultEdition);
        dir = dir.parent_path();
    }
    // Indexing through a const reference gives the const view that parse_rust_edition takes.
    const toml::table& m = manifest;
    auto edition = m["package"]["edition"];
    if (edition) {
        if (auto valid = parse_rust_edition(edition)) return *valid;
        // This is the `edition.workspace = true` form. Any other table, or an unknown edition
        // string, falls to the default.
        if (edition.is_table() && edition["workspace"].value_exact<bool>() == true) return inherited_edition(m, dir);
        return std::string(kDefaultEdition);
    }
    // Cargo itself treats a package without an edition as 2015, so the newer default would be
    // wrong here.
    if (m["package"].is_table()) return "2015";
    return cargo_manifest_edition(m).value_or(std::string(kDefaultEdition));
}

}  // namespace nembra::app::formatting
