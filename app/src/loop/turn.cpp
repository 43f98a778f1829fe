#include <algorithm>
#include <system_error>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/debugger/debug_breakpoint_moves.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/frame_keep.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_guard.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/loop/drains.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/unsaved_recovery.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/windows/view_following.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

// Component-wise: /a covers /a and /a/b, not /ab.
bool path_within(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

void run_debugger_step(RunLoopState& state) {
    if (!state.debugger) return;
    move_debug_breakpoints_with_edits(*state.debugger, state.buffers);
    state.debugger->poll_debug_session();
    auto& notices = state.debugger->notices();
    while (!notices.empty()) {
        state.status_message = std::move(notices.front());
        notices.pop_front();
    }
}

// A stop is followed once; in Debug mode it is only remembered.
void follow_debug_stop(RunLoopState& state) {
    if (!state.debugger || !state.debugger->has_session()) return;
    std::optional<DebugStopLocation> stop = state.debugger->stopped_location();
    if (!stop || stop->path.empty() || stop->path.native().size() > 4096) return;
    if (state.last_followed_stop == stop) return;
    if (state.mode != Mode::Debug) {
        std::error_code path_error, root_error;
        std::filesystem::path path = std::filesystem::canonical(stop->path, path_error);
        std::filesystem::path root = std::filesystem::canonical(state.root, root_error);
        if (!path_error && !root_error && path_within(path, root)) {
            if (auto opened = open_file_in_window(state, state, stop->path, WindowPlacement::Focused,
                                                  AtLine{stop->line + 1});
                !opened) {
                state.status_message =
                    "Could not open debug source " + stop->path.string() + ": " + opened.error().text();
            }
        } else {
            state.status_message = "Debugger stopped outside the workspace at " + stop->path.string() + ":" +
                                   std::to_string(stop->line + 1) + "; select the frame explicitly to open it";
        }
    }
    state.last_followed_stop = stop;
}

// Input is drawn with the syntax trees edited to it, and the reparse it wants runs once the
// frame is out, so that a key never waits for it; the next frame shows the new colours.
void hold_syntax(std::vector<core::Buffer>& buffers) {
    for (core::Buffer& buffer : buffers) buffer.begin_syntax_batch();
}

// Whether a tree changed, so that a frame is due without waiting for input.
bool release_syntax(std::vector<core::Buffer>& buffers) {
    bool changed = false;
    for (core::Buffer& buffer : buffers) {
        if (!buffer.syntax_batch_open()) continue;
        const std::uint64_t generation = buffer.syntax_generation();
        buffer.end_syntax_batch();
        changed = changed || buffer.syntax_generation() != generation;
    }
    return changed;
}

// "E:" or "E" and a number and ":" begins an error.
LogLevel status_level(std::string_view text) {
    if (!text.starts_with('E')) return LogLevel::Info;
    std::size_t i = 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i < text.size() && text[i] == ':' ? LogLevel::Error : LogLevel::Info;
}

// The status line cuts a message at the screen's width; the log keeps it whole for the Logs
// screen. Every status message passes here once a turn, before it is drawn, and is logged when
// it differs from the last one logged: code that sets it again on every turn, or again after
// each key clears it, leaves one entry.
void log_status_message(QuestionQueue& questions) {
    const std::optional<std::string>& status = questions.status_message;
    if (!status || status->empty() || status == questions.logged_status) return;
    questions.logged_status = status;
    const LogSnapshot since = log_entries_since(questions.logged_sequence);
    questions.logged_sequence = since.last_sequence;
    const std::string& text = *status;
    // Code that logs a failure with its own source often shows it too, with a prefix at most.
    const bool logged = std::ranges::any_of(since.entries, [&](const LogEntry& e) {
        return !e.message.empty() && text.find(e.message) != std::string::npos;
    });
    if (logged) return;
    log_message(status_level(text), "status", text);
    questions.logged_sequence = log_entries_since(questions.logged_sequence).last_sequence;
}

std::expected<void, platform::IoError> present_next_frame(RunLoopState& state, RunLoopTerminal& terminal,
                                                        RunLoopClock& clock, const std::optional<CursorMove>& move) {
    // Drawn over the cells of the last frame, which then allocates nothing.
    ComposedFrame composed{std::move(state.frame_cells), std::nullopt, tui::CursorStyle::Block, {}};
    compose_next_frame(composed, state, clock.now(), move);
    auto written = terminal.present(composed.frame, composed.cursor, composed.style, composed.redrawn);
    state.frame_cells = std::move(composed.frame);
    if (!written) return written;
    state.frame_presented = true;
    // As composing left them: it counts rows and ends faded highlights on its way.
    keep_drawn_frame(state);
    return {};
}

// A key that only moved the cursor within the view is drawn at once, before the upkeep that
// begins the next turn (workers' results, requests, timers, which are not the key's to wait
// for). That turn still composes after its upkeep, and writes what the upkeep changed, so the
// screen shows all it took in before another key is read.
std::expected<void, platform::IoError> draw_cursor_move(RunLoopState& state, RunLoopTerminal& terminal,
                                                      RunLoopClock& clock) {
    if (!state.frame_keep.key_moved_cursor_only || !state.frame_keep.cursor_moves_only) return {};
    follow_cursor_view(state, state, state);
    const std::optional<CursorMove> move = cursor_move_after_key(state);
    if (!move) return {};
    if (auto presented = present_next_frame(state, terminal, clock, move); !presented) return presented;
    state.frame_keep.due = true;
    return {};
}

}  // namespace

std::expected<TurnEnd, platform::IoError> run_turn(RunLoopState& state, RunLoopTerminal& terminal,
                                                   RunLoopClock& clock) {
    state.frame_keep.drawn_this_turn = false;
    // What an invariant abort during this turn keeps: the text as the last turn left it.
    snapshot_unsaved_texts(state.buffers);
    // A worker that reported since the last look: what it brings is drawn this turn. One that
    // reports later signals again and ends the coming wait.
    if (state.wakeup && state.wakeup->drain_signalled()) {
        state.frame_keep.due = true;
        state.frame_keep.cursor_moves_only = false;
    }
    run_debugger_step(state);
    follow_debug_stop(state);
    keep_scope_key(state.scope_key, state);
    record_visible_buffer_scopes(state.layout, state.buffers, state.buffer_scopes, state.scope_key);

    // The question the user's last input left; the workers' results may bring another.
    const QuestionFace asked_before = asked_question_face(state);
    const bool quit = run_drains(state, clock);
    follow_edits(state, EditsBy::Workers);
    if (quit && request_quit(state, state) == LoopControl::Quit) return TurnEnd::Quit;

    log_status_message(state);

    // Drawn, and then given the keys and clicks: the same question all turn.
    ModalQuestion front = front_modal_question(state);
    // A turn that only timed out, with nothing drawn changed, leaves the screen as it is.
    if (frame_wanted(state)) {
        if (auto presented = present_next_frame(state, terminal, clock, cursor_move_since_drawn(state)); !presented)
            return std::unexpected(presented.error());
    } else {
        ++state.frame_keep.standing;
    }
    note_drawn_question(state, asked_before, clock.now());
    // A yank under a terminal-only clipboard leaves its OSC 52 sequence here; a terminal that
    // refuses it loses only the copy, so a failed write is no reason to stop.
    if (state.clipboard) {
        if (std::string control = state.clipboard->take_terminal_output(); !control.empty()) {
            (void)terminal.write_control(control);
        }
    }
    // The edits of the turn reach the servers once the frame that shows them is out.
    if (state.lsp && state.frame_presented) state.lsp->send_changes(state.buffers, clock.now());
    if (release_syntax(state.buffers) && state.wakeup) state.wakeup->signal();

    auto input = read_turn_input(state, terminal, front);
    state.turn_time = clock.now();
    if (!input) return std::unexpected(input.error());
    // Whatever came in, a key or a worker's wake, may change what the next frame shows.
    if (*input || !terminal.last_wait_timed_out()) state.frame_keep.due = true;
    if (!*input && !terminal.last_wait_timed_out()) state.frame_keep.cursor_moves_only = false;
    if (!*input) {
        // A wait that ended without input is the spinners' clock, and the time to count rows
        // off screen.
        note_input_idle(state);
        tick_surface_spinners(state);
        state.scrollbar->slice_budget = RowCountCache::kQuietSlice;
        return TurnEnd::Continue;
    }
    state.scrollbar->slice_budget = std::chrono::nanoseconds(0);
    hold_syntax(state.buffers);
    state.frame_keep.key_moved_cursor_only = false;
    const LoopControl control = dispatch_input(state, std::move(**input), front);
    follow_edits(state, EditsBy::Key);
    if (!state.frame_keep.key_moved_cursor_only) state.frame_keep.cursor_moves_only = false;
    if (control == LoopControl::Quit) return TurnEnd::Quit;
    if (auto drawn = draw_cursor_move(state, terminal, clock); !drawn) return std::unexpected(drawn.error());
    return TurnEnd::Continue;
}

}  // namespace nembra::app
