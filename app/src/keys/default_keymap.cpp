/*
 * Turns the default keys of the action rows into a list of bindings, made once, and builds a new
 * keymap tree from that list on each call, treating key text that does not parse or cannot be
 * inserted as a broken invariant.
 */
#include "app/src/keys/default_keymap.hpp"

#include <string>
#include <vector>

#include "app/src/keys/key_notation.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

// The rows' keys in row order, each with the row's action.
std::vector<DefaultBinding> bindings_of_rows() {
    std::vector<DefaultBinding> out;
    for (const ActionRow& row : action_rows())
        for (std::string_view keys : row.default_keys)
            if (!keys.empty()) out.push_back({keys, row.action});
    return out;
}

}  // namespace

std::span<const DefaultBinding> default_bindings() {
    // Static, so the returned span stays valid after the call.
    static const std::vector<DefaultBinding> bindings = bindings_of_rows();
    return bindings;
}

KeymapNode build_default_keymap() {
    KeymapNode root;
    for (const DefaultBinding& b : default_bindings()) {
        auto keys = parse_key_sequence(b.keys);
        platform::invariant(keys.has_value(), "default key bindings are written in valid notation");
        auto inserted = insert_binding(root, *keys, b.action);
        // The insertion error's own text goes into the message, so the failure says what kind of
        // conflict a row caused.
        if (!inserted) {
            const std::string sentence = "default key bindings are conflict-free (" +
                                         std::string(keymap_insert_error_text(inserted.error())) +
                                         ")";
            platform::invariant_failure(sentence);
        }
    }
    return root;
}

}  // namespace nembra::app
