/*
 * Turns a stream of terminal output bytes into calls on a LegacyConsole. feed runs each byte
 * through a state machine that decodes UTF-8 into a buffer of UTF-16 units and collects the
 * parameters of control sequences, which dispatch_csi then carries out. Text gathered earlier is
 * flushed before a call that moves, scrolls or recolours, so the console sees everything in the
 * order of the bytes. Colours are a pen: apply_sgr changes it, attributes packs it into one word,
 * and send_attributes passes that word on only when it differs from the last one sent.
 */
#include "platform/src/console_sequences.hpp"

namespace nembra::platform {
namespace {

// The console's colour bits: blue 1, green 2, red 4, bright 8; ANSI counts red 1, green 2, blue 4.
uint16_t console_colour(int ansi) {
    // Red and blue trade places while green and bright keep theirs: bright red, 9, becomes 4 | 8 =
    // 12.
    const int low = ansi & 7;
    return static_cast<uint16_t>(((low & 1) ? 4 : 0) | (low & 2) | ((low & 4) ? 1 : 0) | (ansi & 8));
}

// The sixteen colours as a console shows them by default, in ANSI's order.
constexpr uint8_t palette[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Compares squared distances in RGB. On a tie the lower index wins, because only a strictly
// smaller distance replaces the best.
int nearest_colour(int r, int g, int b) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = r - palette[i][0], dg = g - palette[i][1], db = b - palette[i][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

// xterm's 256 colours: the sixteen, a 6x6x6 cube, then 24 greys.
int colour_of_index(int index) {
    // The first sixteen pass through unchanged; a negative index becomes black.
    if (index < 16) return index < 0 ? 0 : index;
    if (index < 232) {
        // The offset is a three-digit number in base 6, red first. Index 208 gives 192, digits 5,
        // 2, 0, so the colour 255, 135, 0, whose nearest palette entry is 11, bright yellow.
        const int cube = index - 16;
        const auto level = [](int v) { return v == 0 ? 0 : 55 + 40 * v; };
        return nearest_colour(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
    }
    // The greys run from 8 to 238 in steps of 10; an index above 255 takes the last of them.
    const int grey = 8 + 10 * (index > 255 ? 23 : index - 232);
    return nearest_colour(grey, grey, grey);
}

}  // namespace

bool is_wide_character(char32_t c) noexcept {
    struct Range {
        char32_t first, last;
    };
    // Both ends of a range belong to it. The ranges must stay in ascending order without overlap,
    // or the binary search below misses entries.
    static constexpr Range wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
        {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
        {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
        {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
        {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
        {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
        {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
        {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
        {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
        {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
        {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // Nothing below the first range is wide, so such text skips the search. A range added below
    // 0x1100 would need this bound lowered.
    if (c < 0x1100) return false;
    // The candidates are the entries from low up to but not including high; when the two meet, no
    // range holds the character.
    std::size_t low = 0, high = sizeof wide / sizeof wide[0];
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (c > wide[middle].last) low = middle + 1;
        else if (c < wide[middle].first) high = middle;
        else return true;
    }
    return false;
}

SequenceTranslator::SequenceTranslator(uint16_t default_attributes) noexcept
    : default_attributes_(default_attributes) {}

// Sends nothing itself. The -1 equals no 16-bit word, so the next send_attributes passes the pen
// on whatever it was before.
void SequenceTranslator::set_default_attributes(uint16_t attributes) noexcept {
    default_attributes_ = attributes;
    sent_attributes_ = -1;
}

// The foreground sits in bits 0 to 3, the background in bits 4 to 7 and the underline in bit 15.
// Bold is applied before the swap, so under reverse the brightness moves to the background with
// its colour: bold red on black is 0x0C, and reversed 0xC0.
uint16_t SequenceTranslator::attributes() const noexcept {
    uint16_t fg = foreground_ < 0 ? (default_attributes_ & 0x0F) : console_colour(foreground_);
    uint16_t bg = background_ < 0 ? ((default_attributes_ >> 4) & 0x0F) : console_colour(background_);
    if (bold_) fg |= 0x08;
    if (reverse_) {
        const uint16_t swap = fg;
        fg = bg;
        bg = swap;
    }
    return static_cast<uint16_t>(fg | (bg << 4) | (underline_ ? 0x8000 : 0));
}

void SequenceTranslator::send_attributes(LegacyConsole& console) noexcept {
    const uint16_t now = attributes();
    // Returning before the flush lets text on both sides of a colour change without effect go out
    // in one write.
    if (sent_attributes_ == now) return;
    // The gathered text belongs to the old pen, so it must be written before the attributes
    // change.
    flush_text(console);
    console.set_attributes(now);
    sent_attributes_ = now;
}

void SequenceTranslator::flush_text(LegacyConsole& console) noexcept {
    if (text_length_ == 0) return;
    console.write_text(text_, text_length_);
    text_length_ = 0;
}

void SequenceTranslator::put_character(char32_t c, LegacyConsole& console) noexcept {
    // One character adds at most two units, so making room for two here spares the branches below
    // any check of their own.
    if (text_length_ + 2 > sizeof text_ / sizeof text_[0]) flush_text(console);
    // Such a console gives every UTF-16 unit a cell of its own where a terminal gives a character
    // its columns; the two are kept in step, so that the cells the renderer counts are the
    // console's, and a row the console draws again lands where it was. A wide character's second
    // cell holds a zero-width character; one outside the BMP keeps its two units when it is
    // wide, and is the replacement character when it is narrow.
    if (c >= 0x10000) {
        if (is_wide_character(c)) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
            // and whose lower ten, 0x200, give DE00.
            text_[text_length_++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text_[text_length_++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text_[text_length_++] = 0xFFFD;
        }
        return;
    }
    text_[text_length_++] = static_cast<char16_t>(c);
    if (is_wide_character(c)) text_[text_length_++] = 0xFEFF;
}

// The parser's state outlives the call, so a sequence or a character may be split between two
// calls at any byte. Finished text is flushed at the end, while an unfinished character waits in
// pending_.
void SequenceTranslator::feed(std::string_view bytes, LegacyConsole& console) noexcept {
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // CAN and SUB end any sequence; ESC in one that is no string starts the next.
        if ((b == 0x18 || b == 0x1A) && state_ != State::Text) {
            state_ = State::Text;
            continue;
        }
        // The string states are left out because there ESC may begin the terminator, ESC and a
        // backslash.
        if (b == 0x1B && (state_ == State::Escape || state_ == State::EscapeSkip || state_ == State::Csi)) {
            state_ = State::Escape;
            continue;
        }
        switch (state_) {
            case State::Text:
                if (pending_left_ > 0) {
                    if ((b & 0xC0) == 0x80) {
                        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to
                        // 0x4E2D, and the last one releases the character.
                        pending_ = (pending_ << 6) | (b & 0x3F);
                        if (--pending_left_ == 0) put_character(pending_, console);
                        continue;
                    }
                    // A character cut short shows as one replacement character, and the byte that
                    // cut it is then handled afresh below: E4 41 yields U+FFFD and then A.
                    pending_left_ = 0;
                    put_character(0xFFFD, console);
                }
                if (b == 0x1B) {
                    state_ = State::Escape;
                } else if (b < 0x80) {
                    // Of the control bytes below 0x20, these five reach the console as text and
                    // the others are dropped.
                    if (b >= 0x20 || b == '\r' || b == '\n' || b == '\b' || b == '\t') put_character(b, console);
                } else if ((b & 0xE0) == 0xC0) {
                    pending_ = b & 0x1F, pending_left_ = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    pending_ = b & 0x0F, pending_left_ = 2;
                } else if ((b & 0xF8) == 0xF0) {
                    pending_ = b & 0x07, pending_left_ = 3;
                } else {
                    // A continuation byte with no character open, or one from F8 up, cannot start
                    // a character.
                    put_character(0xFFFD, console);
                }
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    // Clears what the previous sequence left. The old values in params_ can stay,
                    // since a slot is set to 0 when it is claimed.
                    marker_ = intermediate_ = 0;
                    param_count_ = 0;
                    param_started_ = sub_parameter_ = false;
                } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
                    // The contents of these strings are skipped up to BEL or ESC and a backslash;
                    // none of it reaches the console.
                    state_ = State::String;
                } else if (b >= 0x20 && b <= 0x2F) {
                    state_ = State::EscapeSkip;  // ESC ( B and the like: one more byte
                } else {
                    // Any other byte completes a two-byte sequence, which is swallowed without
                    // effect.
                    state_ = State::Text;
                }
                break;
            case State::EscapeSkip:
                state_ = State::Text;
                break;
            case State::String:
                if (b == 0x07) state_ = State::Text;
                else if (b == 0x1B) state_ = State::StringEscape;
                break;
            case State::StringEscape:
                // An ESC that no backslash follows does not end the string, and the skipping goes
                // on.
                state_ = b == '\\' ? State::Text : State::String;
                break;
            case State::Csi:
                if (b >= '0' && b <= '9') {
                    // The first digit of a parameter claims its slot; later digits extend the same
                    // one.
                    if (!param_started_) {
                        param_started_ = true;
                        if (param_count_ < max_params) params_[param_count_++] = 0;
                        else sub_parameter_ = true;  // too many: the rest are dropped
                    }
                    if (!sub_parameter_) {
                        int& p = params_[param_count_ - 1];
                        // Growth stops once the value has six digits, at most 999999, so a long
                        // run of digits cannot overflow the int.
                        if (p < 100000) p = p * 10 + (b - '0');
                    }
                } else if (b == ';') {
                    // An empty parameter is stored as 0 to keep later ones in position: ESC [ ; 5
                    // H gives 0 and 5, which is the default row and column 5.
                    if (!param_started_ && param_count_ < max_params) params_[param_count_++] = 0;
                    param_started_ = sub_parameter_ = false;
                } else if (b == ':') {
                    if (!param_started_ && param_count_ < max_params) params_[param_count_++] = 0;
                    // Both flags together make the digits after a colon be ignored until the next
                    // semicolon, so 4:3 is read as plain 4.
                    param_started_ = sub_parameter_ = true;
                } else if (b >= 0x3C && b <= 0x3F) {
                    marker_ = static_cast<char>(b);
                } else if (b >= 0x20 && b <= 0x2F) {
                    intermediate_ = static_cast<char>(b);
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::Text;
                    dispatch_csi(static_cast<char>(b), console);
                } else {
                    state_ = State::Text;  // a byte no sequence holds: the sequence is broken
                }
                break;
        }
    }
    flush_text(console);
}

// Sorts a finished sequence by its marker, then its intermediate byte, then its final byte. One
// that matches no case is ignored.
void SequenceTranslator::dispatch_csi(char final, LegacyConsole& console) noexcept {
    const auto param = [this](std::size_t i, int fallback) {
        // A missing parameter and an explicit 0 both take the fallback, so ESC [ 0 ; 0 H does the
        // same as ESC [ H.
        return i < param_count_ && params_[i] != 0 ? params_[i] : fallback;
    };
    if (marker_ == '?' && (final == 'h' || final == 'l') && intermediate_ == 0) {
        // One sequence may carry several modes, which are applied in the order given.
        for (std::size_t i = 0; i < param_count_; ++i) {
            if (params_[i] == 25) {
                flush_text(console);
                console.show_cursor(final == 'h');
            } else if (params_[i] == 1049 || params_[i] == 47 || params_[i] == 1047) {
                // Text gathered so far belongs to the screen being left.
                flush_text(console);
                console.alternate_screen(final == 'h');
                // A new screen starts with the whole of it as the scroll region.
                region_top_ = region_bottom_ = 0;
                // Forgets the last word sent, so the next send_attributes sends the pen again even
                // if it has not changed.
                sent_attributes_ = -1;
            }
            // Mouse reporting (1000-1006) is the input side's; bracketed paste (2004) is not
            // there to ask for; the rest have no counterpart.
        }
        return;
    }
    if (marker_ != 0) return;  // keyboard modes (>, <, =) and the like
    if (intermediate_ == ' ') {
        if (final == 'q') {
            flush_text(console);
            console.cursor_shape(param(0, 0));
        }
        return;
    }
    if (intermediate_ != 0) return;
    switch (final) {
        case 'm': apply_sgr(console); return;
        case 'H':
        case 'f':
            flush_text(console);
            // The sequence gives row then column, counted from 1; the call takes column then row,
            // counted from 0. ESC [ 5 ; 10 H becomes move_cursor(9, 4).
            console.move_cursor(static_cast<uint16_t>(param(1, 1) - 1), static_cast<uint16_t>(param(0, 1) - 1));
            return;
        case 'r':
            flush_text(console);
            // The top is turned to count from 0 while the bottom keeps its count from 1, so it is
            // the row after the last when counted from 0: 3;10 is stored as 2 and 10. A bottom of
            // 0 means none was given.
            region_top_ = static_cast<uint16_t>(param(0, 1) - 1);
            region_bottom_ = static_cast<uint16_t>(param_count_ > 1 ? param(1, 0) : 0);
            // A region without a row in it, such as 5;4, which is stored as 4 and 4, falls back to
            // the whole screen.
            if (region_bottom_ != 0 && region_bottom_ <= region_top_) region_top_ = region_bottom_ = 0;
            console.move_cursor(0, 0);
            return;
        case 'S':
        case 'T': {
            flush_text(console);
            // The rows that come in take the pen's background.
            send_attributes(console);
            const int rows = param(0, 1);
            // Positive counts scroll up and negative ones down; a missing count or 0 means one
            // row.
            console.scroll(region_top_, region_bottom_, final == 'S' ? rows : -rows);
            return;
        }
        default: return;
    }
}

void SequenceTranslator::apply_sgr(LegacyConsole& console) noexcept {
    // ESC [ m without parameters means reset, so it is run as a single 0.
    if (param_count_ == 0) params_[param_count_++] = 0;
    for (std::size_t i = 0; i < param_count_; ++i) {
        const int p = params_[i];
        if (p == 0) {
            // A colour of -1 stands for the console's default, which attributes fills in from
            // default_attributes_.
            foreground_ = background_ = -1;
            bold_ = underline_ = reverse_ = false;
        } else if (p == 1) {
            bold_ = true;
        } else if (p == 22) {
            bold_ = false;
        } else if (p == 4) {
            underline_ = true;
        } else if (p == 24) {
            underline_ = false;
        } else if (p == 7) {
            reverse_ = true;
        } else if (p == 27) {
            reverse_ = false;
        } else if (p >= 30 && p <= 37) {
            foreground_ = p - 30;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 9.
            foreground_ = p - 90 + 8;
        } else if (p == 39) {
            foreground_ = -1;
        } else if (p >= 40 && p <= 47) {
            background_ = p - 40;
        } else if (p >= 100 && p <= 107) {
            background_ = p - 100 + 8;
        } else if (p == 49) {
            background_ = -1;
        } else if (p == 38 || p == 48 || p == 58) {
            // 5;index or 2;r;g;b follow; the underline's colour (58) has no counterpart.
            int colour = -1;
            if (i + 2 < param_count_ && params_[i + 1] == 5) {
                colour = colour_of_index(params_[i + 2]);
                // Steps over the operands so that they are not read as codes of their own; in
                // 38;5;1 the 1 would otherwise turn on bold. The loop's own increment then moves
                // to the next code.
                i += 2;
            } else if (i + 4 < param_count_ && params_[i + 1] == 2) {
                colour = nearest_colour(params_[i + 2], params_[i + 3], params_[i + 4]);
                i += 4;
            } else {
                // This leaves the whole loop, but the changes read before it still take effect
                // through the send below.
                break;  // malformed: the rest cannot be read
            }
            if (p == 38) foreground_ = colour;
            if (p == 48) background_ = colour;
        }
        // Italic, blinking and the rest have no counterpart.
    }
    // Sending once after the last parameter means that 0;1;31 costs at most one change of
    // attributes, with no pen in between reaching the console.
    send_attributes(console);
}

}  // namespace nembra::platform
