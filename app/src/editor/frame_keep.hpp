#pragma once
// Whether a turn composes a frame. A turn after an input, a worker's wake or a resize always
// does; a turn whose wait only timed out does when something the last frame was drawn from has
// changed since, or while something on screen changes by itself (a spinner, a question, an open
// surface, a highlight that fades). Otherwise the frame on the terminal is the one it would
// compose, and an idle editor neither draws nor writes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/src/rect.hpp"

namespace nembra::app {

struct RunLoopState;

// What a windows-only frame is drawn from that can change on a turn without a key.
struct FrameFacts {
    std::uint16_t columns = 0, rows = 0;
    std::uint64_t buffers = 0;  // digest of every buffer's id, version, syntax generation, flags
    std::uint64_t window = 0, cursor = 0, top = 0, top_row = 0, left = 0;  // the focused window
    std::uint64_t focused_leaf = 0;
    core::Rect focused_pane;
    bool header_row = false;
    std::uint64_t outline = 0;  // digest of the focused buffer's syntax outline
    std::uint8_t mode = 0;
    std::uint64_t spinner = 0;  // the tick while a status indicator spins, else 0
    std::uint64_t tooltip = 0;  // digest of the cursor tooltip's state
    std::uint64_t row_counts = 0;  // digest of the focused window's row counts behind its scrollbar
    friend bool operator==(const FrameFacts&, const FrameFacts&) = default;
};

struct FrameKeep {
    bool due = true;                   // an input or a wake since the last frame, or none drawn
    std::optional<FrameFacts> drawn;   // the facts as the last frame composed left them
    // The status message that frame showed; kept apart so that keeping it reuses its text.
    std::optional<std::string> drawn_status;
    std::uint32_t standing = 0;        // turns in a row that composed nothing
    // The last frame showed the windows alone (see `windows_only_frame`), and since it was drawn
    // nothing came in but keys whose whole effect was to move the focused window's cursor: the
    // next frame need only draw again the rows such a move changes.
    bool windows_only = false;
    bool cursor_moves_only = false;
    std::uint64_t drawn_cursor_line = 0;  // of the focused window, when `windows_only`
    bool key_moved_cursor_only = false;  // set by the key being dispatched
    bool drawn_this_turn = false;  // the last frame was composed in this turn, before its input
};

// The lines the focused window's cursor left and reached, when the frame on the terminal
// showed the windows alone and nothing changed since but that cursor, within the same view.
struct CursorMove {
    std::uint64_t from_line = 0, to_line = 0;
};

// The wait for input of a turn: the short one while anything may still be settling; once the
// frame has stood this many turns, only a key, a worker's wake or the long timeout ends it: a
// second while anything still runs on the loop's clock, otherwise far longer.
inline constexpr std::uint32_t kTurnsBeforeLongWait = 20;

FrameFacts frame_facts(const RunLoopState& state);
// Whether the frame shows the windows and the status row with nothing over them and nothing that
// changes with the cursor beyond its own lines, the header row and the status row: Normal mode,
// no surface, dialog, popup, tooltip or command line, nothing that moves by itself, and a focused
// pane of plain text with absolute line numbers.
bool windows_only_frame(const RunLoopState& state);
std::optional<CursorMove> cursor_move_since_drawn(const RunLoopState& state);
// The same, right after a key that only moved the focused window's cursor. When the last frame
// was drawn this turn, nothing ran since but the reading of that key and its motion, which leave
// as they were the mode, surfaces, questions, popups and settings that made that frame show the
// windows alone: they are not looked at again.
std::optional<CursorMove> cursor_move_after_key(const RunLoopState& state);
// After a frame is out: what it was drawn from, and no input or wake since.
void keep_drawn_frame(RunLoopState& state);
// Whether nothing came in and nothing the last frame was drawn from changed since it was
// composed: what it shows still stands.
bool frame_stands(const RunLoopState& state);
// Whether this turn composes: the frame does not stand, or something on it moves by itself.
bool frame_wanted(const RunLoopState& state);

}  // namespace nembra::app
