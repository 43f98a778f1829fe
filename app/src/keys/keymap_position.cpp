/*
 * Feeds keys to a keymap trie one at a time and keeps the place between them in the caller's slot.
 * A pending step stores the child node there, and the other outcomes clear it, so the next key
 * starts from the root. Normal mode steps the full trie and handles counts; full-screen surfaces
 * use a trie filtered down to the window resize bindings.
 */
#include "app/src/keys/keymap_position.hpp"

#include <vector>

#include "app/src/keys/key_count.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {

NormalKeyResult KeymapPosition::step_normal(const std::optional<KeyStroke>& key,
                                            std::optional<uint64_t>& count) {
    if (key) {
        // Digits are tried before the trie, so a key taken as a count digit does not reach a
        // binding, even in the middle of a sequence.
        if (auto digit = count_digit(*key, count)) {
            count = extend_count(count, *digit);
            reset();
            return {NormalKeyOutcome::CountExtended, std::nullopt};
        }
    }
    const KeymapStep step =
        key ? keymap_step(current(), *key) : KeymapStep{KeymapStepKind::NotFound, nullptr};
    switch (step.kind) {
        case KeymapStepKind::Pending:
            *slot_ = step.node;
            return {NormalKeyOutcome::Pending, std::nullopt};
        case KeymapStepKind::Complete:
            reset();
            return {NormalKeyOutcome::Complete, step.node->action};
        case KeymapStepKind::NotFound: break;
    }
    reset();
    return {NormalKeyOutcome::Dropped, std::nullopt};
}

SurfaceKeyResult KeymapPosition::step_surface(const std::optional<KeyStroke>& key) {
    // Read before the step, since `reset` clears the slot. If <C-w> starts the only resize
    // sequences, <C-w> then an unmatched x gives Pending and Dropped, while x alone gives
    // PassThrough.
    const bool was_pending = pending();
    const KeymapStep step =
        key ? keymap_step(current(), *key) : KeymapStep{KeymapStepKind::NotFound, nullptr};
    switch (step.kind) {
        case KeymapStepKind::Pending:
            *slot_ = step.node;
            return {SurfaceKeyOutcome::Pending};
        case KeymapStepKind::Complete:
            reset();
            if (step.node->action->kind == ActionKind::ResizeWindow)
                return {SurfaceKeyOutcome::Resize, step.node->action->direction};
            return {SurfaceKeyOutcome::PassThrough};
        case KeymapStepKind::NotFound: break;
    }
    reset();
    return {was_pending ? SurfaceKeyOutcome::Dropped : SurfaceKeyOutcome::PassThrough};
}

KeymapNode build_window_resize_keymap(const KeymapNode& root) {
    std::vector<Binding> bindings;
    collect_bindings(root, bindings);
    KeymapNode out;
    for (const Binding& b : bindings) {
        if (b.action->kind != ActionKind::ResizeWindow) continue;
        // Any subset of a conflict-free set is conflict-free, so a failure here means the source
        // trie broke its own rule. The insertion is the argument of the check, so removing the
        // check would leave `out` empty.
        platform::invariant(insert_binding(out, b.keys, *b.action).has_value(),
                            "filtered configured bindings remain conflict-free");
    }
    return out;
}

}  // namespace nembra::app
