#pragma once
// The in-memory picture of the whole terminal screen for one turn: a row-major grid of cells
// that every surface draws into and the renderer compares with the last one it wrote.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nembra::tui {

// A terminal colour: the default colour of its role, an entry of the 16-colour palette, an
// entry of the 256-colour palette, or a 24-bit value. Small and copied freely.
enum class ColorKind : uint8_t {
    Reset,
    Black,
    DarkRed,
    DarkGreen,
    DarkYellow,
    DarkBlue,
    DarkMagenta,
    DarkCyan,
    Grey,
    DarkGrey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
    Rgb,
    Indexed,
};

struct Color {
    ColorKind kind = ColorKind::Reset;
    // Rgb: red, green, blue; Indexed: the palette entry in `r`; otherwise all zero.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    static constexpr Color named(ColorKind kind) { return Color{kind, 0, 0, 0}; }
    static constexpr Color rgb(uint8_t red, uint8_t green, uint8_t blue) {
        return Color{ColorKind::Rgb, red, green, blue};
    }
    static constexpr Color indexed(uint8_t entry) { return Color{ColorKind::Indexed, entry, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The 16-colour palette index of a named colour (Black 0 … White 15).
constexpr uint8_t palette_index(ColorKind kind) {
    return static_cast<uint8_t>(static_cast<uint8_t>(kind) - static_cast<uint8_t>(ColorKind::Black));
}

// A cell's colour, or none, read like an optional colour, in the four bytes of a colour: none is a
// kind no real colour has, with zero channels. Every byte of it is fixed, so equal styles have
// equal bytes and a frame's rows compare as memory; the standard optional leaves an absent value's
// bytes as they happened to be, and takes a fifth byte.
class alignas(4) CellColor {
public:
    constexpr CellColor() noexcept = default;
    constexpr CellColor(std::nullopt_t) noexcept {}
    constexpr CellColor(Color color) noexcept : color_(color) {}
    constexpr CellColor(const std::optional<Color>& color) noexcept {
        if (color.has_value()) *this = CellColor(*color);
    }
    constexpr operator std::optional<Color>() const noexcept {
        return has_value() ? std::optional<Color>(color_) : std::nullopt;
    }

    constexpr bool has_value() const noexcept { return color_.kind != kNone; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Of no colour: the default colour, as a read of an absent colour found before.
    constexpr const Color& operator*() const noexcept { return has_value() ? color_ : kDefault; }
    constexpr const Color* operator->() const noexcept { return &**this; }
    constexpr Color value_or(Color other) const noexcept { return has_value() ? color_ : other; }
    constexpr void reset() noexcept { *this = CellColor{}; }

    friend constexpr bool operator==(const CellColor&, const CellColor&) = default;
    friend constexpr bool operator==(const CellColor& a, const Color& b) { return a.has_value() && a.color_ == b; }
    friend constexpr bool operator==(const CellColor& a, std::nullopt_t) { return !a.has_value(); }
    friend constexpr bool operator==(const CellColor& a, const std::optional<Color>& b) { return a == CellColor(b); }

private:
    static constexpr ColorKind kNone = static_cast<ColorKind>(0xFF);
    static constexpr Color kDefault{};
    Color color_{kNone, 0, 0, 0};
};
static_assert(sizeof(CellColor) == 4 && std::is_trivially_copyable_v<CellColor>);

// How a cell is drawn. An absent colour means none was chosen: the terminal's default is sent.
// Sixteen bytes with no padding, the colours on four-byte bounds: a style is copied and written
// field by field with whole aligned moves (single attribute bits cost a read-modify-write at every
// write and stalled the copies that followed).
struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool reverse = false;  // foreground and background swapped by the terminal
    CellColor fg = std::nullopt;
    CellColor bg = std::nullopt;
    CellColor underline_color = std::nullopt;

    friend bool operator==(const Style&, const Style&) = default;
};
static_assert(sizeof(Style) == 16 && std::is_trivially_copyable_v<Style>);

// A cell's text, kept inside the cell: a frame is blanked, drawn and compared with the last one
// every turn, and cells that hold their bytes need no second memory to be touched, copied or
// freed. Symbols longer than the cell holds (flags, long emoji sequences, stacks of combining
// marks) are kept once each in a process-wide table that is never emptied, and the cell keeps
// where; a cluster is shown up to kMaxBytes, ending on a whole code point.
// Unused bytes are always zero, so two symbols are equal exactly when their bytes are.
class Symbol {
public:
    static constexpr size_t kInlineBytes = 7;
    static constexpr size_t kMaxBytes = 256;  // the rest of a longer cluster is not shown

    Symbol() = default;
    // Implicit: a cell's text is written as text.
    Symbol(std::string_view text) { assign(text); }
    Symbol(const char* text) : Symbol(std::string_view(text)) {}
    Symbol(const std::string& text) : Symbol(std::string_view(text)) {}

    size_t size() const { return size_ != kPooled ? size_ : pooled()->size(); }
    bool empty() const { return size_ == 0; }
    const char* data() const { return size_ != kPooled ? bytes_ : pooled()->data(); }
    char operator[](size_t i) const { return data()[i]; }
    operator std::string_view() const { return {data(), size()}; }

    void assign(std::string_view text) {
        if (text.size() > kInlineBytes) return assign_pooled(text);
        Symbol next;  // built apart: the text may be this symbol's own bytes
        next.size_ = static_cast<uint8_t>(text.size());
        if (!text.empty()) std::memcpy(next.bytes_, text.data(), text.size());
        *this = next;
    }
    void append(std::string_view text);

    friend bool operator==(const Symbol& a, const Symbol& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    friend bool operator==(const Symbol& a, std::string_view b) { return std::string_view(a) == b; }
    friend bool operator==(const Symbol& a, const char* b) { return std::string_view(a) == std::string_view(b); }
    friend bool operator==(const Symbol& a, const std::string& b) { return std::string_view(a) == b; }
    friend std::ostream& operator<<(std::ostream& out, const Symbol& s) { return out << std::string_view(s); }

private:
    static constexpr uint8_t kPooled = 0xFF;
    // A pooled symbol keeps the low seven bytes of its entry's address (user addresses have at
    // most 56 bits).
    static_assert(std::endian::native == std::endian::little && sizeof(void*) == 8);
    const std::string* pooled() const {
        uintptr_t address = 0;
        std::memcpy(&address, bytes_, kInlineBytes);
        return reinterpret_cast<const std::string*>(address);
    }
    void assign_pooled(std::string_view text);
    uint8_t size_ = 0;
    char bytes_[kInlineBytes] = {};
};
static_assert(sizeof(Symbol) == 8 && std::is_trivially_copyable_v<Symbol>);

// One screen cell: normally one extended grapheme cluster. The frame attaches no display width
// to a symbol and keeps no continuation cells for wide characters.
struct Cell {
    Symbol symbol = " ";
    Style style;

    friend bool operator==(const Cell&, const Cell&) = default;
};
// No padding: a cell's bytes are its members' bytes.
static_assert(sizeof(Cell) == sizeof(Symbol) + sizeof(Style) && std::is_trivially_copyable_v<Cell>);

struct Frame {
    std::vector<Cell> cells;  // row-major: (x, y) is entry y * width + x
    uint16_t width = 0;
    uint16_t height = 0;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// A frame of width × height blank cells.
Frame new_frame(uint16_t width, uint16_t height);
// Makes `frame` width × height blank cells in place, keeping the storage of its cells: a frame
// drawn every turn then allocates nothing once its size is known.
void reset_frame(Frame& frame, uint16_t width, uint16_t height);

// The cell at column x, row y; a position outside the frame aborts ("cell out of bounds").
Cell& cell_at(Frame& frame, uint16_t x, uint16_t y);
const Cell& cell_at(const Frame& frame, uint16_t x, uint16_t y);

// Replaces the cell at column x, row y; a position outside the frame aborts.
void set_cell(Frame& frame, uint16_t x, uint16_t y, Cell cell);

// The number of extended grapheme clusters of the text, wrapping above 65535.
uint16_t grapheme_count(std::string_view text);

}  // namespace nembra::tui
