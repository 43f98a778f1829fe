#pragma once
// The line ending a buffer uses and writes.

#include <cstdint>
#include <string>
#include <string_view>

namespace nembra::core {

enum class LineEnding : uint8_t { Lf = 0, Crlf = 1 };

// What a CR that no LF follows is: a line break in text from outside (a paste, an old Mac
// file's ending), an ordinary character in the buffer's own text (a register), where only LF
// breaks a line.
enum class LoneCr : uint8_t { Break, Keep };

class Rope;

// The system's own line ending (CR LF on Windows, LF elsewhere): what new text gets.
LineEnding native_line_ending() noexcept;

// From the first LF of the text: CR LF when a CR stands before it, else LF. A text without any
// LF (an empty one too) gets the system's own, native_line_ending().
LineEnding detect_line_ending(const Rope& text);

// A buffer's text with every line ending rewritten to `target`: to CR LF, each LF that no CR
// precedes gains one; to LF, each CR LF loses its CR. A lone CR stays as it is either way (text
// coming in from outside, such as a paste, goes through convert_line_endings instead, which
// also turns a lone CR into a line break).
std::string retarget_line_endings(const Rope& text, LineEnding target);

// A copy of the text in which every LF and CR LF, and with LoneCr::Break every lone CR too,
// is `target`'s line break; everything else is copied as it is. Every text put into a buffer
// from a register or the clipboard goes through it, so a buffer keeps one line ending.
std::string convert_line_endings(std::string_view text, LineEnding target, LoneCr lone_cr = LoneCr::Break);

// The text with every CR LF pair made one LF; a lone CR stays.
std::string normalize_crlf_to_lf(std::string_view text);

}  // namespace nembra::core
