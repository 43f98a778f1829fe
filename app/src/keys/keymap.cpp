/*
 * Stores key sequences in a trie, walks it one key at a time and lists what it holds. Insertion
 * refuses a sequence that would leave a node with both an action and children, and stepping relies
 * on this: a child's action alone tells a finished sequence from one that needs more keys.
 */
#include "app/src/keys/keymap.hpp"

namespace nembra::app {
namespace {

// `keys` is one path shared by the whole recursion. The push and pop around the call must stay
// paired, because each Binding copies the path as it stands at that moment.
void collect_from(const KeymapNode& node, std::vector<KeyStroke>& keys, std::vector<Binding>& out) {
    if (node.action) out.push_back({keys, &*node.action});
    for (const auto& [key, child] : node.children) {
        keys.push_back(key);
        collect_from(child, keys, out);
        keys.pop_back();
    }
}

}  // namespace

std::string_view keymap_insert_error_text(KeymapInsertError e) {
    switch (e) {
        case KeymapInsertError::PrefixOfExistingBinding: return "prefix of an existing longer binding";
        case KeymapInsertError::ExtendsPastExistingBinding: return "extends past an existing binding";
        case KeymapInsertError::EmptySequence: return "empty sequence";
    }
    return "";
}

std::expected<void, KeymapInsertError> insert_binding(KeymapNode& root, std::span<const KeyStroke> keys,
                                                const Action& action) {
    // Without this check an empty sequence would put the action on the root itself.
    if (keys.empty()) return std::unexpected(KeymapInsertError::EmptySequence);
    // Check the whole path before creating anything, so a failure changes nothing.
    const KeymapNode* node = &root;
    size_t existing = 0;
    // With "g g" bound, inserting "g" ends on a node with children and is a prefix; inserting "g g
    // x" meets the action at the second g and extends past it; inserting "g g" again passes and
    // replaces the action.
    for (; existing < keys.size(); ++existing) {
        auto it = node->children.find(keys[existing]);
        if (it == node->children.end()) break;
        node = &it->second;
        const bool last = existing + 1 == keys.size();
        if (!last && node->action) return std::unexpected(KeymapInsertError::ExtendsPastExistingBinding);
        if (last && !node->children.empty()) return std::unexpected(KeymapInsertError::PrefixOfExistingBinding);
    }
    KeymapNode* at = &root;
    for (const KeyStroke& k : keys) at = &at->children[k];
    at->action = action;
    return {};
}

KeymapStep keymap_step(const KeymapNode& node, const KeyStroke& key) {
    auto it = node.children.find(key);
    if (it == node.children.end()) return {KeymapStepKind::NotFound, nullptr};
    return {it->second.action ? KeymapStepKind::Complete : KeymapStepKind::Pending, &it->second};
}

void collect_bindings(const KeymapNode& node, std::vector<Binding>& out) {
    std::vector<KeyStroke> keys;
    collect_from(node, keys, out);
}

}  // namespace nembra::app
