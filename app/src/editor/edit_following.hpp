#pragma once
// Every window keeps a valid place in its buffer whoever edits the text. The run loop looks
// after each key and after the workers' results: each window on an edited buffer whose cursor
// or view nobody moved since the last look follows the text through the changes made since
// then (kept before the edit, shifted after it, the same line and column inside it), lands on
// a grapheme and is clamped to the text. The Visual anchor and the last Visual selection go
// along. After a key the window the key was typed in is left to the key, which has placed it;
// so is a window that a reload put back on its line and column.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_position.hpp"
#include "core/src/window_id.hpp"

namespace nembra::app {

struct EditorState;

// What the last look saw.
struct EditFollowing {
    struct Text {
        std::uint64_t version = 0;
        core::Rope text;  // a snapshot: shares the nodes
    };
    struct Place {
        core::BufferId buffer;
        core::ByteOffset cursor;
        core::LineIndex top_line;
        core::ByteOffset top_start;  // first byte of the top line
    };
    struct Anchor {
        core::BufferId buffer;
        core::ByteOffset byte;
    };
    std::map<core::BufferId, Text> texts;
    std::map<core::WindowId, Place> windows;
    std::optional<core::WindowId> focused;
    std::optional<Anchor> anchor;
    // Windows whoever replaced their buffer's text put in place since the last look.
    std::vector<core::WindowId> placed;
};

enum class EditsBy : std::uint8_t {
    Key,      // the window focused at the last look made them and placed itself
    Workers,  // nobody placed the windows
};

void follow_edits(EditorState& editor, EditsBy by);

}  // namespace nembra::app
