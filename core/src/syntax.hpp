#pragma once
// A buffer's syntax tree: parsed from scratch when the buffer gets a language or new text,
// then edited and reparsed incrementally, synchronously, on every raw edit.

#include <tree_sitter/api.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "core/src/language.hpp"
#include "core/src/markdown_tree.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/ts_handles.hpp"

namespace nembra::core {

// tree-sitter offsets are 32-bit: a longer text keeps no tree until it fits again.
inline constexpr size_t kMaxSyntaxTextBytes = UINT32_MAX;

// The compiled Markdown render and table queries, compiled once per tree.
struct MarkdownQueries {
    QueryPtr block_render;
    QueryPtr inline_render;
    QueryPtr table;
};

class SyntaxTree {
public:
    Language language() const { return language_; }
    bool is_markdown() const { return language_ == Language::Markdown; }
    // False while the text is too long for tree-sitter offsets.
    bool has_tree() const { return main_tree() != nullptr; }
    // The plain tree, or the block tree of a Markdown tree; nullptr without a tree.
    TSTree* main_tree() const;
    // The two-grammar state; nullptr unless Markdown with a tree.
    const MarkdownTree* markdown() const;
    // nullptr unless Markdown.
    const MarkdownQueries* markdown_queries() const { return queries_ ? &*queries_ : nullptr; }

private:
    friend std::optional<SyntaxTree> new_syntax_tree(Language, TextChunks);
    friend void edit_syntax_tree(SyntaxTree&, const TSInputEdit&);
    friend void reparse_syntax_tree(SyntaxTree&, TextChunks);

    Language language_ = Language::PlainText;
    ParserPtr parser_;
    std::variant<std::monostate, TreePtr, MarkdownTree> tree_;
    std::optional<MarkdownQueries> queries_;
};

// A tree for `language` over `text`; nothing for plain text or a language whose grammar is not
// linked (both are plain text to callers).
std::optional<SyntaxTree> new_syntax_tree(Language language, TextChunks text);

// The edit of a deletion of [start, end): points of start and end in the text before it.
constexpr TSInputEdit deletion_edit(uint32_t start, uint32_t end, TSPoint start_point,
                                    TSPoint end_point) {
    return {start, end, start, start_point, end_point, start_point};
}
// The edit of an insertion of `length` bytes at `at`: the point of `at` before it, and the point
// of at + length in the text after it.
constexpr TSInputEdit insertion_edit(uint32_t at, uint32_t length, TSPoint at_point,
                                     TSPoint new_end_point) {
    return {at, at, at + length, at_point, at_point, new_end_point};
}

// One edit then an incremental reparse from `text`, which already holds the new text.
void reparse_after_edit(SyntaxTree& tree, const TSInputEdit& edit, TextChunks text);

// For bulk commands: apply each edit as it is made, then reparse once at the end.
void edit_syntax_tree(SyntaxTree& tree, const TSInputEdit& edit);
void reparse_syntax_tree(SyntaxTree& tree, TextChunks text);

// The first node of `kind` in a pre-order search over the node and its named descendants.
std::optional<TSNode> find_named_descendant(TSNode node, std::string_view kind);

}  // namespace nembra::core
