#pragma once
// Where the run loop stands in a keymap trie between keys: a view over the caller's position
// slot (null for the root), so the position outlives the view and the trie is never copied. It
// always points into the trie it was made for and returns to the root after every complete,
// failed or interrupted sequence.

#include <cstdint>
#include <optional>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {

enum class NormalKeyOutcome : uint8_t {
    CountExtended,  // the digit went into the count
    Pending,        // more keys are needed
    Complete,       // `action` is set
    Dropped,        // no binding: the caller clears its pending operator, operator count and register
};

struct NormalKeyResult {
    NormalKeyOutcome outcome;
    std::optional<Action> action;
};

enum class SurfaceKeyOutcome : uint8_t {
    Pending,     // part of a resize sequence: taken, waiting for more
    Resize,      // `direction` is set
    Dropped,     // ended a pending resize sequence without a match
    PassThrough, // not a resize key: the surface handles it
};

struct SurfaceKeyResult {
    SurfaceKeyOutcome outcome;
    Direction direction = Direction::Left;
};

class KeymapPosition {
public:
    KeymapPosition(const KeymapNode& root, const KeymapNode*& slot) : root_(&root), slot_(&slot) {}
    KeymapPosition(const KeymapNode&&, const KeymapNode*&) = delete;  // the trie must outlive the slot

    bool pending() const { return *slot_ != nullptr && *slot_ != root_; }
    void reset() { *slot_ = nullptr; }

    // One Normal-mode key (none for a terminal key without a KeyStroke). A digit extends
    // `count` as the count rules say and ends any pending sequence; an unmatched key is
    // dropped, never retried from the root.
    NormalKeyResult step_normal(const std::optional<KeyStroke>& key, std::optional<uint64_t>& count);

    // One key while a full-screen surface is open, stepped through the resize-only trie.
    SurfaceKeyResult step_surface(const std::optional<KeyStroke>& key);

private:
    const KeymapNode& current() const { return *slot_ ? **slot_ : *root_; }

    const KeymapNode* root_;
    const KeymapNode** slot_;
};

// A new root holding only the ResizeWindow bindings of `root`.
KeymapNode build_window_resize_keymap(const KeymapNode& root);

}  // namespace nembra::app
