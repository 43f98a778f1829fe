#pragma once
// `syntax_overrides.toml`: the syntax chosen by hand for a file name. The reader keeps every
// entry in document order; the cap on their number and the checks of names and syntaxes are
// the loader's.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/state/persisted_path.hpp"

namespace nembra::app::state {

struct PersistedSyntaxOverride {
    PersistedPath filename;  // the last component of a path only
    std::string syntax;      // a language's configuration key, or "text"
    friend bool operator==(const PersistedSyntaxOverride&, const PersistedSyntaxOverride&) = default;
};

struct PersistedSyntaxOverrides {
    std::vector<PersistedSyntaxOverride> entries;
    friend bool operator==(const PersistedSyntaxOverrides&, const PersistedSyntaxOverrides&) = default;
};

template <>
struct RecordSpec<PersistedSyntaxOverride> {
    static constexpr std::string_view name = "PersistedSyntaxOverride";
    static constexpr auto fields = std::make_tuple(required("filename", &PersistedSyntaxOverride::filename),
                                                   required("syntax", &PersistedSyntaxOverride::syntax));
};

template <>
struct RecordSpec<PersistedSyntaxOverrides> {
    static constexpr std::string_view name = "PersistedSyntaxOverrides";
    static constexpr auto fields = std::make_tuple(defaulted("entries", &PersistedSyntaxOverrides::entries));
};

Read<PersistedSyntaxOverrides> parse_syntax_overrides_toml(std::string_view text);
std::expected<std::string, std::string> serialize_syntax_overrides(const PersistedSyntaxOverrides& overrides);

}  // namespace nembra::app::state
