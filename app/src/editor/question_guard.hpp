#pragma once
// Keys never answer a question the user did not ask for before the user has seen it. A question
// that appears on its own — opened by a worker's result, or shown when the question in front of
// it went away — takes a key (or click) only after a pause with no input of 500 ms that began
// once it was drawn: a user typing on at an ordinary pace never answers it. Each key dropped
// before that pause starts it again; dropped keys are kept away from the text as well, and the
// user is told once.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/editor/run_loop_time.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/window_id.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct RunLoopState;

// The modal questions of the run loop, in drawing order, after None (question_table.hpp).
enum class ModalQuestion : std::uint8_t {
    None,
    DiscardHunk,
    UnsavedQuit,
    OverwriteConfig,
    AiSuggestion,
    CopilotPrompt,
    ExternalChange,
};

// What the question that takes the keys asks; another face is another question to the user.
struct QuestionFace {
    ModalQuestion question = ModalQuestion::None;
    bool copy_conflict = false;  // the commander asks about a file in the way of a copy
    std::optional<core::BufferId> buffer;
    std::optional<core::WindowId> window;
    std::uint8_t phase = 0;  // of a question that can be busy or loading
    std::optional<DiskSnapshot> snapshot;
    std::optional<std::string> detail;  // the text that tells one question of a kind from another
    friend bool operator==(const QuestionFace&, const QuestionFace&) = default;
};

inline constexpr std::chrono::milliseconds kQuestionKeyDelay{500};

// The face last drawn, and the pause with no input it has seen.
struct QuestionGuard {
    QuestionFace face;
    // From the drawing or the last key dropped, whichever came later, to the last read that
    // found the terminal empty: every key typed before that read was read by it, so none was
    // typed in between.
    RunLoopClockTime quiet_since{};
    RunLoopClockTime quiet_until{};
    bool guarded = false;  // it appeared on its own
    bool told = false;     // the user was told that keys were dropped
};

// The question that takes the keys now: the front modal question, else the commander's copy
// conflict; None when nothing asks.
QuestionFace asked_question_face(const RunLoopState& state);

// After a frame is out: a question drawn for the first time is stamped with `now`. `before` is
// the face at the start of the turn, before the workers' results were taken; a face that changed
// since then, or a question the user never asks for, appeared on its own.
void note_drawn_question(RunLoopState& state, const QuestionFace& before, RunLoopClockTime now);

// The turn's read found no input, at the turn's time.
void note_input_idle(RunLoopState& state);

// Whether the turn's input is a key or click to drop, at the turn's time; tells the user once.
bool drop_early_input(RunLoopState& state, const tui::InputEvent& event);

}  // namespace nembra::app
