#pragma once
// Live grep: the full-screen GREP surface over the project grep worker. Every change of the
// pattern or of an option restarts the search; matching lines stream into a two-row-per-match
// list in arrival order (never refiltered), and a preview on the right shows the selected
// match's file around its line with syntax colours. Enter opens the file at the line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/src/view/theme.hpp"
#include "core/src/direction.hpp"
#include "core/src/grep/grep_worker.hpp"
#include "core/src/picker/file_preview.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/picker/picker_job.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// One list row, made from a match.
struct GrepRow {
    core::GrepMatch match;
    std::string display_path;  // relative to the search root when under it, lossy UTF-8
    std::string row_text;      // "{display path}:{line}: {line text}", the picker's match text
};
GrepRow make_grep_row(core::GrepMatch match, const std::filesystem::path& root);

struct GrepOpenTarget {
    std::filesystem::path path;
    std::uint64_t line = 1;  // 1-based
    friend bool operator==(const GrepOpenTarget&, const GrepOpenTarget&) = default;
};

struct GrepPreviewRequest {
    std::filesystem::path path;
    platform::Receiver<core::FilePreview> receiver;
};

inline constexpr std::uint16_t kDefaultGrepSplit = 400;

struct LiveGrep {
    core::Picker<GrepRow> picker;
    std::filesystem::path root;
    core::GrepOptions options;
    std::optional<core::PickerWorkerHandle<core::GrepMatch>> worker;
    std::uint64_t generation = 0;
    core::SearchStatus status;
    std::uint16_t preview_split = kDefaultGrepSplit;  // per mille of the width for the list
    std::optional<GrepPreviewRequest> preview_request;
    std::optional<std::filesystem::path> loaded_path;
    std::optional<core::PreviewLines> preview;  // absent for a binary, unreadable or empty file
};

LiveGrep new_live_grep(std::filesystem::path root, core::GrepOptions options);
// Cancels the running search, raises the generation, empties the list and, for a non-empty
// pattern, starts a new search.
void restart_live_grep(LiveGrep& grep, std::string pattern);
// Once per turn: the results that arrived, appended in order; the selection keeps its row.
void drain_live_grep_results(LiveGrep& grep);

// The configuration that colours a preview of a path.
using PreviewHighlightLookup = std::function<std::shared_ptr<const core::LanguageHighlight>(const std::filesystem::path&)>;
// Once per turn after the drain: takes a finished preview load and starts one for the selected
// row's file when it is neither shown nor loading.
void refresh_picker_preview(LiveGrep& grep, const PreviewHighlightLookup& highlight);

struct LiveGrepKeyResult {
    std::optional<GrepOpenTarget> open;
    bool closed = false;  // Enter or Esc: the search has been cancelled
};
// `page` is the number of matches per page.
LiveGrepKeyResult handle_live_grep_key(LiveGrep& grep, const tui::KeyEvent& key, std::size_t page);
// The matches per page for the surface's area.
std::size_t live_grep_page(core::Rect area);
// Cancels the search and drops a pending preview load.
void close_live_grep(LiveGrep& grep);

// The list's width for a ratio over `usable` columns (the area's width less the rule).
std::uint16_t grep_list_width(std::uint16_t ratio, std::uint16_t usable);
// A step of 50 per mille toward Left or Right, kept only when the drawn width changes.
bool adjust_grep_preview_split(LiveGrep& grep, core::Rect area, core::Direction direction);

void render_live_grep(tui::Frame& frame, core::Rect area, const LiveGrep& grep, const Theme& theme,
                      std::uint64_t tab_width);

}  // namespace nembra::app
