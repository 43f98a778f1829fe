#pragma once
// Searching the current buffer by regular expression: the live search while a "/" or "?" prompt
// is typed, its submission, n and N, * and #, and the live preview of a ":s" command. Patterns
// are the engine's syntax, case-sensitive as written. Every failure is a status message or
// nothing at all.
//
// The live updates run after every key, so they take their compiled patterns from a small cache
// and the buffer's text from a cache kept per buffer version; a pattern that runs into the
// engine's limits shows nothing while typed and an error when submitted.
//
// The search feature defines these; the command line calls them as its prompts are typed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/src/editor/command_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/regex.hpp"
#include "core/src/regex_cache.hpp"
#include "core/src/search.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

struct LastSearch {
    std::string pattern;  // always one that compiled
    bool backward = false;
    friend bool operator==(const LastSearch&, const LastSearch&) = default;
};

struct SubstitutePreviewLine {
    uint64_t line = 0;
    std::string text;  // the line after substitution, line ending excluded
    friend bool operator==(const SubstitutePreviewLine&, const SubstitutePreviewLine&) = default;
};
using SubstitutePreview = std::vector<SubstitutePreviewLine>;

// At most this many matches are kept for drawing, those nearest the cursor's match.
inline constexpr std::size_t kSearchHighlightLimit = 100'000;

// The search state of a run: what n and N repeat, what the renderer draws while a prompt is
// live, and the caches behind them.
struct SearchState {
    std::optional<LastSearch> last_search;  // lives for the whole run
    // While a search prompt is live: the non-empty matches of the typed pattern, in text order.
    std::vector<core::MatchRange> search_matches;
    // While a ":" prompt holds a substitute command: the lines it would change, in line order.
    SubstitutePreview substitute_preview;
    core::RegexCache regexes;
    core::BufferTextCache text;
};

// The engine's message (several lines with a caret diagram) on one line.
std::string regex_error_text(const core::RegexError& error);

// The live search after a character or Backspace on a "/" or "?" prompt: the cursor to the next
// match from the offset saved when the prompt opened, or back to that offset (and the saved
// viewport) when the input is empty, does not compile or does not occur. Silent.
void execute_search_pattern(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                            SearchState& search);

// Enter on a "/" or "?" prompt (already closed): an empty input repeats the last pattern in the
// prompt's direction.
void submit_search(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                   std::string& status, SearchState& search);

enum class RepeatDirection : uint8_t { Same, Reverse };
// n (same) and N (reverse) from the cursor; the last search stays as it is.
void repeat_last_search(RepeatDirection direction, const core::Buffer& buffer, core::Window& window,
                        std::string& status, SearchState& search);

enum class WordSearchDirection : uint8_t { Forward, Backward };
// * (forward) and # (backward): the word at or after the cursor, as a whole word.
void search_word_under_cursor(WordSearchDirection direction, const core::Buffer& buffer, core::Window& window,
                              std::string& status, SearchState& search);

// The preview of a "s/…" (cursor line) or "%s/…" (every line) command typed on a ":" prompt;
// emptied for anything else, including a pattern that does not compile.
void update_substitute_preview(const CommandLine& line, const core::Buffer& buffer, const core::Window& window,
                               SearchState& search);

// The pattern that matches `text` literally.
std::string escape_regex(std::string_view text);

}  // namespace nembra::app
