#pragma once
// The drain phase of a turn: what the workers and services produced since the last turn is
// taken in, in a fixed order, before anything is drawn. No step waits for a worker. Each step
// is its own function with a gate: a step whose gate is false does nothing this turn. Later
// steps see what earlier ones left, and the status line shows the last text written.

#include <span>
#include <string_view>

#include "app/src/editor/drain_context.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/rect.hpp"
#include "platform/src/console.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/src/picker/picker_job.hpp"

namespace nembra::app {

struct DrainStep {
    std::string_view name;
    bool (*gate)(const RunLoopState&);
    void (*run)(RunLoopState&, DrainContext&);
};

// Every step in the order it runs.
std::span<const DrainStep> drain_steps();

// Runs the steps whose gates hold; true when the loop is to end before drawing.
bool run_drains(RunLoopState& state, RunLoopClock& clock);

// The editor area: the screen less its last row.
core::Rect editor_area(platform::ConsoleSize screen);

// The steps, first half.
void poll_ai_suggestion(RunLoopState& state, DrainContext& context);
void expire_status_tooltip(RunLoopState& state, DrainContext& context);
void compute_focused_pane_rect(RunLoopState& state, DrainContext& context);
void take_background_parses(RunLoopState& state, DrainContext& context);
void drain_install_job(RunLoopState& state, DrainContext& context);
void activate_install(RunLoopState& state, DrainContext& context);
void report_hidden_install_step(RunLoopState& state, DrainContext& context);
void prune_window_caches(RunLoopState& state, DrainContext& context);
void drain_workspace_switch(RunLoopState& state, DrainContext& context);
void drain_workspace_catalog(RunLoopState& state, DrainContext& context);
void check_space_leader(RunLoopState& state, DrainContext& context);
void drain_formatter_outcomes(RunLoopState& state, DrainContext& context);
void pump_language_servers(RunLoopState& state, DrainContext& context);
void request_spell_checks(RunLoopState& state, DrainContext& context);
void drain_spell_results(RunLoopState& state, DrainContext& context);
void show_turn_status(RunLoopState& state, DrainContext& context);
void drain_failed_close_saves(RunLoopState& state, DrainContext& context);
void drain_save_failures(RunLoopState& state, DrainContext& context);
void take_turn_time(RunLoopState& state, DrainContext& context);
void pump_copilot_messages(RunLoopState& state, DrainContext& context);
void drain_claude_credential(RunLoopState& state, DrainContext& context);
// Second half.
void sync_copilot_prompt(RunLoopState& state, DrainContext& context);
void request_document_outline(RunLoopState& state, DrainContext& context);
void detect_focused_buffer_language(RunLoopState& state, DrainContext& context);
void refresh_tree_sitter_outline(RunLoopState& state, DrainContext& context);
void request_inlay_hints(RunLoopState& state, DrainContext& context);
void check_outline_view(RunLoopState& state, DrainContext& context);
void decide_header_row(RunLoopState& state, DrainContext& context);
void follow_views(RunLoopState& state, DrainContext& context);
void size_outline_view(RunLoopState& state, DrainContext& context);
void advance_spinner(RunLoopState& state, DrainContext& context);
void refresh_git_gutters(RunLoopState& state, DrainContext& context);
void drain_external_change_events(RunLoopState& state, DrainContext& context);
void drain_completion_replies(RunLoopState& state, DrainContext& context);
void drain_tooltip_replies(RunLoopState& state, DrainContext& context);
void drain_definition_replies(RunLoopState& state, DrainContext& context);

}  // namespace nembra::app
