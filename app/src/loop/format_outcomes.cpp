/*
 * Brings finished formatter runs into the editor's state. take_format_outcomes notes every
 * window's place while the old text still stands, applies the results, and then handles the
 * outcomes one by one: windows and loop positions are carried through the edit, a waiting save
 * continues, and the status is chosen. Positions are mapped only when they belong to the revision
 * the edit was computed from. The save comes after the mapping and also runs for outcomes that
 * changed no text.
 */
#include "app/src/loop/format_outcomes.hpp"

#include <algorithm>
#include <vector>

#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_services.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/editor/window_places.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/modes/visual.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Failed leaves the switch and shares the final return, so a value outside the enum also counts as
// an error.
TurnStatusSeverity severity_of(formatting::FormatOutcomeKind kind) {
    switch (kind) {
        case formatting::FormatOutcomeKind::Succeeded: return TurnStatusSeverity::Info;
        case formatting::FormatOutcomeKind::Discarded: return TurnStatusSeverity::Warning;
        case formatting::FormatOutcomeKind::Failed: break;
    }
    return TurnStatusSeverity::Error;
}

// The positions the run loop keeps itself: Visual anchors, saved selections, the prompt's start.
void carry_loop_positions(EditorState& editor, ViewState& view, core::Buffer& buffer, const core::FormatTextEdit& edit,
                          std::uint64_t source_revision) {
    // Maps an old offset through the edit, then lets a scratch cursor settle it where a
    // Normal-mode cursor may stand in the new text. The buffer must already hold the formatted
    // text.
    auto remap = [&](core::ByteOffset offset) {
        core::Cursor placed;
        core::place_cursor_normal(placed, buffer, core::remap_offset_through_format_edit(edit, offset));
        return placed.byte;
    };
    core::Window* focused = focused_window_of(editor);
    const bool focused_shows = focused && focused->buffer_id == buffer.id();
    if (focused_shows) {
        // A recording in progress takes the formatted text as its new starting version.
        if (editor.change_recorder->recording) editor.change_recorder->start_version = buffer.version();
        if (is_visual_mode(editor.mode) && editor.visual.anchor) editor.visual.anchor = remap(*editor.visual.anchor);
    }
    if (auto& origin = editor.visual_command_origin; origin && origin->buffer_id == buffer.id()) {
        // The edit's offsets fit only the revision it was computed from. If that is 12, an origin
        // taken at 12 is mapped and stamped with the buffer's new version, while one taken at 11
        // keeps its positions.
        if (origin->buffer_version == source_revision) {
            origin->anchor = remap(origin->anchor);
            origin->cursor = remap(origin->cursor);
            origin->buffer_version = buffer.version();
        }
        // Overwrites the anchor mapped above with the origin's own, so the anchor is never mapped
        // twice.
        editor.visual.anchor = origin->anchor;
    }
    carry_last_visual_selection(editor.last_visual_selection, buffer, edit, source_revision);
    if (focused_shows && editor.command_prompt) {
        CommandLine& prompt = *editor.command_prompt;
        prompt.saved_cursor = remap(core::ByteOffset{prompt.saved_cursor}).value();
        // Matches found in the old text no longer line up, so the search or the substitute preview
        // is run again from the mapped start.
        if (prompt.is_search()) {
            execute_search_pattern(prompt, buffer, *focused, editor.search);
            if (focused->cursor.byte != core::ByteOffset{prompt.saved_cursor}) view.view_request = ViewRequest::CentreIfOffscreen;
        } else {
            update_substitute_preview(prompt, buffer, *focused, editor.search);
        }
        show_search_state(editor.search, view);
    }
}

// A save that waited for this buffer's format run goes on now: with the formatted text, or, when
// formatting failed or its result was dropped, with the text as it is.
std::optional<std::string> continue_waiting_save(EditorState& editor, ServiceState& services,
                                                 const formatting::FormatOutcome& outcome) {
    auto it = services.pending_writes->find(outcome.buffer_id);
    if (it == services.pending_writes->end() || it->second.state != PendingWrite::State::WaitingForFormatter)
        return std::nullopt;
    // The entry is moved out and erased before a write function runs, so neither finds this save
    // still waiting.
    PendingWrite waiting = std::move(it->second);
    services.pending_writes->erase(it);
    std::string text =
        outcome.kind != formatting::FormatOutcomeKind::Succeeded
            ? write_unformatted(editor, services, outcome.buffer_id, waiting.close_after_save, waiting.window_id,
                                std::move(waiting.expected_snapshot), outcome.message)
            : start_verified_write(editor, services, outcome.buffer_id, waiting.close_after_save, waiting.window_id,
                                   std::move(waiting.expected_snapshot));
    // Neither write function takes the quit flag, so it is passed on separately once the write has
    // been requested.
    if (waiting.quit_after_save && waiting.window_id)
        quit_after_pending_write(services, outcome.buffer_id, *waiting.window_id);
    return text;
}

}  // namespace

void take_format_outcomes(EditorState& editor, ViewState& view, ServiceState& services,
                          std::optional<TurnStatus>& turn_status) {
    if (!services.formatter || !services.formatter->runs_queued()) return;
    // Must be taken before the next statement, which changes the buffers' text.
    const std::vector<WindowPlace> places = window_places(editor);
    const std::vector<formatting::FormatOutcome> outcomes = formatting::apply_completed_format_results(
        *services.formatter, [&](core::BufferId id) { return core::buffer_for_id(editor.buffers, id); });
    for (const formatting::FormatOutcome& outcome : outcomes) {
        if (outcome.edit && outcome.source_revision) {
            if (core::Buffer* buffer = core::buffer_for_id(editor.buffers, outcome.buffer_id)) {
                carry_windows(places, *buffer, *outcome.edit);
                carry_loop_positions(editor, view, *buffer, *outcome.edit, *outcome.source_revision);
            }
        }
        std::optional<std::string> save_text = continue_waiting_save(editor, services, outcome);

        const TurnStatusSeverity severity = severity_of(outcome.kind);
        switch (severity) {
            case TurnStatusSeverity::Error:
                log_message(LogLevel::Error, "format", outcome.message);
                turn_status = TurnStatus{outcome.message, severity};
                break;
            case TurnStatusSeverity::Warning:
                log_message(LogLevel::Warn, "format", outcome.message);
                // A warning replaces an info message or an earlier warning but not an error: after
                // an error and then a warning, the error stays.
                if (!turn_status || turn_status->severity != TurnStatusSeverity::Error)
                    turn_status = TurnStatus{outcome.message, severity};
                break;
            case TurnStatusSeverity::Info:
                if (!turn_status) turn_status = TurnStatus{outcome.message, severity};
                break;
        }
        // Replaces even the error this same outcome has just set. It is stored as Info, so a later
        // outcome's warning or error in the same turn can still take its place.
        if (save_text) turn_status = TurnStatus{std::move(*save_text), TurnStatusSeverity::Info};
    }
}

}  // namespace nembra::app
