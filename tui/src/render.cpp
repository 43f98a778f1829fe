#include "tui/src/render.hpp"

#include <cstdlib>
#include <cstring>

#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/console.hpp"

namespace nembra::tui {
namespace {

class StandardOutput final : public TerminalOutput {
public:
    std::expected<void, platform::IoError> write(std::string_view bytes) override {
        return platform::console_write(bytes);
    }
};

void append_number(std::string& out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) out.push_back(digits[--n]);
}

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Cells hold no unused byte that is not zero (their symbols and colours keep them so): two cells
// are equal exactly when their bytes are, which compares a row at full width.
static_assert(std::is_trivially_copyable_v<Cell> && sizeof(Cell) == sizeof(Symbol) + 4 + 3 * sizeof(CellColor));
bool cells_equal(const Cell& a, const Cell& b) { return std::memcmp(&a, &b, sizeof(Cell)) == 0; }

// The empty cell right of a wide grapheme is the grapheme's own right half: writing a blank there
// would erase it on the terminal and push the rest of the row one column right. A wide grapheme
// is drawn whole only with such a cell after it; otherwise it shows as a blank.
bool covered_by_wide_left(const Cell* cells, size_t i, size_t width) {
    return cells[i].symbol.empty() && i % width != 0 && core::grapheme_display_width(cells[i - 1].symbol) >= 2;
}

// The cells a symbol takes on the terminal, asked only of what is not one printable ASCII byte.
int symbol_width(std::string_view symbol) {
    if (symbol.size() == 1 && core::is_printable_ascii(symbol[0])) return 1;
    return core::grapheme_display_width(symbol);
}

// The bytes of leading zero-width code points (marks drawn before the grapheme a cell holds): a
// terminal would join them to the cell before, where they would stay after this cell changes.
size_t leading_marks(std::string_view symbol) {
    if (core::is_printable_ascii(symbol[0])) return 0;
    size_t k = 0;
    while (k < symbol.size()) {
        const size_t n = core::decode_utf8(symbol, k).length;
        if (core::grapheme_display_width(symbol.substr(k, n)) != 0) break;
        k += n;
    }
    return k;
}

// Terminals agree on how far one code point moves the cursor, but not on emoji sequences,
// modifiers, flags or zero-width marks; after such a symbol the next cell is placed explicitly
// so a disagreement cannot shift the rest of the row.
bool advance_is_uncertain(std::string_view symbol) {
    if (symbol.size() == 1 && core::is_printable_ascii(symbol[0])) return false;  // most of any frame
    return symbol.size() > core::decode_utf8(symbol, 0).length || core::grapheme_display_width(symbol) == 0;
}

}  // namespace

TerminalOutput& standard_output() {
    static StandardOutput output;
    return output;
}

bool no_color_requested() {
    static const bool value = [] {
        const char* v = std::getenv("NO_COLOR");
        return v != nullptr && v[0] != '\0';
    }();
    return value;
}

void append_visible_text(std::string& out, std::string_view text) {
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        size_t start = i;
        while (i < n && p[i] >= 0x20 && p[i] < 0x7F) ++i;
        out.append(text.data() + start, i - start);
        if (i == n) break;
        unsigned char b = p[i];
        if (b < 0x20) {
            // Control Pictures: U+2400 + the control's value.
            out.append({'\xE2', '\x90', static_cast<char>(0x80 + b)});
            ++i;
        } else if (b == 0x7F) {
            out.append("\xE2\x90\xA1");  // U+2421 SYMBOL FOR DELETE
            ++i;
        } else {
            const core::DecodedCodePoint d = core::decode_utf8(text, i);
            if (d.ill_formed()) {
                out.append(replacement);
                i += core::utf8_maximal_subpart(text, i);
            } else if (d.code_point < 0xA0 || core::is_hidden_format_character(d.code_point)) {
                // A C1 control, or a format character that could reorder or hide what follows.
                out.append(replacement);
                i += d.length;
            } else {
                out.append(text.data() + i, d.length);
                i += d.length;
            }
        }
    }
}

std::vector<CellChange> diff_frames(const std::optional<Frame>& previous, const Frame& next) {
    std::vector<CellChange> changes;
    bool same_size = previous && previous->width == next.width && previous->height == next.height;
    for (size_t i = 0; i < next.cells.size(); ++i) {
        if (same_size && cells_equal(previous->cells[i], next.cells[i])) continue;
        changes.push_back(CellChange{next.cells[i], static_cast<uint16_t>(i % next.width),
                                     static_cast<uint16_t>(i / next.width)});
    }
    return changes;
}

TerminalRenderer::TerminalRenderer(TerminalOutput& output, bool extended_underline, bool no_color)
    : output_(output), extended_underline_(extended_underline), no_color_(no_color) {}

void TerminalRenderer::queue_move(uint16_t x, uint16_t y) {
    bytes_.append("\x1b[");
    append_number(bytes_, y + 1u);
    bytes_.push_back(';');
    append_number(bytes_, x + 1u);
    bytes_.push_back('H');
}

void TerminalRenderer::queue_color(const char* set, const char* reset, const CellColor& color) {
    if (no_color_) {
        bytes_.append("\x1b[m");
        return;
    }
    bytes_.append("\x1b[");
    if (!color || color->kind == ColorKind::Reset) {
        bytes_.append(reset);
    } else {
        bytes_.append(set);
        if (color->kind == ColorKind::Rgb) {
            bytes_.append("2;");
            append_number(bytes_, color->r);
            bytes_.push_back(';');
            append_number(bytes_, color->g);
            bytes_.push_back(';');
            append_number(bytes_, color->b);
        } else {
            bytes_.append("5;");
            append_number(bytes_, color->kind == ColorKind::Indexed ? color->r : palette_index(color->kind));
        }
    }
    bytes_.push_back('m');
}

void TerminalRenderer::queue_run_style(const Style& style) {
    bytes_.append("\x1b[0m");
    queue_color("38;", "39", style.fg);
    queue_color("48;", "49", style.bg);
    queue_color("58;", "59", style.underline_color);
    if (style.bold) bytes_.append("\x1b[1m");
    if (style.italic) bytes_.append("\x1b[3m");
    if (style.underline) bytes_.append(extended_underline_ ? "\x1b[4:3m" : "\x1b[4m");
    if (style.reverse) bytes_.append("\x1b[7m");
}

std::expected<void, platform::IoError> TerminalRenderer::flush_frame(const Frame& frame, CursorRequest cursor,
                                                                     CursorStyle style) {
    bytes_.clear();
    changed_.clear();
    if (unclean_) {
        // CAN ends whatever sequence a failed write cut short; then a known attribute state.
        bytes_.append("\x18\x1b[0m");
    }

    const bool same_size = previous_ && previous_->width == frame.width && previous_->height == frame.height;
    const Cell* old = same_size ? previous_->cells.data() : nullptr;
    const Cell* cells = frame.cells.data();
    const size_t count = frame.cells.size();
    const size_t width = frame.width;
    bool any_change = false;

    size_t i = 0;
    // Counted, not divided out at every cell: every step below ends on a row start at the latest.
    size_t next_row = 0;
    size_t written_end = 0;  // the cell after the last run sent
    // A cell sent again although it is unchanged: the right half of a wide grapheme just written
    // over, which the terminal blanked with it.
    size_t resend = SIZE_MAX;
    while (i < count) {
        // Most rows of most frames are unchanged: one comparison passes over a whole row.
        if (old && i == next_row) {
            next_row += width;
            if (std::memcmp(old + i, cells + i, width * sizeof(Cell)) == 0) {
                i += width;
                continue;
            }
        }
        if (old && i != resend && cells_equal(old[i], cells[i])) {
            ++i;
            continue;
        }
        // The terminal erased the wide grapheme left of this cell when it wrote here last, or
        // erases it now: it is sent again, whole when its right half is free again.
        if (old && i % width != 0 && i - 1 >= written_end && symbol_width(cells[i - 1].symbol) >= 2) --i;
        if (!any_change) {
            any_change = true;
            if (!previous_ || cursor_shown_) bytes_.append("\x1b[?25l");
        }
        const Style& run_style = cells[i].style;
        const size_t row_end = (i / width + 1) * width;
        queue_move(static_cast<uint16_t>(i % width), static_cast<uint16_t>(i / width));
        queue_run_style(run_style);
        const size_t run_start = i;
        bool place_next = false;
        do {
            if (old) changed_.push_back(static_cast<uint32_t>(i));
            const std::string_view symbol = cells[i].symbol;
            if (covered_by_wide_left(cells, i, width)) {
                // Skipped: a run that starts here has the cursor on this cell, not past it.
                if (i == run_start) place_next = true;
            } else {
                if (place_next) queue_move(static_cast<uint16_t>(i % width), static_cast<uint16_t>(i / width));
                place_next = false;
                const int shown = symbol.empty() ? 1 : symbol_width(symbol);
                if (symbol.empty() || (shown >= 2 && (i + 1 == row_end || !cells[i + 1].symbol.empty()))) {
                    // An empty symbol would let the rest of the run slide one column left; a wide
                    // grapheme without its right half would push it right (or wrap the row).
                    bytes_.push_back(' ');
                } else {
                    // A mark with nothing to stand on would leave the terminal's old cell showing;
                    // marks before the grapheme are drawn on it.
                    if (shown == 0) bytes_.push_back(' ');
                    const size_t marks = shown == 0 ? 0 : leading_marks(symbol);
                    const size_t start = bytes_.size();
                    append_visible_text(bytes_, symbol.substr(marks));
                    append_visible_text(bytes_, symbol.substr(0, marks));
                    place_next = shown == 0 || advance_is_uncertain(std::string_view(bytes_).substr(start));
                }
            }
            if (old && i + 1 < row_end && symbol_width(old[i].symbol) >= 2) resend = i + 1;
            ++i;
        } while (i < row_end && !(old && i != resend && cells_equal(old[i], cells[i])) && cells[i].style == run_style);
        written_end = i;
    }

    const bool style_changed = !cursor_style_ || *cursor_style_ != style;
    const bool cursor_unchanged = cursor ? (cursor_shown_ && cursor_position_ == *cursor) : !cursor_shown_;
    if (!any_change && !style_changed && cursor_unchanged && !unclean_) {
        if (!same_size) previous_ = frame;
        return {};
    }

    if (cursor) {
        queue_move(cursor->x, cursor->y);
        if (style_changed) bytes_.append(style == CursorStyle::Bar ? "\x1b[6 q" : "\x1b[2 q");
        bytes_.append("\x1b[?25h");
    } else {
        if (style_changed) bytes_.append(style == CursorStyle::Bar ? "\x1b[6 q" : "\x1b[2 q");
        if (!any_change && (!previous_ || cursor_shown_)) bytes_.append("\x1b[?25l");
    }

    if (auto written = output_.write(bytes_); !written) {
        // Part of the output may have reached the terminal, perhaps ending inside a sequence:
        // forget what the screen shows and start the next flush from a clean slate.
        unclean_ = true;
        previous_.reset();
        cursor_style_.reset();
        cursor_shown_ = true;
        return std::unexpected(written.error());
    }

    unclean_ = false;
    cursor_shown_ = cursor.has_value();
    if (cursor) cursor_position_ = *cursor;
    cursor_style_ = style;
    if (old) {
        for (uint32_t k : changed_) previous_->cells[k] = cells[k];
    } else {
        previous_ = frame;
    }
    return {};
}

}  // namespace nembra::tui
