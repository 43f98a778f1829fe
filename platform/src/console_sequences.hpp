#pragma once
// The terminal's output language carried out by the console's own calls, for a console that
// takes escape sequences as text (Wine's, and Windows before 10): cursor moves, colours and
// attributes, scrolling a band of rows, the cursor's shape and visibility, and the alternate
// screen. What such a console cannot show (mouse reporting is input; bracketed paste, keyboard
// modes, titles and other OSC strings) is swallowed, so that none of it lands on the screen as
// text. No allocation: the crash path writes through it too. Only the Windows console uses it;
// it asks nothing of the system, so its tests run everywhere.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nembra::platform {

// What the translator asks of the console. Rows and columns count from 0 at the window's top
// left; attributes are the console's character attributes (FOREGROUND_*, BACKGROUND_*,
// COMMON_LVB_*).
class LegacyConsole {
public:
    virtual ~LegacyConsole() = default;
    // Text at the cursor, which moves past it; `text` is UTF-16.
    virtual void write_text(const char16_t* text, std::size_t length) = 0;
    virtual void set_attributes(uint16_t attributes) = 0;
    virtual void move_cursor(uint16_t column, uint16_t row) = 0;
    // The rows [top, bottom) move up by `rows` (down when negative); the rows that come in are
    // blank in the current attributes.
    virtual void scroll(uint16_t top, uint16_t bottom, int rows) = 0;
    virtual void show_cursor(bool shown) = 0;
    // DECSCUSR's parameter: 0 the console's own shape, 1-2 block, 3-4 underline, 5-6 bar.
    virtual void cursor_shape(int shape) = 0;
    virtual void alternate_screen(bool on) = 0;
};

class SequenceTranslator {
public:
    // `default_attributes`: the console's attributes before the program changed them, which the
    // default colours stand for.
    explicit SequenceTranslator(uint16_t default_attributes = 0x07) noexcept;

    void set_default_attributes(uint16_t attributes) noexcept;
    // Carries out `bytes` (UTF-8 text and sequences; a sequence or character may be cut between
    // two calls).
    void feed(std::string_view bytes, LegacyConsole& console) noexcept;

private:
    enum class State : uint8_t { Text, Escape, EscapeSkip, Csi, String, StringEscape };
    static constexpr std::size_t max_params = 16;

    void dispatch_csi(char final, LegacyConsole& console) noexcept;
    void apply_sgr(LegacyConsole& console) noexcept;
    void put_character(char32_t c, LegacyConsole& console) noexcept;
    void flush_text(LegacyConsole& console) noexcept;
    void send_attributes(LegacyConsole& console) noexcept;
    uint16_t attributes() const noexcept;

    State state_ = State::Text;
    // A UTF-8 character in the making.
    char32_t pending_ = 0;
    int pending_left_ = 0;
    // The CSI sequence in the making.
    char marker_ = 0;        // '?', '>', '<' or '=' before the parameters
    char intermediate_ = 0;  // a byte 0x20-0x2F before the final one
    int params_[max_params]{};
    std::size_t param_count_ = 0;
    bool param_started_ = false;
    bool sub_parameter_ = false;  // after ':', which SGR's extended underline uses
    // The pen: -1 for the default colour, else 0-15 in ANSI's order.
    int foreground_ = -1;
    int background_ = -1;
    bool bold_ = false, underline_ = false, reverse_ = false;
    uint16_t default_attributes_;
    int sent_attributes_ = -1;  // what the console was last told
    // The scroll region, [top, bottom) from 0; bottom 0 for the whole window.
    uint16_t region_top_ = 0, region_bottom_ = 0;
    char16_t text_[512]{};
    std::size_t text_length_ = 0;
};

// Whether `c` takes two columns in a terminal (East Asian Wide and Fullwidth).
bool is_wide_character(char32_t c) noexcept;

}  // namespace nembra::platform
