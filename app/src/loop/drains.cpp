/*
 * Takes in what workers and services have produced by running a constant table of gated steps from
 * top to bottom. The steps hand parts of the run loop state to functions of the individual
 * features, and pass results to each other through that state and through one `DrainContext` made
 * for the run. The context carries the clock, a status text held back until later in the turn, the
 * shared turn time and the request to quit. The order of the table is therefore part of the
 * behaviour: a step that reads the turn time, the pane rectangle or the held status must stay
 * after the one that writes it.
 */
#include "app/src/loop/drains.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "app/src/ai/ai_text_action_loop.hpp"
#include "app/src/ai/claude_key_commands.hpp"
#include "app/src/ai/claude_provider.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/completion/completion_loop.hpp"
#include "app/src/copilot/copilot_messages.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/completion_state.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/frame_keep.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/git/git_hunks_surface.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/loop/external_change_events.hpp"
#include "app/src/loop/format_outcomes.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/workspace_runtime.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/state/syntax_overrides.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/viewport.hpp"
#include "app/src/windows/view_following.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/src/lsp/inlay_hints.hpp"
#include "core/src/picker/picker_job.hpp"

namespace nembra::app {
namespace {

// For steps that must run every turn, and for those that make their own test in the body, such as
// the language server and spelling steps, which return early without their service.
bool always(const RunLoopState&) { return true; }

// True from the moment a worker exists, not once it has finished, so the step behind this gate can
// run on many turns before there is a result to take.
bool switch_pending(const RunLoopState& s) { return s.workspace_workers->switch_worker.has_value(); }
bool catalog_pending(const RunLoopState& s) { return s.workspace_workers->catalog_worker.has_value(); }
bool ai_action_present(const RunLoopState& s) { return !ai_action_idle(s.ai_text_action); }
bool claude_credential_pending(const RunLoopState& s) { return s.claude_credential.has_value(); }
// The dialog is tested as well as the job: a job with no dialog is not drained. `std::monostate`
// is the variant's "no job" alternative.
bool install_job_held(const RunLoopState& s) {
    return s.surfaces.install_dialog && !std::holds_alternative<std::monostate>(s.managed_installs->job);
}
// Shown or hidden: a hidden dialog's job is still activated and reported.
bool install_dialog_held(const RunLoopState& s) { return s.surfaces.install_dialog.has_value(); }
bool install_dialog_hidden(const RunLoopState& s) { return s.surfaces.install_dialog && s.surfaces.install_dialog->hidden; }
bool in_git_hunks(const RunLoopState& s) { return s.mode == Mode::GitHunks; }
bool not_in_git_hunks(const RunLoopState& s) { return s.mode != Mode::GitHunks; }
bool has_copilot(const RunLoopState& s) { return s.copilot.has_value(); }
// While the unsaved-changes question is open the failures stay in their list, and the step reports
// them on a later turn, once the question is gone.
bool failed_close_saves_waiting(const RunLoopState& s) {
    return !s.failed_close_saves->empty() && !s.unsaved_quit_question;
}
bool save_failures_waiting(const RunLoopState& s) { return !s.save_failures.empty(); }
// Either half is enough: a pending status has to be taken in even when no menu is open.
bool completion_waiting(const RunLoopState& s) {
    return s.completion->menu.has_value() || s.completion->pending_status.has_value();
}
bool status_tooltip_shown(const RunLoopState& s) { return s.status_tooltip.has_value(); }
bool definition_waiting(const RunLoopState& s) { return s.pending_definition.has_value(); }
// Looks at every buffer, not just the focused one, and stops at the first with a parse either
// running or waiting. With no buffers it is false and the step is skipped.
bool syntax_parse_pending(const RunLoopState& s) {
    return std::ranges::any_of(s.buffers,
                               [](const core::Buffer& b) { return b.syntax_parse_pending() || b.syntax_parse_waiting(); });
}

// Moving a row can change what later rows see. The formatter outcomes must come before "turn
// status", which shows the text they leave; every step that reads `turn_time` must come after
// "turn time"; the workspace switch must come before "view following", which needs the new layout.
// Rows that take `drain_surface` or `with_parts` directly need no wrapper function below, because
// those templates already yield a function of the `run` type.
constexpr std::array kSteps = {
    DrainStep{"ai suggestion poll", ai_action_present, poll_ai_suggestion},
    DrainStep{"status tooltip expiry", status_tooltip_shown, expire_status_tooltip},
    DrainStep{"focused pane rectangle", always, compute_focused_pane_rect},
    DrainStep{"install job drain", install_job_held, drain_install_job},
    DrainStep{"install activation", install_dialog_held, activate_install},
    DrainStep{"hidden install report", install_dialog_hidden, report_hidden_install_step},
    DrainStep{"git hunk binding guard", in_git_hunks, with_parts<guard_git_hunk_binding>},
    DrainStep{"window cache pruning", always, prune_window_caches},
    DrainStep{"explorer upkeep", surface_open<SurfaceId::Explorer>, drain_surface<SurfaceId::Explorer, DrainContext>},
    DrainStep{"workspace switch result", switch_pending, drain_workspace_switch},
    DrainStep{"workspace catalog result", catalog_pending, drain_workspace_catalog},
    DrainStep{"file picker results", surface_open<SurfaceId::FilePicker>,
              drain_surface<SurfaceId::FilePicker, DrainContext>},
    DrainStep{"process list results", surface_open<SurfaceId::ProcessPicker>,
              drain_surface<SurfaceId::ProcessPicker, DrainContext>},
    DrainStep{"live grep results", surface_open<SurfaceId::LiveGrep>, drain_surface<SurfaceId::LiveGrep, DrainContext>},
    DrainStep{"logs screen refresh", surface_open<SurfaceId::Logs>, drain_surface<SurfaceId::Logs, DrainContext>},
    DrainStep{"git hunk view results", surface_open<SurfaceId::GitHunks>, with_parts<drain_git_hunk_view>},
    DrainStep{"space leader check", always, check_space_leader},
    DrainStep{"formatter outcomes", always, drain_formatter_outcomes},
    DrainStep{"language server pump", always, pump_language_servers},
    DrainStep{"spell check requests", always, request_spell_checks},
    DrainStep{"spell check results", always, drain_spell_results},
    DrainStep{"spelling review refresh", surface_open<SurfaceId::SpellingReview>,
              drain_surface<SurfaceId::SpellingReview, DrainContext>},
    DrainStep{"turn status", always, show_turn_status},
    DrainStep{"failed save and close", failed_close_saves_waiting, drain_failed_close_saves},
    DrainStep{"save failures", save_failures_waiting, drain_save_failures},
    DrainStep{"turn time", always, take_turn_time},
    DrainStep{"copilot message pump", has_copilot, pump_copilot_messages},
    DrainStep{"claude credential result", claude_credential_pending, drain_claude_credential},
    DrainStep{"copilot prompt", always, sync_copilot_prompt},
    DrainStep{"background parse results", syntax_parse_pending, take_background_parses},
    DrainStep{"document outline", always, request_document_outline},
    DrainStep{"focused buffer language", always, detect_focused_buffer_language},
    DrainStep{"tree-sitter outline", always, refresh_tree_sitter_outline},
    DrainStep{"inlay hints", always, request_inlay_hints},
    DrainStep{"outline view validity", surface_open<SurfaceId::Outline>, check_outline_view},
    DrainStep{"header row", always, decide_header_row},
    DrainStep{"view following", not_in_git_hunks, follow_views},
    DrainStep{"outline view size", surface_open<SurfaceId::Outline>, size_outline_view},
    DrainStep{"spinner tick", always, advance_spinner},
    DrainStep{"git gutter", always, refresh_git_gutters},
    DrainStep{"external change events", always, drain_external_change_events},
    DrainStep{"completion replies", completion_waiting, drain_completion_replies},
    DrainStep{"tooltip replies", always, drain_tooltip_replies},
    DrainStep{"definition replies", definition_waiting, drain_definition_replies},
    // Last, so the screen shows what every other step has just taken in.
    DrainStep{"health screen refresh", surface_open<SurfaceId::Health>, drain_surface<SurfaceId::Health, DrainContext>},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run of the program.
std::span<const DrainStep> drain_steps() { return kSteps; }

// Returns true as soon as a step asks to quit, leaving the rest of the table unrun; the caller
// must then end the loop without drawing.
bool run_drains(RunLoopState& state, RunLoopClock& clock) {
    DrainContext context{clock};
    for (const DrainStep& step : kSteps) {
        // The gate is read here rather than for all steps up front, so it reflects what earlier
        // steps did this turn. If the outline check closes its view, for example, the later sizing
        // step is skipped. Steps that dereference an optional without testing it, such as the
        // tooltip expiry, rely on this.
        if (!step.gate(state)) continue;
        // Recorded before the step runs, so the trace also holds the step that ends the run.
        // Skipped steps leave no entry.
        if (state.drain_trace) state.drain_trace->push_back(step.name);
        step.run(state, context);
        if (context.quit) return true;
    }
    return false;
}

// An 80 by 24 screen gives an area 80 wide and 23 high. The subtraction saturates, so a screen
// reporting 0 rows gives height 0 instead of wrapping round to 65535.
core::Rect editor_area(platform::ConsoleSize screen) {
    return core::Rect{0, 0, screen.columns, sat_sub_u16(screen.rows, 1)};
}

// The state is passed once for each parameter, and each parameter binds to the part of the state
// its type names. The same pattern recurs in the steps below.
void poll_ai_suggestion(RunLoopState& state, DrainContext&) { drain_ai_text_action(state, state); }
void expire_status_tooltip(RunLoopState& state, DrainContext& context) {
    // Reads the clock itself, since the shared turn time is not taken until later in the table.
    // The gate guarantees that the tooltip dereferenced here exists.
    if (status_tooltip_expired(*state.status_tooltip, context.clock.now()))
        state.status_tooltip.reset();
}

void compute_focused_pane_rect(RunLoopState& state, DrainContext&) {
    // One window has the whole area: no list of one to build every turn.
    if (state.layout.is_leaf()) {
        state.focused_pane_rect = editor_area(state.screen_size);
        return;
    }
    auto rects = core::layout_leaf_rects(state.layout, editor_area(state.screen_size));
    // A focused index past the end falls back to the last pane: with three panes, index 5 gives
    // pane 2. The empty case is tested first because `size() - 1` would wrap to a huge index.
    state.focused_pane_rect = rects.empty() ? core::Rect{}
                                            : rects[std::min(state.focused_leaf, rects.size() - 1)].second;
}

void drain_install_job(RunLoopState& state, DrainContext&) { drain_install_job_events(state.surfaces, state); }
void activate_install(RunLoopState& state, DrainContext&) { activate_completed_install(state.surfaces, state); }
void report_hidden_install_step(RunLoopState& state, DrainContext&) { report_hidden_install(state.surfaces, state); }
void prune_window_caches(RunLoopState& state, DrainContext&) {
    // Both caches are keyed by window id, so an entry whose id is no longer in the layout belongs
    // to a closed window. Without this the caches would keep growing as windows are opened and
    // closed.
    const auto closed = [&](const auto& entry) { return !core::layout_has_window(state.layout, entry.first); };
    std::erase_if(*state.pane_render_caches, closed);
    std::erase_if(state.scrollbar->rows, closed);
}
// One busy buffer opens the gate, but the loop asks all of them, so `take_finished_syntax` must
// cope with a buffer that has nothing to hand over.
void take_background_parses(RunLoopState& state, DrainContext&) {
    for (core::Buffer& buffer : state.buffers) buffer.take_finished_syntax();
}
void drain_workspace_switch(RunLoopState& state, DrainContext& context) {
    // Runs on every turn while the switch worker exists, so the rectangle below is also recomputed
    // on turns when no switch has completed; that costs a little work but changes nothing else.
    take_workspace_switch_result(state.surfaces, state, state, state, state);
    // A switch replaces the layout: this turn's view following needs the new focused pane.
    compute_focused_pane_rect(state, context);
}
void drain_workspace_catalog(RunLoopState& state, DrainContext&) { take_workspace_catalog_result(state.surfaces, state, state); }
// A question coming between Space and the next key ends the leader: the key after it was not
// typed to finish a command the user no longer sees.
void check_space_leader(RunLoopState& state, DrainContext&) {
    // Only the leader flag is dropped; the hunk view itself stays open.
    if (state.surfaces.git_hunks && modal_question_pending(state)) state.surfaces.git_hunks->leader = false;
}

void drain_formatter_outcomes(RunLoopState& state, DrainContext& context) {
    // The outcome text goes to the context, not straight to the status line, so that the language
    // server pump and the spelling results, which run in between, cannot overwrite it.
    take_format_outcomes(state, state, state, context.turn_status);
}

// Servers start once the first frame is out: starting one forks the editor, and the fork holds
// up every memory request of the thread drawing that frame.
void pump_language_servers(RunLoopState& state, DrainContext&) {
    if (state.lsp && state.frame_presented) state.lsp->pump(state.buffers, state.status_message);
}

void request_spell_checks(RunLoopState& state, DrainContext& context) {
    // This calls the four-argument overload that does the work, not the step itself, which has the
    // same name but takes two arguments.
    if (state.spell)
        request_spell_checks(*state.spell, state.buffers, state.settings.spell_check_identifiers, context.clock.now());
}

void drain_spell_results(RunLoopState& state, DrainContext&) {
    if (!state.spell) return;
    // A value comes back only when there is something to tell the user; otherwise the status line
    // keeps its text.
    if (auto unavailable = take_spell_results(*state.spell)) state.status_message = std::move(*unavailable);
}
void show_turn_status(RunLoopState& state, DrainContext& context) {
    // Replaces whatever earlier steps wrote to the status line this turn. The text is moved out,
    // so no later step should read `turn_status`.
    if (context.turn_status) state.status_message = std::move(context.turn_status->text);
}
void drain_failed_close_saves(RunLoopState& state, DrainContext&) { report_failed_close_saves(state, state, state); }
void drain_save_failures(RunLoopState& state, DrainContext&) { report_save_failures(state, state); }

// One reading is shared by all later timed steps, so they agree on what "now" is however long each
// of them takes. A step placed above this one must ask the clock itself.
void take_turn_time(RunLoopState&, DrainContext& context) { context.turn_time = context.clock.now(); }

void pump_copilot_messages(RunLoopState& state, DrainContext& context) {
    handle_copilot_messages(*state.copilot, state.buffers, focused_window(state).buffer_id, context.turn_time);
}
void drain_claude_credential(RunLoopState& state, DrainContext&) {
    // An empty result leaves the status line alone. The configured provider is passed along
    // because the outcome is taken in with regard to it.
    if (auto text = take_claude_credential_outcome(state, state.settings.ai_provider))
        state.status_message = std::move(*text);
}

// Runs after the message pump, so the prompt follows the client as this turn's messages left it.
// Its gate is `always` rather than `has_copilot`, so that it also runs when there is no client.
void sync_copilot_prompt(RunLoopState& state, DrainContext&) {
    keep_copilot_prompt_in_step(state.copilot_prompt, state.copilot);
}

void request_document_outline(RunLoopState& state, DrainContext& context) {
    if (!state.lsp) return;
    // Qualified with `core::` because this step has the same name as the function it calls.
    core::request_document_outline(state.lsp->manager(), state.buffers, focused_window(state).buffer_id,
                                   context.turn_time);
}

void detect_focused_buffer_language(RunLoopState& state, DrainContext&) {
    // The focused window may show no live buffer, in which case there is no language to settle. It
    // runs before the tree-sitter outline, which then finds the buffer with its language decided.
    if (core::Buffer* buffer = buffer_shown(state, focused_window(state)))
        settle_buffer_language(state.syntax_overrides, *buffer);
}

void refresh_tree_sitter_outline(RunLoopState& state, DrainContext& context) {
    refresh_focused_outline(state, state, context.turn_time);
}
void request_inlay_hints(RunLoopState& state, DrainContext& context) {
    if (!state.lsp) return;
    core::request_inlay_hints(state.lsp->manager(), state.buffers, focused_window(state).buffer_id,
                              state.inlay_hints_enabled, context.turn_time);
}
void check_outline_view(RunLoopState& state, DrainContext&) { close_stale_outline_view(state.surfaces, state); }

// Comes before the view following, so the views are placed with this turn's decision on the header
// row already made.
void decide_header_row(RunLoopState& state, DrainContext&) { decide_focused_header_row(state, state, state); }

// With no input and no wake since the last frame, and nothing it was drawn from changed, the
// view stands where that frame put it: following it again would only lay out its lines again.
void follow_views(RunLoopState& state, DrainContext&) {
    if (!frame_stands(state)) follow_cursor_view(state, state, state);
}

void size_outline_view(RunLoopState& state, DrainContext&) { size_open_outline_view(state.surfaces, state); }

void advance_spinner(RunLoopState& state, DrainContext& context) {
    if (context.turn_time < state.next_spinner_tick) return;
    // The next tick counts from this turn, not from the missed deadline. If a tick was due at 1000
    // ms and the turn comes at 1350 ms, the spinner moves one step and is next due at 1450 ms, so
    // a slow turn never causes a burst of catch-up ticks.
    state.next_spinner_tick = context.turn_time + std::chrono::milliseconds(100);
    ++state.spinner_tick;
}

void refresh_git_gutters(RunLoopState& state, DrainContext& context) {
    state.git_gutter->schedule_git_hunk_refresh_all(state.buffers, context.turn_time);
}

// A save-and-close of the only window that has just written its file ends the run here.
void drain_external_change_events(RunLoopState& state, DrainContext& context) {
    handle_external_change_events(state, state, state, state.surfaces, context.turn_time);
    // Tested after the events are handled, so a flag set while handling them takes effect in the
    // same turn. It is cleared first so that one request ends the run once, and `run_drains` then
    // returns before the completion, tooltip, definition and health steps.
    if (state.quit_after_save) {
        state.quit_after_save = false;
        context.quit = true;
    }
}

void drain_completion_replies(RunLoopState& state, DrainContext&) { drain_completion_menu(state, state); }
void drain_tooltip_replies(RunLoopState& state, DrainContext& context) {
    drain_cursor_tooltip(state, state, state, state, state, context.turn_time);
}
void drain_definition_replies(RunLoopState& state, DrainContext&) { drain_definition_reply(state, state, state, state); }

}  // namespace nembra::app
