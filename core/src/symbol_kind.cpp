#include "core/src/symbol_kind.hpp"

#include <array>

namespace nembra::core {

namespace {

// The icons assume an icon font in the terminal; nothing checks for it.
constexpr std::array<SymbolKindLook, kSymbolKindCount> kLooks{{
    {"\xef\x85\x9b", "file", "string"},  // File U+F15B
    {"\xee\xaa\x8b", "mod", "type"},  // Module U+EA8B
    {"\xee\xaa\x8b", "ns", "type"},  // Namespace U+EA8B
    {"\xee\xaa\x8b", "pkg", "type"},  // Package U+EA8B
    {"\xee\xad\x9b", "class", "type"},  // Class U+EB5B
    {"\xee\xaa\x8b", "method", "function"},  // Method U+EA8B
    {"\xee\xad\xa5", "prop", "property"},  // Property U+EB65
    {"\xee\xad\xa5", "field", "property"},  // Field U+EB65
    {"\xee\xaa\x8c", "ctor", "function"},  // Constructor U+EA8C
    {"\xee\xaa\x95", "enum", "type"},  // Enum U+EA95
    {"\xee\xad\xa1", "trait", "type"},  // Interface U+EB61
    {"\xee\xaa\x8c", "fn", "function"},  // Function U+EA8C
    {"\xee\xaa\x88", "var", "variable"},  // Variable U+EA88
    {"\xee\xad\x9d", "const", "constant"},  // Constant U+EB5D
    {"\xee\xaa\x88", "symbol", "string"},  // String U+EA88
    {"\xee\xaa\x88", "symbol", "constant"},  // Number U+EA88
    {"\xee\xaa\x88", "symbol", "constant"},  // Boolean U+EA88
    {"\xee\xaa\x88", "symbol", "variable"},  // Array U+EA88
    {"\xee\xaa\x88", "symbol", "variable"},  // Object U+EA88
    {"\xee\xac\x91", "symbol", "property"},  // Key U+EB11
    {"\xee\xaa\x88", "symbol", "constant"},  // Null U+EA88
    {"\xee\xaa\x95", "symbol", "constant"},  // EnumMember U+EA95
    {"\xee\xaa\x91", "struct", "type"},  // Struct U+EA91
    {"\xee\xaa\x86", "event", "variable"},  // Event U+EA86
    {"\xee\xad\xa4", "op", "operator"},  // Operator U+EB64
    {"\xee\xaa\x92", "type", "type"},  // TypeParameter U+EA92
    {"\xee\xaa\x88", "symbol", "variable"},  // Other U+EA88
}};

}  // namespace

const SymbolKindLook& symbol_kind_look(SymbolKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return kLooks[i < kLooks.size() ? i : kLooks.size() - 1];
}

}  // namespace nembra::core
