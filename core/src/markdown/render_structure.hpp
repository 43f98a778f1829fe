#pragma once
// What the rendered Markdown view needs to know of the syntax tree: one record per structural
// element (heading, code fence, list item, quote, rule, link, strong emphasis, escaped pipe)
// meeting a byte range, with the byte ranges of its markup, and the pipe tables split into
// rows, pipes and cells. The view never reads the tree itself.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/src/syntax.hpp"

namespace nembra::core {

class Buffer;
class Rope;

// [start, end) in bytes of the buffer text.
struct SourceRange {
    uint64_t start = 0;
    uint64_t end = 0;
    friend bool operator==(const SourceRange&, const SourceRange&) = default;
};

enum class TaskState : uint8_t { Checked, Unchecked, None };
enum class AlertKind : uint8_t { Note, Tip, Important, Warning, Caution, None };
enum class LinkKind : uint8_t { Link, Image, Autolink };

struct MarkdownRenderSpan {
    struct Heading {
        SourceRange range;
        std::vector<SourceRange> markers;  // hidden: the opening marks, a closing run, a setext underline
        SourceRange content;
        bool setext = false;
        uint8_t level = 1;
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    struct FencedCode {
        SourceRange range;
        SourceRange opening_delimiter;
        std::optional<SourceRange> closing_delimiter;
        std::optional<SourceRange> content;
        std::optional<SourceRange> language_range;
        std::optional<std::string> language;  // ASCII only
        friend bool operator==(const FencedCode&, const FencedCode&) = default;
    };
    struct ListItem {
        SourceRange range;
        SourceRange marker;
        SourceRange task_marker;  // meaningful unless task_state is None
        TaskState task_state = TaskState::None;
        friend bool operator==(const ListItem&, const ListItem&) = default;
    };
    struct BlockQuote {
        SourceRange range;                 // the outermost quote, always whole
        std::vector<SourceRange> markers;  // only those meeting the requested range
        SourceRange alert_marker;          // meaningful unless alert is None
        AlertKind alert = AlertKind::None;
        friend bool operator==(const BlockQuote&, const BlockQuote&) = default;
    };
    struct ThematicBreak {
        SourceRange range;
        friend bool operator==(const ThematicBreak&, const ThematicBreak&) = default;
    };
    struct Link {
        SourceRange range;
        SourceRange text;
        SourceRange prefix;
        SourceRange suffix;
        LinkKind kind = LinkKind::Link;
        friend bool operator==(const Link&, const Link&) = default;
    };
    struct StrongEmphasis {
        SourceRange range;
        SourceRange content;
        SourceRange opening_delimiter;
        SourceRange closing_delimiter;
        friend bool operator==(const StrongEmphasis&, const StrongEmphasis&) = default;
    };
    struct EscapedPipe {
        SourceRange range;
        friend bool operator==(const EscapedPipe&, const EscapedPipe&) = default;
    };

    std::variant<Heading, FencedCode, ListItem, BlockQuote, ThematicBreak, Link, StrongEmphasis, EscapedPipe> item;

    SourceRange range() const;
    friend bool operator==(const MarkdownRenderSpan&, const MarkdownRenderSpan&) = default;
};

// The records of the elements meeting [start, end), ordered by main range start, then end,
// then variant; none when the tree is not a Markdown tree (or has no tree yet).
std::optional<std::vector<MarkdownRenderSpan>> markdown_render_spans(const SyntaxTree& tree, const Rope& text,
                                                                     uint64_t start, uint64_t end);

enum class TableAlignment : uint8_t { None, Left, Center, Right };

struct MarkdownTableCell {
    SourceRange range;    // between two pipes, or a row end and a pipe
    SourceRange content;  // without the blanks and tabs around it
    friend bool operator==(const MarkdownTableCell&, const MarkdownTableCell&) = default;
};

enum class TableRowKind : uint8_t { Header, Delimiter, Body };

struct MarkdownTableRow {
    TableRowKind kind = TableRowKind::Body;
    SourceRange range;
    std::optional<SourceRange> leading_pipe;
    std::optional<SourceRange> trailing_pipe;
    std::vector<MarkdownTableCell> cells;  // always one more than inner_pipes
    std::vector<SourceRange> inner_pipes;
    friend bool operator==(const MarkdownTableRow&, const MarkdownTableRow&) = default;
};

struct MarkdownTable {
    SourceRange range;
    MarkdownTableRow header;
    MarkdownTableRow delimiter;
    std::vector<MarkdownTableRow> rows;
    std::vector<TableAlignment> alignments;  // at least one per delimiter cell
    friend bool operator==(const MarkdownTable&, const MarkdownTable&) = default;
};

// The tables whose node meets [start, end), whole, by range; none when the tree is not a
// Markdown tree.
std::optional<std::vector<MarkdownTable>> markdown_table_rows(const SyntaxTree& tree, const Rope& text,
                                                              uint64_t start, uint64_t end);
// One row node of a pipe table split at its pipes.
MarkdownTableRow markdown_table_row_cells(TSNode row, TableRowKind kind, const Rope& text);

// The buffer's accessors: none unless it is Markdown with a tree.
std::optional<std::vector<MarkdownRenderSpan>> markdown_render_structure(const Buffer& buffer, uint64_t start,
                                                                         uint64_t end);
std::optional<std::vector<MarkdownTable>> buffer_markdown_tables(const Buffer& buffer, uint64_t start, uint64_t end);

}  // namespace nembra::core
