#include "tui/src/render.hpp"

#include <algorithm>
#include <bit>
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

void RedrawnRows::add(uint16_t top, uint16_t count) {
    if (every_ || count == 0) return;
    const uint16_t end = static_cast<uint16_t>(std::min<unsigned>(top + count, UINT16_MAX));
    // Rows drawn one after another down the frame make one band.
    if (count_ > 0 && bands_[count_ - 1].end == top) {
        bands_[count_ - 1].end = std::max(bands_[count_ - 1].end, end);
        return;
    }
    if (count_ == kBands) {
        every_ = true;
        return;
    }
    bands_[count_++] = Band{top, end};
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

namespace {

// What the terminal is asked to draw: the default colour of a role is an absent colour, and no
// colour at all reaches it under NO_COLOR.
Style shown_style(const Style& style, bool no_color) {
    Style shown = style;
    for (CellColor* color : {&shown.fg, &shown.bg, &shown.underline_color}) {
        if (no_color || (*color && (*color)->kind == ColorKind::Reset)) color->reset();
    }
    return shown;
}

void append_color(std::string& out, std::string_view set, std::string_view reset, const CellColor& color) {
    if (!color) {
        out.append(reset);
        return;
    }
    out.append(set);
    if (color->kind == ColorKind::Rgb) {
        out.append("2;");
        append_number(out, color->r);
        out.push_back(';');
        append_number(out, color->g);
        out.push_back(';');
        append_number(out, color->b);
    } else {
        out.append("5;");
        append_number(out, color->kind == ColorKind::Indexed ? color->r : palette_index(color->kind));
    }
}

}  // namespace

// One SGR sequence with what differs from the pen; it starts from a reset when the pen is
// unknown or an attribute must be switched off (terminals disagree on the codes that switch one
// off alone).
void TerminalRenderer::queue_run_style(const Style& style) {
    const Style want = shown_style(style, no_color_);
    if (pen_ && *pen_ == want) return;
    const bool reset = !pen_ || (pen_->bold && !want.bold) || (pen_->italic && !want.italic) ||
                       (pen_->underline && !want.underline) || (pen_->reverse && !want.reverse);
    const Style from = reset ? Style{} : *pen_;
    bytes_.append("\x1b[");
    const size_t start = bytes_.size();
    auto next = [&] {
        if (bytes_.size() != start) bytes_.push_back(';');
    };
    if (reset) bytes_.push_back('0');
    if (want.fg != from.fg) next(), append_color(bytes_, "38;", "39", want.fg);
    if (want.bg != from.bg) next(), append_color(bytes_, "48;", "49", want.bg);
    if (want.underline_color != from.underline_color) next(), append_color(bytes_, "58;", "59", want.underline_color);
    if (want.bold && !from.bold) next(), bytes_.push_back('1');
    if (want.italic && !from.italic) next(), bytes_.push_back('3');
    if (want.underline && !from.underline) next(), bytes_.append(extended_underline_ ? "4:3" : "4");
    if (want.reverse && !from.reverse) next(), bytes_.push_back('7');
    bytes_.push_back('m');
    pen_ = want;
}

namespace {

// A digest of one row, from a few cells spread over it: it only proposes where a row of the last
// frame went, and every proposal is checked against the whole row, so reading a whole frame
// for it when nothing scrolled would be waste.
uint64_t row_digest(const Cell* row, size_t width) {
    constexpr size_t kSamples = 16;
    uint64_t digest = 0x9E3779B97F4A7C15ull ^ width;
    const size_t step = width > kSamples ? width / kSamples : 1;
    static_assert(sizeof(Cell) > 16 && sizeof(Cell) <= 24);
    for (size_t x = 0; x < width; x += step) {
        // Three words cover the cell (the last overlaps the middle one).
        const auto* p = reinterpret_cast<const unsigned char*>(row + x);
        uint64_t w[3];
        std::memcpy(&w[0], p, 8);
        std::memcpy(&w[1], p + 8, 8);
        std::memcpy(&w[2], p + sizeof(Cell) - 8, 8);
        digest = (digest ^ w[0] ^ std::rotl(w[1], 21) ^ std::rotl(w[2], 42)) * 0xFF51AFD7ED558CCDull;
        digest ^= digest >> 29;
    }
    return digest ^ (digest >> 31);
}

struct Scroll {
    size_t top = 0, bottom = 0;  // the rows [top, bottom) move
    int shift = 0;               // rows up (positive) or down (negative)
    long gain = 0;               // rows not sent thanks to it
};

// The best band of rows to move by `shift`, counted in rows sent: moved, row y shows old row
// y + shift and the rows that come in are blank. `same[y]` tells whether new row y equals old
// row y + shift; `changed[y]` whether it differs from old row y. Of equal gains the band that
// starts highest wins, then the shortest.
Scroll best_band(const std::vector<uint8_t>& changed, const std::vector<uint8_t>& same, int shift,
                 std::vector<long>& sums) {
    const size_t h = changed.size();
    const size_t m = static_cast<size_t>(shift < 0 ? -shift : shift);
    if (m >= h) return {};
    // Prefix sums of rows sent without the move (before) and with it (after).
    sums.assign(2 * (h + 1), 0);
    long* before = sums.data();
    long* after = before + h + 1;
    for (size_t y = 0; y < h; ++y) {
        before[y + 1] = before[y] + changed[y];
        after[y + 1] = after[y] + (same[y] ? 0 : 1);
    }
    // The gain of [top, bottom) is a term of bottom less a term of top, so one pass down the
    // bottoms keeps the top whose term is least so far (the first of equals).
    const auto top_term = [&](size_t top) { return before[top] - (shift > 0 ? after[top] : after[top + m]); };
    Scroll best;
    size_t least_top = 0;
    long least = top_term(0);
    for (size_t bottom = m + 1; bottom <= h; ++bottom) {
        const size_t top = bottom - m - 1;
        if (const long term = top_term(top); term < least) least = term, least_top = top;
        const long bottom_term = before[bottom] - (shift > 0 ? after[bottom - m] : after[bottom]);
        const long gain = bottom_term - least - static_cast<long>(m);
        if (gain > best.gain) best = Scroll{least_top, bottom, shift, gain};
    }
    return best;
}

}  // namespace

bool TerminalRenderer::queue_scroll(const Frame& frame, bool every_row_compared) {
    const size_t width = frame.width;
    const size_t height = frame.height;
    Cell* old = previous_->cells.data();
    const Cell* cells = frame.cells.data();
    size_t count = 0;
    for (uint8_t c : row_changed_) count += c;
    // A scroll costs a few bytes and saves whole rows; too few changed rows leave nothing to save.
    // Nor does a frame drawn again only in the rows it names: none of the others moved.
    constexpr long kMinimumGain = 2;
    if (count < 4 || height < 4 || !every_row_compared) {
        // Kept up to date cheaply, for the scroll that may come next.
        if (row_digests_.size() == height) {
            next_digests_ = row_digests_;
            for (size_t y = 0; y < height; ++y)
                if (row_changed_[y]) next_digests_[y] = row_digest(cells + y * width, width);
        }
        return false;
    }
    if (row_digests_.size() != height) {
        row_digests_.resize(height);
        for (size_t y = 0; y < height; ++y) row_digests_[y] = row_digest(old + y * width, width);
    }
    next_digests_.resize(height);
    for (size_t y = 0; y < height; ++y)
        next_digests_[y] = row_changed_[y] ? row_digest(cells + y * width, width) : row_digests_[y];

    // Each changed row votes for how far the old row it equals has moved.
    std::vector<uint32_t> votes(2 * height, 0);
    for (size_t y = 0; y < height; ++y) {
        if (!row_changed_[y]) continue;
        for (size_t from = 0; from < height; ++from)
            if (from != y && next_digests_[y] == row_digests_[from]) ++votes[from + height - y];
    }
    Scroll best;
    std::vector<uint8_t> best_same;  // of the best band's shift
    std::vector<long> sums;
    for (int round = 0; round < 2; ++round) {
        const auto top = std::max_element(votes.begin(), votes.end());
        if (*top < 2) break;
        const int shift = static_cast<int>(top - votes.begin()) - static_cast<int>(height);
        *top = 0;
        std::vector<uint8_t> same(height, 0);
        for (size_t y = 0; y < height; ++y) {
            const long from = static_cast<long>(y) + shift;
            if (from < 0 || from >= static_cast<long>(height)) continue;
            same[y] = next_digests_[y] == row_digests_[from] &&
                      std::memcmp(cells + y * width, old + from * width, width * sizeof(Cell)) == 0;
        }
        const Scroll band = best_band(row_changed_, same, shift, sums);
        if (band.gain > best.gain) {
            best = band;
            best_same = std::move(same);
        }
    }
    if (best.gain < kMinimumGain) return false;

    if (cursor_shown_) bytes_.append("\x1b[?25l");
    // The rows that come in take the pen's background: the default one.
    bytes_.append("\x1b[0m");
    pen_ = Style{};
    bytes_.append("\x1b[");
    append_number(bytes_, static_cast<unsigned>(best.top + 1));
    bytes_.push_back(';');
    append_number(bytes_, static_cast<unsigned>(best.bottom));
    bytes_.append("r\x1b[");
    const size_t m = static_cast<size_t>(best.shift < 0 ? -best.shift : best.shift);
    append_number(bytes_, static_cast<unsigned>(m));
    bytes_.append(best.shift > 0 ? "S" : "T");
    bytes_.append("\x1b[r");  // the whole screen again (and the cursor home)

    // The last frame as the terminal now shows it.
    const uint64_t blank_digest = [&] {
        std::vector<Cell> blank(width);
        return row_digest(blank.data(), width);
    }();
    auto move_row = [&](size_t to, size_t from) {
        std::memcpy(static_cast<void*>(old + to * width), old + from * width, width * sizeof(Cell));
        row_digests_[to] = row_digests_[from];
    };
    auto blank_row = [&](size_t y) {
        std::fill(old + y * width, old + (y + 1) * width, Cell{});
        row_digests_[y] = blank_digest;
    };
    // Rows moved in [moved_top, moved_bottom); the others of the band came in blank.
    size_t moved_top = best.top, moved_bottom = best.bottom;
    if (best.shift > 0) {
        for (size_t y = best.top; y + m < best.bottom; ++y) move_row(y, y + m);
        for (size_t y = best.bottom - m; y < best.bottom; ++y) blank_row(y);
        moved_bottom = best.bottom - m;
    } else {
        for (size_t y = best.bottom; y-- > best.top + m;) move_row(y, y - m);
        for (size_t y = best.top; y < best.top + m; ++y) blank_row(y);
        moved_top = best.top + m;
    }
    // A moved row already found equal to the new one needs no second look.
    for (size_t y = best.top; y < best.bottom; ++y)
        row_changed_[y] = !(y >= moved_top && y < moved_bottom && best_same[y]) &&
                          (row_digests_[y] != next_digests_[y] ||
                           std::memcmp(cells + y * width, old + y * width, width * sizeof(Cell)) != 0);
    return true;
}

std::expected<void, platform::IoError> TerminalRenderer::flush_frame(const Frame& frame, CursorRequest cursor,
                                                                     CursorStyle style, const RedrawnRows& redrawn) {
    bytes_.clear();
    changed_.clear();
    next_digests_.clear();
    pen_.reset();
    if (unclean_) {
        // CAN ends whatever sequence a failed write cut short; then a known attribute state, and
        // the whole screen as the scroll region (the lost write may have ended inside a scroll).
        bytes_.append("\x18\x1b[0m\x1b[r");
        pen_ = Style{};
    }

    const bool same_size = previous_ && previous_->width == frame.width && previous_->height == frame.height;
    const Cell* old = same_size ? previous_->cells.data() : nullptr;
    const Cell* cells = frame.cells.data();
    const size_t count = frame.cells.size();
    const size_t width = frame.width;
    bool any_change = false;
    if (old) {
        // Most rows of most frames are unchanged: one comparison passes over a whole row. Of a
        // frame drawn again in a few rows only, the others are the cells written last.
        const auto compare_row = [&](size_t y) {
            row_changed_[y] = std::memcmp(old + y * width, cells + y * width, width * sizeof(Cell)) != 0;
        };
        row_changed_.assign(frame.height, 0);
        if (redrawn.every_row()) {
            for (size_t y = 0; y < frame.height; ++y) compare_row(y);
        } else {
            for (const RedrawnRows::Band& band : redrawn.bands())
                for (size_t y = band.top; y < band.end && y < frame.height; ++y) compare_row(y);
        }
        any_change = queue_scroll(frame, redrawn.every_row());
    }

    size_t i = 0;
    // Counted, not divided out at every cell: every step below ends on a row start at the latest.
    size_t next_row = 0;
    size_t row = 0;
    size_t written_end = 0;  // the cell after the last run sent
    size_t cursor_at = SIZE_MAX;  // the cell the terminal's cursor is known to stand on
    // A cell sent again although it is unchanged: the right half of a wide grapheme just written
    // over, which the terminal blanked with it.
    size_t resend = SIZE_MAX;
    while (i < count) {
        if (old && i == next_row) {
            next_row += width;
            if (!row_changed_[row++]) {
                i += width;
                continue;
            }
        }
        if (old && i != resend && cells_equal(old[i], cells[i])) {
            // The unchanged cells of a changed row are passed over together, up to the row's end
            // or the cell to be sent again.
            const size_t stop = resend > i && resend < next_row ? resend : next_row;
            for (++i; i < stop && cells_equal(old[i], cells[i]);) ++i;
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
        // A run that goes on where the last one stopped (only the style changes) needs no move.
        if (i != cursor_at) queue_move(static_cast<uint16_t>(i % width), static_cast<uint16_t>(i / width));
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
        // At the row's end the terminal waits to wrap: the next run is placed.
        cursor_at = !place_next && i < row_end ? i : SIZE_MAX;
    }

    const bool style_changed = !cursor_style_ || *cursor_style_ != style;
    const bool cursor_unchanged = cursor ? (cursor_shown_ && cursor_position_ == *cursor) : !cursor_shown_;
    if (!any_change && !style_changed && cursor_unchanged && !unclean_) {
        if (!same_size) {
            previous_ = frame;
            row_digests_.clear();
        }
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
        row_digests_.clear();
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
    // The digests of the frame just written, when this flush had them.
    if (!next_digests_.empty()) row_digests_.swap(next_digests_);
    else row_digests_.clear();
    return {};
}

}  // namespace nembra::tui
