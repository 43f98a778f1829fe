#pragma once
// The syntax outline: the symbols of a buffer (functions, types, headings, keys, rules, ...) as
// a tree, found by one built-in query per language over the buffer's syntax tree. The same
// `OutlineItem` record carries a language server's document symbols, so that everything that
// shows an outline works on either source.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/language.hpp"
#include "core/src/symbol_kind.hpp"
#include "core/src/syntax.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/text_query.hpp"

namespace nembra::core {

class Buffer;

// One symbol. `start`..`end` (end exclusive) is the span used for containment: nesting, the
// breadcrumbs, the item under the cursor; `selection` is where the cursor goes when the item is
// chosen.
struct OutlineItem {
    std::string name{};
    std::vector<OutlineItem> children{};  // in position order
    std::optional<std::string> detail{};  // language-server symbols only
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t selection = 0;
    SymbolKind kind = SymbolKind::Other;
    friend bool operator==(const OutlineItem&, const OutlineItem&) = default;
};

// Child indices from the top-level list down to one item ({2, 0}: the first child of the third
// top-level item). Valid only for the item list it was made from.
using OutlinePath = std::vector<std::size_t>;

// Nesting deeper than this is flattened: deeper items become siblings at this depth. Definitions
// nest far less in real code; a generated file nested thousands deep keeps every item while the
// tree stays shallow enough for the recursive code that copies, compares and walks it.
inline constexpr std::size_t kMaxOutlineDepth = 100;

// A language's outline query, compiled once for its grammar.
struct OutlineQuery {
    Language language;
    CompiledQuery query;
};

// The built-in query text of a language; empty for Gitignore, Git attributes and plain text.
std::string outline_query_text(Language language);

// Compiles the language's query. Not for plain text. A built-in query that does not compile for
// its grammar aborts: no file content can cause it.
OutlineQuery new_outline_query(Language language);

// The language's query compiled once for the process and shared by every thread (a compiled
// query is only read): `shared_outline_query` compiles or waits for it; `compiled_outline_query`
// never waits, giving nothing while the compile it starts in the background runs. Nothing for
// plain text.
std::shared_ptr<const OutlineQuery> shared_outline_query(Language language);
std::shared_ptr<const OutlineQuery> compiled_outline_query(Language language);

// The top-level items of the outline of `tree` (for Markdown its block tree), node text read from
// `text`. An empty list is a normal result: parse errors only change which patterns match.
std::vector<OutlineItem> extract_outline_items(const OutlineQuery& query, const SyntaxTree& tree,
                                               TextChunks text);
// The same over a tree of the query's language (the main tree of a `SyntaxTree`). A raised
// `stop` ends the walk early with what was found so far, for a result nobody wants any more.
std::vector<OutlineItem> extract_outline_items(const OutlineQuery& query, const TSTree* tree, TextChunks text,
                                               const std::atomic<bool>* stop = nullptr);

// The buffer's outline when its language is the query's and it has a syntax tree; else nothing.
std::optional<std::vector<OutlineItem>> buffer_outline_items(const Buffer& buffer,
                                                             const OutlineQuery& query);

// Whether every level of the items lists their starts in nondecreasing order and their ends in
// nondecreasing order, as the syntax outline does (a language server's may not). Found once where
// an outline is stored, so that finding the path to an offset can halve each level.
bool outline_levels_ordered(std::span<const OutlineItem> items);

// An outline as it is shown, with what `outline_levels_ordered` found for its items.
struct ShownOutline {
    std::span<const OutlineItem> items;
    bool levels_ordered = false;
};

// The innermost item containing `offset` (start <= offset < end), following only the first
// containing item of each level; nothing when no top-level item contains it. With
// `levels_ordered` (what `outline_levels_ordered` gives for these items) each level is searched by
// halves, else item by item; the answer is the same.
std::optional<OutlinePath> outline_path_to_offset(std::span<const OutlineItem> items, uint64_t offset,
                                                  bool levels_ordered = false);

// The item a path leads to, or nullptr when an index is out of range (or the path is empty).
const OutlineItem* outline_item_at_path(std::span<const OutlineItem> items, std::span<const std::size_t> path);

}  // namespace nembra::core
