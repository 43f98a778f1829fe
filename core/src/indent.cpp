/*
 * Turns display widths into leading spaces and tabs, and finds those widths either from a line's
 * present indentation or from the bracket depth in the syntax tree. Line edits pass through one
 * function that swaps the leading blanks and returns an IndentChange, from which a cursor column
 * can be mapped to the new text. Depth is counted from the top of the buffer, and a bracket counts
 * only if the tree has a token for it. The tree must therefore match the text, which is why the
 * editing functions reparse held syntax before they ask for a depth. Range edits and Insert-mode
 * edits are wrapped in undo groups.
 */
#include "core/src/indent.hpp"

#include <algorithm>

#include "core/src/edit_placement.hpp"
#include "core/src/motion.hpp"
#include "core/src/insert_edit.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

namespace {

// Bit n stands for the language whose enumerator has the value n; bits 0, 1, 2, 3, 5, 9, 19 and 20
// are set. Reordering the Language enumerators means changing this mask too.
constexpr uint32_t kBracketIndentMask = 0x18022F;

bool is_open_bracket(char c) { return c == '(' || c == '[' || c == '{'; }
bool is_close_bracket(char c) { return c == ')' || c == ']' || c == '}'; }

bool has_tree(const Buffer& buffer) { return buffer.syntax() && buffer.syntax()->has_tree(); }

bool bracket_indent_ready(const Buffer& buffer) {
    return is_bracket_indent_language(buffer.language()) && has_tree(buffer);
}

// The first character of a text that is not white space, with its byte offset.
std::optional<std::pair<size_t, char32_t>> first_non_white(std::string_view text) {
    // Steps by whole code points, so white space that takes several bytes is skipped as one
    // character and the offset returned is still in bytes.
    for (size_t i = 0; i < text.size();) {
        DecodedCodePoint d = decode_utf8(text, i);
        if (!is_white_space(d.code_point)) return std::pair{i, d.code_point};
        i += d.length;
    }
    return std::nullopt;
}

}  // namespace

bool is_bracket_indent_language(Language language) {
    auto b = static_cast<uint32_t>(language);
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
    return b < 32 && ((kBracketIndentMask >> b) & 1u) != 0;
}

// The result is a view into `text`, so the caller must keep that text alive. A text of blanks only
// is returned whole.
std::string_view leading_whitespace(std::string_view text) {
    size_t n = text.find_first_not_of(" \t");
    return text.substr(0, n == std::string_view::npos ? text.size() : n);
}

// A width of zero would divide by zero in the tab arithmetic, so it counts as one.
uint64_t clamp_tab_width(uint64_t tab_width) { return tab_width == 0 ? 1 : tab_width; }

// A tab runs to the next tab stop rather than adding a fixed width: with a tab width of 4, "ab\tc"
// goes from 2 to 4 at the tab and ends at 5.
uint64_t display_width_with_tabs(std::string_view text, uint64_t tab_width) {
    tab_width = clamp_tab_width(tab_width);
    uint64_t width = 0;
    for (std::string_view g : graphemes(text)) {
        if (g == "\t")
            width = sat_add(width, tab_width - width % tab_width);
        else
            width = sat_add(width, static_cast<uint64_t>(grapheme_display_width(g)));
    }
    return width;
}

uint64_t indent_display_width(std::string_view text, uint64_t tab_width) {
    return display_width_with_tabs(leading_whitespace(text), tab_width);
}

std::string indent_string(uint64_t width, uint64_t tab_width, bool insert_spaces) {
    tab_width = clamp_tab_width(tab_width);
    if (insert_spaces) return std::string(width, ' ');
    // Width 10 with a tab width of 4 gives two tabs and two spaces.
    return std::string(width / tab_width, '\t') + std::string(width % tab_width, ' ');
}

std::optional<IndentChange> set_line_indent(Buffer& buffer, LineIndex line, uint64_t width, uint64_t tab_width,
                                            bool insert_spaces) {
    // Checked before the indentation text is built, so a huge width costs no memory.
    if (width > kMaxIndentWidth) return std::nullopt;
    std::string content = buffer.line_text(line);
    std::string old_indent(leading_whitespace(content));
    std::string new_indent = indent_string(width, tab_width, insert_spaces);
    // Compares the texts, not the widths: eight spaces are still rewritten as tabs when the target
    // width is the same but tabs are asked for.
    if (old_indent == new_indent) return std::nullopt;
    ByteOffset start = buffer.line_to_byte(line);
    // Two recorded edits at the same offset. No undo group is opened here, so a caller that wants
    // one step must open it.
    recorded_delete(buffer, start, start + old_indent.size());
    recorded_insert(buffer, start, new_indent);
    // Measured before the next line moves `old_indent` away.
    uint64_t old_width = display_width_with_tabs(old_indent, tab_width);
    return IndentChange{std::move(old_indent), std::move(new_indent), line, old_width, width};
}

std::optional<IndentChange> shift_line_indent(Buffer& buffer, LineIndex line, uint64_t levels, uint64_t tab_width,
                                              bool insert_spaces, bool right) {
    if (levels == 0 || line >= buffer.end_line()) return std::nullopt;
    // An empty line stays empty: indenting it would only leave trailing blanks, and after the
    // last line break a line that is no line at all.
    if (const auto [start, end] = buffer.line_content_range(line); right && start == end) return std::nullopt;
    uint64_t step = sat_mul(levels, clamp_tab_width(tab_width));
    uint64_t old_width = indent_display_width(buffer.line_text(line), tab_width);
    // The shift is relative and does not round to a level: with a step of 4, width 6 becomes 10 to
    // the right and 2 to the left. A left shift stops at zero.
    uint64_t target = right ? sat_add(old_width, step) : sat_sub(old_width, step);
    if (target == old_width) return std::nullopt;
    return set_line_indent(buffer, line, target, tab_width, insert_spaces);
}

std::optional<IndentChange> outdent_line(Buffer& buffer, LineIndex line, uint64_t levels, uint64_t tab_width,
                                         bool insert_spaces) {
    return shift_line_indent(buffer, line, levels, tab_width, insert_spaces, false);
}

std::vector<IndentChange> shift_lines(Buffer& buffer, LineIndex first, LineIndex last, uint64_t levels,
                                      uint64_t tab_width, bool insert_spaces, bool right) {
    std::vector<IndentChange> changes;
    if (levels == 0) return changes;
    const LineIndex last_line = buffer.end_line() - 1;
    first = std::min(first, last_line);
    last = std::min(last, last_line);
    if (first > last) return changes;
    buffer.begin_undo_group();
    for (LineIndex line = first; line <= last; ++line)
        if (auto change = shift_line_indent(buffer, line, levels, tab_width, insert_spaces, right))
            changes.push_back(std::move(*change));
    buffer.end_undo_group();
    return changes;
}

std::vector<IndentChange> indent_line_range(Buffer& buffer, std::pair<LineIndex, LineIndex> lines, uint64_t levels,
                                            uint64_t tab_width, bool insert_spaces) {
    return shift_lines(buffer, lines.first, lines.second, levels, tab_width, insert_spaces, true);
}

std::vector<IndentChange> outdent_line_range(Buffer& buffer, std::pair<LineIndex, LineIndex> lines, uint64_t levels,
                                             uint64_t tab_width, bool insert_spaces) {
    return shift_lines(buffer, lines.first, lines.second, levels, tab_width, insert_spaces, false);
}

std::vector<IndentChange> reindent_lines(Buffer& buffer, LineIndex first, LineIndex last, uint64_t tab_width,
                                         bool insert_spaces) {
    std::vector<IndentChange> changes;
    // Comes before the readiness test and the depth count, which both look at the tree.
    buffer.reparse_held_syntax();
    if (!bracket_indent_ready(buffer)) return changes;
    const LineIndex last_line = buffer.end_line() - 1;
    first = std::min(first, last_line);
    last = std::min(last, last_line);
    if (first > last) return changes;
    uint64_t unit = clamp_tab_width(tab_width);
    // All widths are worked out before the first edit, because an edit moves the bytes that the
    // tree lookups rely on.
    std::vector<uint64_t> widths;
    uint64_t depth = 0;
    // Starts at the first line of the buffer even for a late range, as the depth at `first`
    // depends on every bracket above it.
    for (LineIndex line{0}; line <= last; ++line) {
        std::string content = buffer.line_text(line);
        ByteOffset start = buffer.line_to_byte(line);
        auto lead = first_non_white(content);
        if (line >= first) {
            uint64_t level = depth;
            // The test for ASCII must precede the cast to char: U+017D would otherwise be cut to
            // 0x7D, which is '}'. A leading closing bracket takes one level off its own line, so
            // at depth 2 with a unit of 4 the line "})" gets width 4 and ordinary text gets 8.
            if (lead && lead->second < 0x80 && is_close_bracket(static_cast<char>(lead->second)) &&
                is_syntax_bracket(buffer, start + lead->first, static_cast<char>(lead->second)))
                level = sat_sub(depth, 1);
            // A blank line gets width 0, which removes the blanks it had.
            widths.push_back(lead ? sat_mul(level, unit) : 0);
        }
        // Scanned after the line's width is taken, so the brackets of a line affect only the lines
        // below it.
        scan_bracket_depth(buffer, start, content, depth);
    }
    buffer.begin_undo_group();
    for (LineIndex line = first; line <= last; ++line)
        if (auto change = set_line_indent(buffer, line, widths[line - first], tab_width, insert_spaces))
            changes.push_back(std::move(*change));
    buffer.end_undo_group();
    return changes;
}

// A column at or past the old indentation moves by the change in byte length. One inside it keeps
// its display column, less whatever width was lost: column 6 of eight spaces becomes column 2 of
// four. If the target falls inside a tab, the result is the byte after that tab.
uint64_t remap_col_after_reindent(const IndentChange& change, uint64_t byte_col, uint64_t tab_width) {
    if (byte_col >= change.old_indent.size())
        return byte_col + change.new_indent.size() - change.old_indent.size();
    uint64_t w = display_width_with_tabs(std::string_view(change.old_indent).substr(0, byte_col), tab_width);
    uint64_t shrink = sat_sub(change.old_width, change.new_width);
    uint64_t target = sat_sub(w, shrink);
    uint64_t sum = 0;
    size_t offset = 0;
    tab_width = clamp_tab_width(tab_width);
    for (std::string_view g : graphemes(change.new_indent)) {
        if (sum >= target) return offset;
        sum += g == "\t" ? tab_width - sum % tab_width : static_cast<uint64_t>(grapheme_display_width(g));
        offset += g.size();
    }
    return change.new_indent.size();
}

// Takes the smallest node over the byte and climbs until one covers exactly that byte and has the
// bracket as its type. A bracket inside a string or comment has no such node. The returned node
// refers to the buffer's tree and must not outlive it.
std::optional<TSNode> is_syntax_bracket(const Buffer& buffer, ByteOffset byte, char character) {
    if (!has_tree(buffer) || byte >= buffer.end_byte()) return std::nullopt;
    TSNode root = ts_tree_root_node(buffer.syntax()->main_tree());
    auto start = static_cast<uint32_t>(byte.value());
    TSNode node = ts_node_descendant_for_byte_range(root, start, start + 1);
    const char kind[2] = {character, '\0'};
    for (; !ts_node_is_null(node); node = ts_node_parent(node))
        if (ts_node_start_byte(node) == start && ts_node_end_byte(node) == start + 1 &&
            std::string_view(ts_node_type(node)) == kind)
            return node;
    return std::nullopt;
}

// Adds to the caller's `depth`, so lines can be scanned one after another; `offset` must be the
// buffer position of the first byte of `text`. Going byte by byte works because no byte of a
// multi-byte UTF-8 character equals an ASCII bracket. An unmatched closing bracket leaves the
// depth at zero.
void scan_bracket_depth(const Buffer& buffer, ByteOffset offset, std::string_view text, uint64_t& depth) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (is_open_bracket(c) && is_syntax_bracket(buffer, offset + i, c))
            depth = sat_add(depth, 1);
        else if (is_close_bracket(c) && is_syntax_bracket(buffer, offset + i, c))
            depth = sat_sub(depth, 1);
    }
}

uint64_t bracket_depth_at(const Buffer& buffer, ByteOffset byte) {
    uint64_t depth = 0;
    LineIndex target = buffer.byte_to_line(byte);
    for (LineIndex line{0}; line <= target; ++line) {
        auto [start, end] = buffer.line_content_range(line);
        // The end is exclusive, so a bracket at `byte` itself is not counted. A position within
        // the line break is pulled back to the end of the content.
        if (line == target) end = std::clamp(byte, start, end);
        scan_bracket_depth(buffer, start, buffer.text_range(start, end), depth);
    }
    return depth;
}

std::optional<uint64_t> syntax_indent_for_line(const Buffer& buffer, ByteOffset byte, uint64_t unit_width) {
    if (!bracket_indent_ready(buffer)) return std::nullopt;
    return sat_mul(bracket_depth_at(buffer, std::min(byte, buffer.end_byte())), unit_width);
}

std::optional<uint64_t> closing_bracket_indent(const Buffer& buffer, ByteOffset byte, char character,
                                               uint64_t unit_width) {
    if (!is_bracket_indent_language(buffer.language()) || !is_close_bracket(character)) return std::nullopt;
    // Also covers a buffer without a tree, for which no byte is a syntax bracket.
    if (!is_syntax_bracket(buffer, byte, character)) return std::nullopt;
    // The depth before the closing bracket still includes the pair it closes, so one level comes
    // off: depth 2 with a unit of 4 gives 4.
    return sat_mul(sat_sub(bracket_depth_at(buffer, byte), 1), unit_width);
}

std::optional<BracketEnterIndent> bracket_pair_enter_indent(const Buffer& buffer, ByteOffset byte,
                                                            uint64_t unit_width) {
    if (!is_bracket_indent_language(buffer.language())) return std::nullopt;
    auto [start, end] = buffer.line_content_range(buffer.byte_to_line(byte));
    std::string content = buffer.text_range(start, end);
    size_t col = static_cast<size_t>(std::clamp(byte, start, end) - start);
    if (col == 0) return std::nullopt;
    std::optional<size_t> open;
    // Walks back from the cursor to the last character that is not white space, stepping over
    // UTF-8 continuation bytes so that decoding starts at a character's first byte.
    for (size_t i = col; i > 0;) {
        --i;
        while (i > 0 && (static_cast<unsigned char>(content[i]) & 0xC0) == 0x80) --i;
        if (!is_white_space(decode_utf8(content, i).code_point)) {
            open = i;
            break;
        }
    }
    auto close_rel = first_non_white(std::string_view(content).substr(col));
    if (!open || !close_rel) return std::nullopt;
    size_t close = col + close_rel->first;
    char o = content[*open], c = content[close];
    if (!((o == '(' && c == ')') || (o == '[' && c == ']') || (o == '{' && c == '}'))) return std::nullopt;
    auto open_node = is_syntax_bracket(buffer, start + *open, o);
    auto close_node = is_syntax_bracket(buffer, start + close, c);
    if (!open_node || !close_node) return std::nullopt;
    // A shared parent node shows that the parser put both brackets in the same construct; matching
    // characters alone are not enough.
    if (!ts_node_eq(ts_node_parent(*open_node), ts_node_parent(*close_node))) return std::nullopt;
    // The opening bracket lies before `byte` and is counted. For an outermost "{}" with a unit of
    // 4 the depth is 1, so the inner line gets 4 and the closing one 0.
    uint64_t d = bracket_depth_at(buffer, byte);
    return BracketEnterIndent{start + *open + 1, start + close, sat_mul(d, unit_width),
                              sat_mul(sat_sub(d, 1), unit_width)};
}

namespace {

// Joins the open Insert-mode group, or makes the edits one step of their own.
class StepScope {
public:
    // `opened_` is set before the body begins a group; asked afterwards, the buffer would no
    // longer tell whether one was open already.
    explicit StepScope(Buffer& buffer) : buffer_(buffer), opened_(!buffer.undo().group_open()) {
        buffer_.begin_undo_group();
    }
    // Ends only a group this scope opened, on early returns too, so an Insert-mode group goes on
    // collecting edits.
    ~StepScope() {
        if (opened_) buffer_.end_undo_group();
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    Buffer& buffer_;
    bool opened_;
};

uint64_t new_line_width(Buffer& buffer, ByteOffset line_start, LineIndex copy_from_line, uint64_t tab_width) {
    buffer.reparse_held_syntax();
    // A syntax answer of zero is still an answer. The other line's width is used only if the
    // language or the missing tree allows none.
    if (auto w = syntax_indent_for_line(buffer, line_start, clamp_tab_width(tab_width))) return *w;
    return indent_display_width(buffer.line_text(copy_from_line), tab_width);
}

}  // namespace

void insert_line_break_indented(Cursor& cursor, Buffer& buffer, uint64_t tab_width, bool insert_spaces,
                                bool auto_indent) {
    StepScope step(buffer);
    // Taken before the break is inserted, so the fallback copies the line the cursor was on.
    LineIndex line = buffer.byte_to_line(cursor.byte);
    if (auto_indent) {
        buffer.reparse_held_syntax();
        if (auto pair = bracket_pair_enter_indent(buffer, cursor.byte, clamp_tab_width(tab_width))) {
            // Drops the blanks between the brackets. Both widths in `pair` were computed before
            // this edit and stay usable, while `close_at` no longer fits the text.
            recorded_delete(buffer, pair->after_open, pair->close_at);
            set_cursor_byte(cursor, buffer, pair->after_open);
            insert_line_break_at_cursor(cursor, buffer);
            insert_text_at_cursor(cursor, buffer, indent_string(pair->inner_width, tab_width, insert_spaces));
            // The edits that follow lie after this position, so the saved cursor is still right
            // when it is restored.
            Cursor inner = cursor;
            insert_line_break_at_cursor(cursor, buffer);
            insert_text_at_cursor(cursor, buffer, indent_string(pair->close_width, tab_width, insert_spaces));
            cursor = inner;
            return;
        }
    }
    insert_line_break_at_cursor(cursor, buffer);
    if (auto_indent)
        insert_text_at_cursor(cursor, buffer,
                              indent_string(new_line_width(buffer, cursor.byte, line, tab_width), tab_width,
                                            insert_spaces));
}

void open_line_indented(Cursor& cursor, Buffer& buffer, bool below, uint64_t tab_width, bool insert_spaces,
                        bool auto_indent) {
    StepScope step(buffer);
    LineIndex line = buffer.byte_to_line(cursor.byte);
    if (below)
        insert_line_below(cursor, buffer);
    else
        insert_line_above(cursor, buffer);
    if (!auto_indent) return;
    // The old line moved down by one when the new line went above it.
    uint64_t width = new_line_width(buffer, cursor.byte, below ? line : line + 1, tab_width);
    insert_text_at_cursor(cursor, buffer, indent_string(width, tab_width, insert_spaces));
}

void reindent_after_closing_bracket(Cursor& cursor, Buffer& buffer, char character, uint64_t tab_width,
                                    bool insert_spaces) {
    if (cursor.byte == ByteOffset{0}) return;
    ByteOffset at = cursor.byte - 1;
    LineIndex line = buffer.byte_to_line(at);
    ByteOffset start = buffer.line_to_byte(line);
    std::string content = buffer.line_text(line);
    auto lead = first_non_white(content);
    // Goes on only if the typed bracket is the first character on its line that is not white
    // space; after other text the line keeps its indentation.
    if (!lead || start + lead->first != at) return;
    buffer.reparse_held_syntax();
    auto width = closing_bracket_indent(buffer, at, character, clamp_tab_width(tab_width));
    if (!width) return;
    // Opened only once a width is known, so a bracket that moves nothing by syntax starts no undo
    // group.
    StepScope step(buffer);
    auto change = set_line_indent(buffer, line, *width, tab_width, insert_spaces);
    if (!change) return;
    // The line's start does not move, so only the column is mapped: going from eight spaces to
    // four, the cursor after the bracket moves from column 9 to 5.
    set_cursor_byte(cursor, buffer, start + remap_col_after_reindent(*change, cursor.byte - start, tab_width));
}

}  // namespace nembra::core
