#pragma once
// The Git gutter of the editor: per buffer, the marks of its text against the file's HEAD
// version, refreshed on a worker once the text has been still for a moment, after a save or
// an external-change event, and when HEAD moves. The panes draw `hunks`.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/src/editor/run_loop_io.hpp"
#include "core/src/buffer.hpp"
#include "core/src/git/gutter_refresh.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {

class GitGutterState {
public:
    // Starts the worker; until then nothing is diffed and no buffer has marks. A worker that
    // cannot start is logged, and the buffers simply have no marks.
    void start(std::shared_ptr<const platform::Wakeup> wakeup);

    // Called every turn: takes finished results, notes version changes and starts the diffs
    // that are due.
    void schedule_git_hunk_refresh_all(const std::vector<core::Buffer>& buffers, RunLoopClockTime now);
    // A refresh of this buffer at once (after a save or a reload).
    void schedule_git_hunk_refresh(const core::Buffer& buffer, RunLoopClockTime now);

    // The marks to draw; none for a buffer not refreshed yet.
    std::span<const core::GitGutterMark> hunks(core::BufferId buffer_id) const;
    // Whether a later turn has work here without a wake: a diff waiting for the text to stand
    // still, or a buffer in a repository, whose marks are rechecked against HEAD every second.
    bool awaits_turns(std::span<const core::Buffer> buffers) const;

private:
    std::unique_ptr<core::GitGutterRefresh> refresh_;  // movable, as the state record is
};

}  // namespace nembra::app
