/*
 * Stores the highlight for a yank, sends the text to the clipboard, and later tells whether that
 * highlight still applies.
 */
#include "app/src/modes/yank_follow_up.hpp"

namespace nembra::app {

void finish_yank(ClipboardAccess& clipboard, const std::optional<core::YankResult>& yank, core::BufferId buffer_id,
                 uint64_t buffer_version, std::chrono::milliseconds duration,
                 std::chrono::steady_clock::time_point now, std::optional<YankHighlight>& highlight,
                 std::optional<std::string>& status_message) {
    if (!yank) return;
    if (duration.count() <= 0 || yank->ranges.empty())
        highlight.reset();
    else
        highlight = YankHighlight{yank->ranges, now, duration, buffer_id, buffer_version};
    // Runs after the highlight is set, so a failed write leaves it showing; a successful one
    // leaves status_message as it was.
    if (auto written = write_system_clipboard(clipboard, yank->content.text); !written) {
        std::string status;
        report_clipboard_error(kYankClipboardContext, written.error(), status);
        status_message = std::move(status);
    }
}

bool yank_highlight_visible(const YankHighlight& highlight, core::BufferId buffer_id, uint64_t buffer_version,
                            std::chrono::steady_clock::time_point now) {
    // The byte ranges fit one version of the text. With a duration of 200 ms the highlight shows
    // at 199 and is gone at 200.
    return highlight.buffer_id == buffer_id && highlight.buffer_version == buffer_version &&
           now >= highlight.at && now - highlight.at < highlight.duration;
}

}  // namespace nembra::app
