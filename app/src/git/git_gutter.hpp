#pragma once
// The Git gutter: per buffer, a line diff of the index against the text once the text has been
// still for a moment, drawn as marks beside the lines. Git is not part of the editor yet, so
// nothing is diffed and no buffer has marks.

#include <vector>

#include "core/src/buffer.hpp"

namespace nembra::app {

class GitGutterState {
public:
    // Called every turn: notes version changes and starts the diffs that are due.
    void schedule_git_hunk_refresh_all(const std::vector<core::Buffer>&) {}
};

}  // namespace nembra::app
