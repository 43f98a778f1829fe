#pragma once
// All indentation: the display width of a line's indentation, the indentation text for a
// width, shifting lines by levels, reindenting from bracket depth, and the indentation Insert
// mode gives a new line or a line that starts with a just-typed closing bracket. Bracket depth
// counts only brackets the syntax tree shows as bracket tokens, so brackets in strings and
// comments do not count. Indentation is only the leading run of spaces and tabs.

#include <tree_sitter/api.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/language.hpp"

namespace nembra::core {

struct IndentChange {
    std::string old_indent;
    std::string new_indent;
    LineIndex line;
    uint64_t old_width = 0;
    uint64_t new_width = 0;
    friend bool operator==(const IndentChange&, const IndentChange&) = default;
};

struct BracketEnterIndent {
    ByteOffset after_open;  // just after the opening bracket
    ByteOffset close_at;    // the closing bracket
    uint64_t inner_width = 0;
    uint64_t close_width = 0;
    friend bool operator==(const BracketEnterIndent&, const BracketEnterIndent&) = default;
};

// Rust, TypeScript, Tsx, JavaScript, Cpp, Json, Css and Scss.
bool is_bracket_indent_language(Language language);

std::string_view leading_whitespace(std::string_view text);
uint64_t clamp_tab_width(uint64_t tab_width);
uint64_t display_width_with_tabs(std::string_view text, uint64_t tab_width);
uint64_t indent_display_width(std::string_view text, uint64_t tab_width);
std::string indent_string(uint64_t width, uint64_t tab_width, bool insert_spaces);

// The widest indentation any line is given. Counts are unbounded, so a shift by a huge count
// would otherwise build an indentation of billions of spaces; a wider target changes nothing.
inline constexpr uint64_t kMaxIndentWidth = uint64_t{1} << 16;

// Each recorded for undo; nothing when the line is unchanged.
std::optional<IndentChange> set_line_indent(Buffer& buffer, LineIndex line, uint64_t width, uint64_t tab_width,
                                            bool insert_spaces);
std::optional<IndentChange> shift_line_indent(Buffer& buffer, LineIndex line, uint64_t levels, uint64_t tab_width,
                                              bool insert_spaces, bool right);
std::optional<IndentChange> outdent_line(Buffer& buffer, LineIndex line, uint64_t levels, uint64_t tab_width,
                                         bool insert_spaces);
// One undo step for the whole range.
std::vector<IndentChange> shift_lines(Buffer& buffer, LineIndex first, LineIndex last, uint64_t levels,
                                      uint64_t tab_width, bool insert_spaces, bool right);
std::vector<IndentChange> indent_line_range(Buffer& buffer, std::pair<LineIndex, LineIndex> lines, uint64_t levels,
                                            uint64_t tab_width, bool insert_spaces);
std::vector<IndentChange> outdent_line_range(Buffer& buffer, std::pair<LineIndex, LineIndex> lines, uint64_t levels,
                                             uint64_t tab_width, bool insert_spaces);
// Widths from bracket depth counted from the top of the buffer; one undo step. Empty for a
// language outside the bracket-indent set or without a tree.
std::vector<IndentChange> reindent_lines(Buffer& buffer, LineIndex first, LineIndex last, uint64_t tab_width,
                                         bool insert_spaces);
// The byte column of the same character after the line's indentation changed.
uint64_t remap_col_after_reindent(const IndentChange& change, uint64_t byte_col, uint64_t tab_width);

std::optional<TSNode> is_syntax_bracket(const Buffer& buffer, ByteOffset byte, char character);
void scan_bracket_depth(const Buffer& buffer, ByteOffset offset, std::string_view text, uint64_t& depth);
uint64_t bracket_depth_at(const Buffer& buffer, ByteOffset byte);
std::optional<uint64_t> syntax_indent_for_line(const Buffer& buffer, ByteOffset byte, uint64_t unit_width);
std::optional<uint64_t> closing_bracket_indent(const Buffer& buffer, ByteOffset byte, char character,
                                               uint64_t unit_width);
std::optional<BracketEnterIndent> bracket_pair_enter_indent(const Buffer& buffer, ByteOffset byte,
                                                            uint64_t unit_width);

// These three join the open undo group, or are one undo step each when none is open.
// Insert mode's Enter: between a bracket pair, three lines with the cursor on the indented inner
// one; otherwise a line break followed by the computed indentation (with `auto_indent`).
void insert_line_break_indented(Cursor& cursor, Buffer& buffer, uint64_t tab_width, bool insert_spaces,
                                bool auto_indent);
// 'o' (below) or 'O': the empty line indented by the syntax answer, else like the cursor line
// (with `auto_indent`); the cursor at the end of the indentation.
void open_line_indented(Cursor& cursor, Buffer& buffer, bool below, uint64_t tab_width, bool insert_spaces,
                        bool auto_indent);
// After a closing bracket was typed just before the cursor: when it is the line's first
// non-blank, the line moves to the bracket's level and the cursor stays after the bracket.
void reindent_after_closing_bracket(Cursor& cursor, Buffer& buffer, char character, uint64_t tab_width,
                                    bool insert_spaces);

}  // namespace nembra::core
