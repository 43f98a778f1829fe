#pragma once
// Symbol kinds: the language-server symbol kinds in their protocol order counted from 0, with
// Other for everything else, and how the breadcrumbs and the outline pane show each one.

#include <cstdint>
#include <string_view>

namespace nembra::core {

enum class SymbolKind : uint8_t {
    File,
    Module,
    Namespace,
    Package,
    Class,
    Method,
    Property,
    Field,
    Constructor,
    Enum,
    Interface,
    Function,
    Variable,
    Constant,
    String,
    Number,
    Boolean,
    Array,
    Object,
    Key,
    Null,
    EnumMember,
    Struct,
    Event,
    Operator,
    TypeParameter,
    Other,  // 26: anything else
};

inline constexpr int kSymbolKindCount = 27;

// A protocol symbol kind (counted from 1) as ours; anything outside the protocol's range is Other.
constexpr SymbolKind symbol_kind_from_protocol(uint32_t kind) {
    return kind >= 1 && kind <= 26 ? static_cast<SymbolKind>(kind - 1) : SymbolKind::Other;
}

struct SymbolKindLook {
    std::string_view icon;     // a private-use glyph of the icon font, for the unicode profile
    std::string_view label;    // a short word, for the ascii profile
    std::string_view capture;  // the capture name whose theme colour the kind is drawn in
};

const SymbolKindLook& symbol_kind_look(SymbolKind kind);

}  // namespace nembra::core
