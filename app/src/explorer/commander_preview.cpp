/*
 * Takes in what the background workers have delivered and keeps the preview matched to the entry
 * under the cursor. One poll applies both panes' listings, then their metadata and sizes, closes a
 * dialog if a pane moved, collects a finished preview and starts another if a different file is
 * wanted. The scroll functions change only preview_scroll, an index into the lines of a text
 * result that goes back to 0 whenever the preview is cleared.
 */
#include "app/src/explorer/commander_preview.hpp"

#include <algorithm>

#include "app/src/state/logging.hpp"
#include "app/src/view/preview_highlights.hpp"

namespace nembra::app {
namespace {

void clear_preview(ExplorerState& state) {
    state.preview_path.reset();
    state.preview_result.reset();
    state.preview_scroll = 0;
}

// Empty means the read is still going on, so nothing changes. Any other outcome ends the worker,
// and its path goes to preview_path even on a disconnect, so that the next poll does not start the
// same failed read again.
void poll_preview_worker(ExplorerState& state) {
    if (!state.preview_worker) return;
    auto message = state.preview_worker->receiver.try_recv();
    if (!message && message.error() == platform::RecvError::Empty) return;
    state.preview_path = std::move(state.preview_worker->path);
    state.preview_worker.reset();
    if (message) {
        state.preview_result = std::move(*message);
        return;
    }
    log_message(LogLevel::Error, "explorer", "file preview worker disconnected unexpectedly");
    state.preview_result = platform::IoError::custom(platform::IoErrorKind::Other, "preview worker disconnected");
}

}  // namespace

void poll_explorer_workers(ExplorerState& state) {
    const bool left_moved = apply_pane_listing(state.left);
    const bool right_moved = apply_pane_listing(state.right);
    apply_pane_metadata(state.left);
    apply_pane_metadata(state.right);
    apply_pane_sizes(state.left);
    apply_pane_sizes(state.right);
    if (left_moved || right_moved) {
        // The pointer looks into state.modal, so a message that outlives pane moves is copied
        // before the reset and put back after it.
        const auto* message = std::get_if<modal::Message>(&state.modal);
        std::optional<modal::Message> kept;
        if (message && message->outlives_pane_moves) kept = *message;
        reset_commander_modal(state);
        if (kept) state.modal = std::move(*kept);
    }

    std::optional<fs::path> wanted;
    if (const DirectoryEntry* entry = pane_cursor_entry(focused_pane(state)); entry && !entry->is_dir)
        wanted = entry->path;
    if (!state.preview_enabled) return;
    poll_preview_worker(state);
    if (!wanted) {
        clear_preview(state);
        state.preview_worker.reset();
        return;
    }
    // A file already shown or being read is left alone. Otherwise the old result is dropped at
    // once and the new worker takes the place of any running one.
    if (wanted == state.preview_path || (state.preview_worker && state.preview_worker->path == *wanted)) return;
    clear_preview(state);
    state.preview_worker = PreviewWorker{core::spawn_file_preview_worker(*wanted, preview_highlight_for_path(*wanted)),
                                         *wanted};
}

const core::PreviewLines* preview_text(const ExplorerState& state) {
    if (!state.preview_result) return nullptr;
    return std::get_if<core::PreviewLines>(&*state.preview_result);
}

void scroll_preview(ExplorerState& state, PreviewScroll how) {
    const core::PreviewLines* text = preview_text(state);
    if (how == PreviewScroll::LineUp) {
        if (state.preview_scroll > 0) --state.preview_scroll;
        return;
    }
    if (!text || text->lines.empty()) return;
    const std::vector<std::string>& lines = text->lines;
    const std::size_t last = lines.size() - 1;
    std::size_t& at = state.preview_scroll;
    switch (how) {
        case PreviewScroll::LineDown: at = std::min(last, at + 1); break;
        case PreviewScroll::NextParagraph: {
            if (at >= last) {
                at = last;
                break;
            }
            std::size_t next = last;
            for (std::size_t i = at + 1; i + 1 <= last; ++i)
                if (lines[i].empty()) {
                    next = i;
                    break;
                }
            at = next;
            break;
        }
        case PreviewScroll::PreviousParagraph: {
            std::size_t previous = 0;
            for (std::size_t i = std::min(at, lines.size()); i-- > 1;)
                if (lines[i].empty()) {
                    previous = i;
                    break;
                }
            at = previous;
            break;
        }
        case PreviewScroll::LineUp: break;
    }
}

void scroll_preview_by(ExplorerState& state, std::int64_t lines) {
    if (lines < 0) {
        const auto up = static_cast<std::size_t>(-lines);
        state.preview_scroll = state.preview_scroll > up ? state.preview_scroll - up : 0;
        return;
    }
    const core::PreviewLines* text = preview_text(state);
    if (!text || text->lines.empty()) return;
    state.preview_scroll = std::min(text->lines.size() - 1, state.preview_scroll + static_cast<std::size_t>(lines));
}

}  // namespace nembra::app
