#pragma once
// The keymap trie: key sequences to actions. No node holds both an action and children, so no
// bound sequence is a prefix of another; `insert_binding` keeps that and never leaves a
// half-built path behind.

#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {

struct KeymapNode {
    std::optional<Action> action;
    std::unordered_map<KeyStroke, KeymapNode, KeyStrokeHash> children;
};

enum class KeymapInsertError : uint8_t {
    PrefixOfExistingBinding,
    ExtendsPastExistingBinding,
    EmptySequence,
};

std::string_view keymap_insert_error_text(KeymapInsertError e);

// Rebinding an existing sequence replaces its action. A failure leaves the trie unchanged.
std::expected<void, KeymapInsertError> insert_binding(KeymapNode& root, std::span<const KeyStroke> keys,
                                                const Action& action);

enum class KeymapStepKind : uint8_t { NotFound, Pending, Complete };

struct KeymapStep {
    KeymapStepKind kind;
    const KeymapNode* node;  // the child; null when not found
};

KeymapStep keymap_step(const KeymapNode& node, const KeyStroke& key);

struct Binding {
    std::vector<KeyStroke> keys;
    const Action* action;  // points into the trie it was collected from
};

// Appends every binding below `node`, in no particular order.
void collect_bindings(const KeymapNode& node, std::vector<Binding>& out);

}  // namespace nembra::app
