#pragma once
// What Visual mode keeps between keys: the selection's anchor and what has been typed, and the
// last selection for reselecting it. Apart from the mode's keys, so that the editor's state can
// hold them without those.

#include <cstdint>
#include <optional>

#include "app/src/keys/keys.hpp"
#include "app/src/keys/text_object_prefix.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/text_position.hpp"

namespace nembra::app {

struct VisualState {
    std::optional<core::ByteOffset> anchor;  // absent: no selection
    std::optional<uint64_t> count;   // typed in Visual mode, apart from the Normal-mode count
    TextObjectPrefix prefix = TextObjectPrefix::None;
    bool surround_pending = false;  // after S, until the delimiter is typed
    friend bool operator==(const VisualState&, const VisualState&) = default;
};

// The selection as it was when the last Visual key was pressed, for reselecting it.
struct LastVisualSelection {
    core::BufferId buffer_id;
    core::ByteOffset anchor;
    core::ByteOffset cursor;
    uint64_t buffer_version = 0;
    Mode mode = Mode::Visual;
    friend bool operator==(const LastVisualSelection&, const LastVisualSelection&) = default;
};

// The selection as it stood when ':' was typed in a Visual mode.
struct VisualCommandOrigin {
    Mode mode = Mode::Visual;
    core::BufferId buffer_id;
    core::ByteOffset anchor;
    core::ByteOffset cursor;
    uint64_t buffer_version = 0;
    friend bool operator==(const VisualCommandOrigin&, const VisualCommandOrigin&) = default;
};

// The selection a format request covers: its kind and both ends.
struct VisualSelectionScope {
    Mode kind = Mode::Visual;
    core::ByteOffset anchor;
    core::ByteOffset cursor;
    friend bool operator==(const VisualSelectionScope&, const VisualSelectionScope&) = default;
};

}  // namespace nembra::app
