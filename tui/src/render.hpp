#pragma once
// Turns the frame of one turn into terminal output: only the cells that changed since the last
// frame written, grouped into runs of equal style, each run sending only the attributes that
// differ from the run before it, then the text cursor, all in one write. A band of rows that
// moved up or down as a whole (a scrolled view) is moved by the terminal itself, so only the
// rows that came into view are sent.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/src/io_error.hpp"
#include "tui/src/frame.hpp"

namespace nembra::tui {

enum class CursorStyle : uint8_t { Block, Bar };

// The cursor shape for an editor mode number: a bar where the mode types text into a line
// (Insert, Command and the list surfaces with a query), a block elsewhere.
constexpr CursorStyle cursor_style_for_mode(uint8_t mode) {
    constexpr uint32_t bar_modes = 0xBFFA2;
    return mode < 32 && ((bar_modes >> mode) & 1u) ? CursorStyle::Bar : CursorStyle::Block;
}

struct CursorPosition {
    uint16_t x = 0;
    uint16_t y = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};
// Where the cursor is to be shown after a flush; none hides it.
using CursorRequest = std::optional<CursorPosition>;

struct CellChange {
    Cell cell;
    uint16_t x = 0;
    uint16_t y = 0;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// The rows of a frame that may differ from the frame flushed before it: every row (a frame drawn
// whole), or a few bands of rows (a frame drawn over the cells of the last one flushed, which
// knows the rows it drew again; its other rows are the cells flushed last).
class RedrawnRows {
public:
    struct Band {
        uint16_t top = 0, end = 0;  // the rows [top, end)
    };
    // Every row.
    RedrawnRows() = default;
    // No row yet.
    static RedrawnRows none() {
        RedrawnRows rows;
        rows.every_ = false;
        return rows;
    }
    // Adds the rows [top, top + count); past the bands it holds, every row.
    void add(uint16_t top, uint16_t count = 1);
    void add_every_row() { every_ = true; }
    bool every_row() const { return every_; }
    std::span<const Band> bands() const { return std::span(bands_).first(count_); }

private:
    static constexpr size_t kBands = 8;
    std::array<Band, kBands> bands_{};
    uint8_t count_ = 0;
    bool every_ = true;
};

// The cells of `next` that differ from `previous`, row-major; every cell when there is no
// previous frame or its size differs.
std::vector<CellChange> diff_frames(const std::optional<Frame>& previous, const Frame& next);

// Where the renderer's bytes go: one call per flush carries the whole of its output and
// returns only once all of it was written (or the first error).
class TerminalOutput {
public:
    virtual ~TerminalOutput() = default;
    virtual std::expected<void, platform::IoError> write(std::string_view bytes) = 0;
};

// The process's standard output.
TerminalOutput& standard_output();

// True when NO_COLOR is set to a non-empty value; read once per process.
bool no_color_requested();

// Appends `text` so that nothing in it can act as a terminal control: C0 controls and DEL
// become their Control Pictures; C1 controls, hidden format characters (bidi controls, marks,
// joiners that stand alone) and malformed UTF-8 become U+FFFD. Every byte of
// data that reaches the terminal passes through here.
void append_visible_text(std::string& out, std::string_view text);

class TerminalRenderer {
public:
    explicit TerminalRenderer(TerminalOutput& output, bool extended_underline,
                              bool no_color = no_color_requested());

    // Writes what changed since the last successful flush and places the cursor. Only the rows
    // `redrawn` names are compared with that flush; with no such flush, one of another size or
    // after a failed write, every row is.
    std::expected<void, platform::IoError> flush_frame(const Frame& frame, CursorRequest cursor,
                                                       CursorStyle style, const RedrawnRows& redrawn = {});

private:
    void queue_run_style(const Style& style);
    void queue_move(uint16_t x, uint16_t y);
    // Moves rows of the terminal and of `previous_` alike when that saves sending them; true when
    // it did.
    bool queue_scroll(const Frame& frame, bool every_row_compared);

    TerminalOutput& output_;
    bool extended_underline_;
    bool no_color_;
    std::string bytes_;
    std::optional<Frame> previous_;
    std::vector<uint32_t> changed_;
    // The attributes the terminal draws with now; none when unknown (at the start of a flush).
    std::optional<Style> pen_;
    // Per row of the frame being flushed: whether it differs from what the terminal shows.
    std::vector<uint8_t> row_changed_;
    // Digests of the rows of `previous_` (valid when their count is its height), and of the frame.
    std::vector<uint64_t> row_digests_;
    std::vector<uint64_t> next_digests_;
    bool cursor_shown_ = false;
    CursorPosition cursor_position_{};
    std::optional<CursorStyle> cursor_style_;
    // Set after a failed write: the terminal may hold half a sequence and an unknown picture.
    bool unclean_ = false;
};

}  // namespace nembra::tui
