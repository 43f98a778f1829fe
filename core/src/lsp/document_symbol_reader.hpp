#pragma once
// The answer to a document-symbol request read straight from the message's text into compact
// records, without a JSON tree: a large file's answer as a tree holds about ten times its text
// (a map node for every member of every range), and that tree would stand beside the file's
// syntax tree only to be copied into outline items. The records keep what the outline reads of
// each symbol, as a JSON tree would give it (a member given twice counts once, the last time);
// positions stay as the server wrote them, for the owner of the buffer to place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/change_log.hpp"
#include "core/src/symbol_kind.hpp"

namespace nembra::core {

struct LspSymbolRecord {
    std::optional<std::string> name;            // when a string
    std::optional<std::string> detail;          // "detail", when a string
    std::optional<std::string> container_name;  // "containerName", when a string
    SymbolKind kind = SymbolKind::Other;        // "kind" 1 to 26, counted from 0; Other for the rest
    std::optional<LspRange> range;              // "range", when it holds two positions
    std::optional<LspRange> selection;          // "selectionRange", likewise
    // A flat record: one with a "location" member, whatever its value. Its "uri" (when a
    // string) and "range" when the location is an object.
    bool flat = false;
    bool location_object = false;
    std::optional<std::string> location_uri;
    std::optional<LspRange> location_range;
    std::vector<LspSymbolRecord> children;  // the objects of "children", when it is an array
    friend bool operator==(const LspSymbolRecord&, const LspSymbolRecord&) = default;
};

// The "result" of the answer: the records of its list (none for a null or missing result), or
// why it is not a list of symbols ("expected a list of document symbols, got string", "a
// document symbol that is not an object").
struct DocumentSymbolAnswer {
    std::vector<LspSymbolRecord> symbols;
    std::optional<std::string> error;
    friend bool operator==(const DocumentSymbolAnswer&, const DocumentSymbolAnswer&) = default;
};

// Reads a whole response body. Nothing when it is not one JSON object (nested no deeper than
// the JSON reader allows) or holds an "error" member: such a body is the usual reader's to take.
std::optional<DocumentSymbolAnswer> read_document_symbol_answer(std::string_view body);

}  // namespace nembra::core
