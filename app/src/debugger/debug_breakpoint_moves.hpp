#pragma once
// Breakpoints stay on the code they were set on while their file is edited: each buffer's text
// changes since the version last followed move the breakpoints below them.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/src/state/debug_breakpoints.hpp"
#include "core/src/buffer.hpp"
#include "core/src/change_log.hpp"

namespace nembra::app {

class DebuggerState;

// A 1-based line after one text change: lines below the change move by the lines it added or
// removed, a line inside a removed span goes to the span's first line, and a line whose start
// gets whole lines inserted in front of it moves down with its text.
std::uint64_t line_after_change(std::uint64_t line, const core::TextChange& change);

// Moves one file's breakpoints through the changes; equal requested lines that result keep the
// first. True when a line moved.
bool move_breakpoints_through(std::vector<DebugBreakpoint>& list, core::ChangeLog::Range changes);

// Follows every buffer's edits since the last turn, in the session's copy when there is one
// (which then sends the moved files) or in the store.
void move_debug_breakpoints_with_edits(DebuggerState& debugger, const std::vector<core::Buffer>& buffers);

}  // namespace nembra::app
