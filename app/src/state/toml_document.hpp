#pragma once
// A parsed TOML document as the state-file readers see it: every key, table, array and value
// with the byte span of its text, tables with their keys in document order, and the one error
// value of turning a state document into a record (message, span, key path, document text).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nembra::app::state {

// A byte range [start, end) of the document text.
struct TomlSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TomlSpan&, const TomlSpan&) = default;
};

enum class TomlItemKind : std::uint8_t {
    None,
    String,
    Integer,
    Float,
    Boolean,
    Datetime,
    Array,
    InlineTable,
    Table,
    ArrayOfTables,
};

// How messages name a kind: "string", "inline table", "array of tables", ...
std::string_view toml_item_kind_name(TomlItemKind kind);

struct TomlEntry;

// One item of the document, or of a document tree the writer builds. Tables keep their
// entries in document (or declaration) order; arrays and arrays of tables their elements.
struct TomlItem {
    TomlItemKind kind = TomlItemKind::None;
    // Parser bookkeeping for tables: how the table came to be (TOML's rules on defining a
    // table twice) and its number (for the parser's key index).
    std::uint32_t origin = 0;
    std::uint32_t table_id = 0;
    std::optional<TomlSpan> span;
    std::string text;  // a string's value, or a date-time as written
    std::int64_t integer = 0;
    double floating = 0;
    bool boolean = false;
    std::vector<TomlItem> elements;
    std::vector<TomlEntry> entries;

    bool is_table() const { return kind == TomlItemKind::Table || kind == TomlItemKind::InlineTable; }
    bool is_array() const { return kind == TomlItemKind::Array || kind == TomlItemKind::ArrayOfTables; }
};

struct TomlEntry {
    std::string key;
    std::optional<TomlSpan> key_span;
    TomlItem value;
};

struct TomlDocumentError {
    std::string message;
    std::optional<TomlSpan> span;
    std::vector<std::string> keys;    // from the top-level table down, outermost first
    std::optional<std::string> text;  // the whole document, once the error left a parse entry
    friend bool operator==(const TomlDocumentError&, const TomlDocumentError&) = default;
};

struct TomlDocument {
    TomlItem root;  // a table without span
    std::string text;
};

// Nesting of tables, arrays and inline tables beyond this is refused as "recursion limit
// exceeded", so no reader recurses deeper than it.
inline constexpr std::size_t kMaxTomlDepth = 256;

// Parses TOML 1.0. A leading byte-order mark is skipped (spans still count its bytes); a key
// given twice in a table, or a table defined twice, is refused.
std::expected<TomlDocument, TomlDocumentError> parse_toml_document(std::string_view text);

// The error as shown to the user: with a span and text, the line with carets under the span
// and the message; otherwise the message and "in `a.b`" naming the key path.
std::string render_toml_document_error(const TomlDocumentError& error);

}  // namespace nembra::app::state
