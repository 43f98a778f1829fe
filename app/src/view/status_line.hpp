#pragma once
// The bottom row: mode badge, modified marker, service indicators, file icon and path, and on
// the right diagnostics counts, cursor position, line ending, encoding and size. The command
// line or a pending status message replaces all of it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/src/view/draw.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

// A buffer path's text as the status line holds it: a view of the path's own bytes where the
// system keeps a path as the program's text, a UTF-8 copy where it does not (Windows).
using StatusPathText =
    std::conditional_t<std::is_reference_v<decltype(platform::path_text(std::declval<const std::filesystem::path&>()))>,
                       std::string_view, std::string>;

// What the status line reads of the focused buffer and window.
struct StatusBufferInfo {
    std::optional<StatusPathText> path;  // none for a scratch buffer; the buffer's path
    bool modified = false;
    bool crlf = false;
    uint64_t len_bytes = 0;
    size_t cursor_line = 0;    // 0-based
    size_t cursor_column = 0;  // 0-based grapheme column
};

struct DiagnosticCounts {
    size_t errors = 0;
    size_t warnings = 0;
};
// Severity 1 counts as an error, 2 as a warning; anything else is not counted.
DiagnosticCounts count_diagnostics(std::span<const DiagnosticMark> diagnostics);

// 0 off, 1 pending, 2 busy, 3 attention, 4 ready, 5 error.
enum class IndicatorState : uint8_t { Off, Pending, Busy, Attention, Ready, Error };
struct StatusIndicators {
    IndicatorState language_server = IndicatorState::Off;
    IndicatorState copilot = IndicatorState::Off;
    IndicatorState spelling = IndicatorState::Off;
    friend bool operator==(const StatusIndicators&, const StatusIndicators&) = default;
};

struct CommandLineText {
    char32_t prefix;  // ':' '/' '?'
    std::string text;
};

struct StatusLineInput {
    Rect rect;
    const StatusBufferInfo* buffer;
    Mode mode;
    const CommandLineText* command_line = nullptr;
    const std::string* status_message = nullptr;
    DiagnosticCounts diagnostics;
    std::optional<std::string_view> spinner_frame;
    StatusIndicators indicators;
};

struct StatusLineLayout {
    std::string directory_text;
    std::string file_name;
    uint16_t icon_x = 0, icon_end = 0, after_icon = 0, directory_end = 0, name_start = 0, name_end = 0;
};

enum class StatusLineSegment { None, Icon, Directory, FileName };

// What a drawn status row's left part (badge, marker, indicators, icon, path) was drawn from, and
// the column its right text (diagnostics counts, cursor position, line ending, size) starts at:
// that text is drawn last, over everything from there to the row's end. Kept by the row's owner
// until the next row is drawn; none after a row that showed the command line or a message.
struct DrawnStatusRow {
    Rect rect;
    bool has_path = false;
    std::string path;
    bool modified = false;
    Mode mode = Mode::Normal;
    StatusIndicators indicators;
    std::string spinner_frame;
    bool unicode = true;
    std::array<tui::Style, 6> styles{};  // the fill's, the badge's, the marker's, the indicators'
    tui::Style icon_style;
    uint16_t right_x = 0;
};

// Draws the row, and records it in `drawn` when given. `over_last`: the frame holds the row that
// `drawn` records, and the row is drawn over it: when its left part would be drawn the same and
// its right text starts at the same column, only that text is written.
void render_status_line(tui::Frame& frame, const StatusLineInput& in, const Theme& theme,
                        std::optional<DrawnStatusRow>* drawn = nullptr, bool over_last = false);
std::string status_line_right_text(const StatusBufferInfo& buffer, DiagnosticCounts diagnostics);
StatusLineLayout status_line_layout(Rect rect, const StatusBufferInfo& buffer, Mode mode, uint16_t limit);
StatusLineSegment status_line_segment_at(Rect rect, const StatusBufferInfo& buffer, Mode mode,
                                         DiagnosticCounts diagnostics, uint16_t mouse_x, uint16_t mouse_y);

// "512B", "1.0K", "3.4M".
std::string format_buffer_size(uint64_t bytes);

// The frame of the spinner for a tick under the current glyph profile.
std::string_view spinner_frame(std::uint64_t tick);

}  // namespace nembra::app
