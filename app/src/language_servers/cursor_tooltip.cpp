/*
 * Shows diagnostics and language server hover text for the cursor's place, on request or after the
 * cursor has rested in Normal mode. The tooltip is one state held in ViewState: empty, loading
 * with a request in flight, or shown. The drain function moves it on: it takes in the reply, drops
 * a tooltip whose place or diagnostics are out of date, then runs the dwell timer that starts a
 * new one. A place is a buffer id, cursor byte and buffer version, so both moving and editing make
 * it stale. Drawing uses the state as it stands and starts no request.
 */
#include "app/src/language_servers/cursor_tooltip.hpp"

#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/completion_state.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/mode_keys.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/questions/copilot_prompt.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/services/language_servers.hpp"
#include "core/src/lsp/document_requests.hpp"

namespace nembra::app {
namespace {

std::optional<TooltipAnchor> focused_position(const EditorState& editor) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return std::nullopt;
    return TooltipAnchor{buffer->id(), window.cursor.byte.value(), buffer->version()};
}

const TooltipAnchor* anchor_of(const TooltipState& state) {
    if (const auto* loading = std::get_if<TooltipLoading>(&state)) return &loading->anchor;
    if (const auto* shown = std::get_if<TooltipShown>(&state)) return &shown->anchor;
    return nullptr;
}

// The 0 for an empty state is not a real revision; callers check `anchor_of` first.
std::uint64_t revision_of(const TooltipState& state) {
    if (const auto* loading = std::get_if<TooltipLoading>(&state)) return loading->diagnostics_revision;
    if (const auto* shown = std::get_if<TooltipShown>(&state)) return shown->diagnostics_revision;
    return 0;
}

bool anchor_is_current(const EditorState& editor, const TooltipAnchor& anchor) {
    // An empty position compares unequal to any anchor, so a window without a buffer makes the
    // anchor stale.
    return editor.mode == Mode::Normal && focused_position(editor) == anchor;
}

void drop_tooltip(TooltipState& tooltip) {
    // The request has to be cancelled before the assignment, which destroys the state that holds
    // it.
    if (auto* loading = std::get_if<TooltipLoading>(&tooltip)) core::cancel_lsp_request(loading->request);
    tooltip = std::monostate{};
}

// Nothing else wants the keys or the attention: the automatic tooltip may come.
bool cursor_idle(const EditorState& editor, const QuestionQueue& questions, const ViewState& view,
                 const PendingInput& pending) {
    // One false condition also restarts the dwell in `drain_cursor_tooltip`, so after a completion
    // menu closes, for example, the full wait runs again.
    return editor.mode == Mode::Normal && normal_key_state_idle(editor.normal_keys) && editor.key_node == nullptr &&
           view.diagnostic_tooltips && !editor.completion->menu && !questions.unsaved_quit_question &&
           !questions.discard_hunk_prompt && !questions.overwrite_config_prompt && !questions.copilot_prompt &&
           questions.external_change_prompts->empty() && pending.synthetic_input.empty();
}

}  // namespace

// Without a manager there are no diagnostics and no request. With a request the result is loading,
// even if there is nothing to show yet; without one it is shown or empty, depending on the
// content.
TooltipState start_cursor_tooltip(core::LspManager* manager, const core::Buffer& buffer, std::uint64_t cursor) {
    const TooltipAnchor anchor{buffer.id(), cursor, buffer.version()};
    std::vector<core::Diagnostic> diagnostics;
    std::uint64_t revision = 0;
    std::optional<core::PendingRequest> request;
    if (manager) {
        diagnostics = core::diagnostics_on_cursor_line(*manager, buffer, cursor);
        revision = manager->diagnostics_revision;
        request = core::request_hover(*manager, buffer, buffer.byte_to_lsp_position(core::ByteOffset{cursor}));
    }
    // Built before `diagnostics` is moved into the loading state below. It is what the tooltip
    // displays until the reply comes.
    HoverContent content = build_hover_content(diagnostics, std::nullopt);
    if (request)
        return TooltipLoading{anchor, revision, std::move(*request), std::move(diagnostics), std::move(content), {}};
    if (content.lines.empty()) return std::monostate{};
    return TooltipShown{anchor, revision, std::move(content), 0, {}};
}

void show_hover_tooltip(const EditorState& editor, ViewState& view, ServiceState& services) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return;
    // Drops the old tooltip first so that a request still in flight is cancelled, not just
    // overwritten. This path checks neither dwell nor idleness.
    drop_tooltip(view.tooltip->state);
    view.tooltip->state =
        start_cursor_tooltip(services.lsp ? &services.lsp->manager() : nullptr, *buffer, window.cursor.byte.value());
    view.tooltip->requested_at = focused_position(editor);
}

void close_tooltip_for_key(const EditorState& editor, ViewState& view, bool escape) {
    // Escape on an open tooltip marks the place, and the drain keeps the automatic tooltip away
    // while the cursor stays there. Other keys only close it, so it may return after a new dwell.
    if (escape && !std::holds_alternative<std::monostate>(view.tooltip->state))
        view.tooltip->suppressed_at = focused_position(editor);
    drop_tooltip(view.tooltip->state);
}

void drain_cursor_tooltip(const EditorState& editor, const QuestionQueue& questions, ViewState& view,
                          ServiceState& services, const PendingInput& pending,
                          std::chrono::steady_clock::time_point now) {
    CursorTooltip& t = view.tooltip;
    // The hover reply: applied only to the place it was asked about.
    if (auto* loading = std::get_if<TooltipLoading>(&t.state)) {
        if (auto reply = core::poll_hover_response(loading->request)) {
            // `loading` points into `t.state`, so its contents must be moved out before the next
            // line destroys them.
            TooltipLoading done = std::move(*loading);
            t.state = std::monostate{};
            if (anchor_is_current(editor, done.anchor)) {
                std::optional<nlohmann::json> contents;
                // A reply without hover contents leaves this empty, and the diagnostics gathered
                // with the request can still be shown alone.
                if (*reply && **reply) contents = (**reply)->contents;
                HoverContent content = build_hover_content(done.diagnostics, contents);
                if (!content.lines.empty())
                    t.state = TooltipShown{done.anchor, done.diagnostics_revision, std::move(content), 0, {}};
            }
        }
    }
    // This also checks a tooltip made from a reply just above: it carries the revision from when
    // the request was sent, so diagnostics that changed during the wait cause it to be dropped at
    // once.
    if (const TooltipAnchor* anchor = anchor_of(t.state)) {
        if (!anchor_is_current(editor, *anchor)) {
            drop_tooltip(t.state);
        } else if (services.lsp && revision_of(t.state) != services.lsp->manager().diagnostics_revision) {
            drop_tooltip(t.state);
            t.requested_at.reset();  // asked again for the same place, with the new diagnostics
        }
    }

    const std::optional<TooltipAnchor> here = focused_position(editor);
    bool allowed =
        here && std::holds_alternative<std::monostate>(t.state) && cursor_idle(editor, questions, view, pending);
    // Suppression ends as soon as the place differs, so leaving and coming back allows the tooltip
    // again.
    if (here && t.suppressed_at == here) allowed = false;
    else t.suppressed_at.reset();
    if (!allowed) {
        t.dwell_since.reset();
        return;
    }
    // A move from byte 10 to 11, or an edit that changes the buffer version, makes `here` differ
    // and starts the wait afresh.
    if (!t.dwell_since || t.dwell_position != here) {
        t.dwell_position = here;
        t.dwell_since = now;
        t.requested_at.reset();
        return;
    }
    // If a start yields an empty state at once, the dwell keeps running; `requested_at` then stops
    // later drains from trying again at the same place.
    if (now - *t.dwell_since < kTooltipDwell || t.requested_at == here) return;
    const core::Window& window = focused_window(editor);
    if (const core::Buffer* buffer = buffer_shown(editor, window))
        t.state =
            start_cursor_tooltip(services.lsp ? &services.lsp->manager() : nullptr, *buffer, window.cursor.byte.value());
    t.requested_at = here;
}

void draw_cursor_tooltip(tui::Frame& frame, const EditorState& editor, ViewState& view, const ServiceState& services,
                         core::Rect focused_pane) {
    CursorTooltip& t = view.tooltip;
    const HoverContent* content = nullptr;
    // Points into the tooltip's own state, so rows kept there go away together with the content
    // they belong to.
    std::optional<TooltipRows>* rows = nullptr;
    std::uint64_t scroll = 0;
    if (auto* shown = std::get_if<TooltipShown>(&t.state)) {
        content = &shown->content;
        rows = &shown->rows;
        scroll = shown->scroll;
    } else if (auto* loading = std::get_if<TooltipLoading>(&t.state)) {
        content = &loading->waiting;
        rows = &loading->rows;
    }
    if (!content || content->lines.empty()) return;
    const std::optional<ScreenCell> cell = focused_cursor_position(editor, view, services, focused_pane);
    if (!cell) return;
    auto placed = draw_markdown_tooltip(frame, focused_pane, cell->x, cell->y, *content, scroll, editor.theme, rows);
    if (!placed) return;
    // Keeps the scroll that was really drawn as the start for the next frame. A loading tooltip
    // has no scroll field and is drawn from 0.
    if (auto* shown = std::get_if<TooltipShown>(&t.state)) shown->scroll = placed->scroll;
    // Written only after a successful draw; the early returns leave the field as it was.
    view.tooltip_float_geometry = TooltipFloatGeometry{placed->rect, placed->scroll, placed->max_scroll};
}

}  // namespace nembra::app
