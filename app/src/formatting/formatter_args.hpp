#pragma once
// Formatter command and argument templates: `{placeholder}`s replaced by facts of the request
// (the path, the language, the range to format, the Rust edition of the enclosing package).

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "app/src/editor/format_scope.hpp"
#include "app/src/formatting/format_error.hpp"
#include "core/src/language.hpp"

namespace nembra::app::formatting {

struct FormatterArgContext {
    std::string formatter;  // named in the errors
    std::optional<std::filesystem::path> path;
    std::string language;  // the configuration key
    std::string rust_edition;
    std::optional<FormatRange> range;  // only for range requests run with `range_args`
};

// There is no escape for a brace: `{` always opens a placeholder, a lone `}` is copied.
std::expected<std::string, FormatError> expand_formatter_args(std::string_view tmpl,
                                                              const FormatterArgContext& context);

// The edition declared by the Cargo manifests above `path` for a Rust buffer; "2024" for any
// other request and whenever the manifests do not tell. Never fails.
std::string resolve_rust_edition(core::Language language, const std::optional<std::filesystem::path>& path);
// "2015", "2018", "2021" or "2024" when `value` is exactly one of those strings.
std::optional<std::string> parse_rust_edition(toml::node_view<const toml::node> value);
// `workspace.package.edition` of a manifest.
std::optional<std::string> cargo_manifest_edition(const toml::table& manifest);

}  // namespace nembra::app::formatting
