#include "app/src/editor/frame_keep.hpp"

#include <algorithm>
#include <variant>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/command_line.hpp"
#include "app/src/editor/completion_state.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/outline/outline_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/outline_cache.hpp"

namespace nembra::app {
namespace {

// Order-sensitive, so that two buffers trading their versions still differ.
void mix(std::uint64_t& digest, std::uint64_t value) {
    digest ^= value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
}

bool spins(IndicatorState state) { return state == IndicatorState::Pending || state == IndicatorState::Busy; }

std::uint64_t tooltip_digest(const TooltipState& tooltip) {
    std::uint64_t digest = tooltip.index();
    if (const auto* shown = std::get_if<TooltipShown>(&tooltip)) {
        mix(digest, shown->diagnostics_revision);
        mix(digest, shown->scroll);
        mix(digest, shown->anchor.cursor);
        mix(digest, shown->anchor.version);
    }
    return digest;
}

// What changes the screen from one turn to the next with no input and no wake: each of these
// composes every turn while it lasts.
bool moves_by_itself(const RunLoopState& state) {
    if (open_main_view(state) || surface_covers_panes(state) || modal_question_pending(state)) return true;
    if (state.command_prompt || state.completion->menu || state.completion->pending_status) return true;
    if (std::holds_alternative<TooltipLoading>(state.tooltip->state)) return true;  // its spinner
    if (state.yank_highlight || state.status_tooltip) return true;  // they fade with time
    if (state.debugger && state.debugger->has_session()) return true;
    if (!ai_action_idle(state.ai_text_action) || state.copilot_prompt) return true;
    if (state.mode == Mode::GitHunks) return true;
    // The scrollbar's thumb settles as the rows off screen are counted, a slice a turn.
    const auto rows = state.scrollbar->rows.find(focused_window(state).id);
    return rows != state.scrollbar->rows.end() && rows->second.uncounted() > 0;
}

}  // namespace

FrameFacts frame_facts(const RunLoopState& state) {
    FrameFacts facts;
    facts.columns = state.screen_size.columns;
    facts.rows = state.screen_size.rows;
    for (const core::Buffer& buffer : state.buffers) {
        mix(facts.buffers, buffer.id().value());
        mix(facts.buffers, buffer.version());
        mix(facts.buffers, buffer.syntax_generation());
        mix(facts.buffers, static_cast<std::uint64_t>(buffer.language()));
        mix(facts.buffers, buffer.modified ? 1 : 0);
        // A language's colours are compiled apart, and drawn from the first frame after.
        mix(facts.buffers, state.highlight_caches->configs.gives(buffer.language()) ? 1 : 0);
    }
    const core::Window& window = focused_window(state);
    facts.window = window.id.value();
    facts.cursor = window.cursor.byte.value();
    facts.top = window.viewport_scroll_top.value();
    facts.top_row = window.viewport_scroll_top_visual_row;
    facts.left = window.viewport_scroll_left;
    facts.focused_leaf = state.focused_leaf;
    facts.focused_pane = state.focused_pane_rect;
    facts.header_row = state.header_row;
    facts.mode = static_cast<std::uint8_t>(state.mode);
    facts.tooltip = tooltip_digest(state.tooltip->state);
    // Counted while a frame is drawn, a slice at a time; also by what measures rows for input.
    if (const auto rows = state.scrollbar->rows.find(window.id); rows != state.scrollbar->rows.end()) {
        mix(facts.row_counts, rows->second.total());
        mix(facts.row_counts, rows->second.uncounted());
    }
    if (const core::Buffer* buffer = buffer_shown(state, window)) {
        if (const core::OutlineCacheEntry* entry = state.outline_cache->entry(buffer->id())) {
            mix(facts.outline, entry->version);
            mix(facts.outline, entry->syntax_generation);
            mix(facts.outline, entry->items.size());
        }
        const StatusIndicators indicators = status_indicator_states(state, *buffer);
        if (spins(indicators.language_server) || spins(indicators.copilot) || spins(indicators.spelling))
            facts.spinner = state.spinner_tick + 1;
    }
    return facts;
}

bool windows_only_frame(const RunLoopState& state) {
    if (state.mode != Mode::Normal || moves_by_itself(state)) return false;
    if (!std::holds_alternative<std::monostate>(state.tooltip->state) || !pending_questions(state).empty()) return false;
    if (!state.substitute_preview_lines.empty()) return false;
    if (any_surface_open(state)) return false;
    if (state.settings.line_number_mode == LineNumberMode::Relative) return false;  // every number moves
    const core::Buffer* buffer = buffer_shown(state, focused_window(state));
    // A rendered Markdown line shows its source while the cursor is on it.
    return buffer && !markdown_rendered(state, *buffer);
}

namespace {

std::optional<CursorMove> cursor_move(const RunLoopState& state, bool windows_only_known) {
    const FrameKeep& keep = state.frame_keep;
    if (!keep.windows_only || !keep.cursor_moves_only || !keep.drawn) return std::nullopt;
    if (!windows_only_known && !windows_only_frame(state)) return std::nullopt;
    FrameFacts now = frame_facts(state);
    const std::uint64_t to = now.cursor;
    now.cursor = keep.drawn->cursor;
    if (now != *keep.drawn) return std::nullopt;
    const core::Buffer& buffer = *buffer_shown(state, focused_window(state));
    return CursorMove{keep.drawn_cursor_line, (buffer.byte_to_line(core::ByteOffset{std::min(to, buffer.len_bytes())})).value()};
}

}  // namespace

std::optional<CursorMove> cursor_move_since_drawn(const RunLoopState& state) { return cursor_move(state, false); }

std::optional<CursorMove> cursor_move_after_key(const RunLoopState& state) {
    const FrameKeep& keep = state.frame_keep;
    return cursor_move(state, keep.drawn_this_turn && keep.key_moved_cursor_only);
}

void keep_drawn_frame(RunLoopState& state) {
    FrameKeep& keep = state.frame_keep;
    keep.due = false;
    keep.drawn = frame_facts(state);
    // A compile done while the frame was drawn shows from the next one, which the facts of the
    // coming turns then tell apart from this one.
    state.highlight_caches->configs.look_again();
    keep.drawn_status = state.status_message;
    keep.standing = 0;
    keep.drawn_this_turn = true;
    keep.windows_only = windows_only_frame(state);
    keep.cursor_moves_only = true;
    // Found once the frame is out, not while the next one is awaited.
    if (keep.windows_only) {
        const core::Window& window = focused_window(state);
        const core::Buffer& buffer = *buffer_shown(state, window);
        keep.drawn_cursor_line = (buffer.byte_to_line(std::min(window.cursor.byte, buffer.end_byte()))).value();
    }
}

bool frame_stands(const RunLoopState& state) {
    const FrameKeep& keep = state.frame_keep;
    return !keep.due && keep.drawn && keep.drawn_status == state.status_message && *keep.drawn == frame_facts(state);
}

bool frame_wanted(const RunLoopState& state) { return !frame_stands(state) || moves_by_itself(state); }

}  // namespace nembra::app
