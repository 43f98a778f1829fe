#pragma once
// Places remembered by jumps (going to a definition and the like) and the return to them.
//
// A place names its buffer by the buffer's unique id, never by its position in the buffer list:
// closing a buffer shifts the others down, and a position would then send the return into
// another file. When the buffer is gone the place falls back to its file path.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/change_log.hpp"
#include "core/src/layout.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

struct JumpLocation {
    std::optional<core::BufferId> buffer_id;      // the buffer's unique id at capture time
    std::optional<std::filesystem::path> path;   // normalized; none for a buffer without a path
    std::uint64_t cursor = 0;                    // byte offset
    core::WindowViewport viewport;
    core::WindowId window_id;
    friend bool operator==(const JumpLocation&, const JumpLocation&) = default;
};

inline constexpr std::size_t kJumpStackLimit = 100;

// Newest at the back; at most kJumpStackLimit entries, the oldest dropped first.
class DefinitionJumpStack {
public:
    void push(JumpLocation location);
    std::optional<JumpLocation> pop();
    // Puts an entry back on top after a return that failed, so that the user can retry.
    void restore(JumpLocation location) { entries_.push_back(std::move(location)); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::deque<JumpLocation>& entries() const { return entries_; }

private:
    std::deque<JumpLocation> entries_;
};

// The place of a window in its buffer. Never fails: a path that cannot be made canonical is
// recorded as stored.
JumpLocation capture_jump_location(const core::Window& window, const core::Buffer& buffer);

inline void push_jump_location(DefinitionJumpStack& stack, JumpLocation location) {
    stack.push(std::move(location));
}

// Pops the newest place and restores buffer, window, cursor and viewport, reopening the file
// when no open buffer holds it. May append to `buffers` and change `focused`; failures go to
// `status` (left untouched on success).
void return_from_definition(DefinitionJumpStack& stack, core::Layout& layout, std::vector<core::Buffer>& buffers,
                            std::size_t& focused, core::Rect area, std::string& status);

}  // namespace nembra::app
