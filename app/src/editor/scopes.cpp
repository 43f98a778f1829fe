/*
 * Works out the key of the current scope and keeps, for each buffer id, the keys under which a
 * window showed that buffer. A key holds either the active workspace id or, without one, the
 * normalized root path. Recording only adds keys, and the query turns the same map back into
 * positions in the buffer list.
 */
#include "app/src/editor/scopes.hpp"

#include <algorithm>
#include <system_error>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {

namespace {

// By the text: comparing paths splits both into components, on every turn.
const std::filesystem::path& normalized_root(const ServiceState& services) {
    auto& memo = services.root_scope_key;
    // Normalizes again only when the root's text changes. The returned reference points into this
    // memo, so a later call after a root change invalidates it.
    if (!memo || memo->first.native() != services.root.native()) memo.emplace(services.root, normalize_path_for_comparison(services.root));
    return memo->second;
}

// As ==, by the text first.
bool same_scope(const ScopeKey& a, const ScopeKey& b) {
    // An id and a path never match, even when spelled alike, and the std::get calls below rely on
    // this check.
    if (a.index() != b.index()) return false;
    if (const auto* path = std::get_if<std::filesystem::path>(&a)) {
        const auto& other = std::get<std::filesystem::path>(b);
        // Different texts can still be equal paths, as "/a//b" and "/a/b" are, so only equal text
        // settles it early.
        return path->native() == other.native() || *path == other;
    }
    return std::get<std::string>(a) == std::get<std::string>(b);
}

}  // namespace

ScopeKey current_scope_key(const ServiceState& services) {
    if (services.remembered->active_workspace_id) return *services.remembered->active_workspace_id;
    return normalized_root(services);
}

void keep_scope_key(ScopeKey& key, const ServiceState& services) {
    if (const auto& id = services.remembered->active_workspace_id) {
        // A key that holds a path gives null here and is replaced by the id.
        if (const auto* held = std::get_if<std::string>(&key); !held || *held != *id) key = *id;
        return;
    }
    const std::filesystem::path& root = normalized_root(services);
    if (const auto* held = std::get_if<std::filesystem::path>(&key); !held || held->native() != root.native()) key = root;
}

void record_visible_buffer_scopes(const core::Layout& layout, const std::vector<core::Buffer>& buffers,
                                  std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes, const ScopeKey& key) {
    core::for_each_window(layout, [&](const core::Window& window) {
        // Checked before the map is indexed, which would otherwise create an empty entry for an id
        // without a buffer.
        if (!core::buffer_for_id(buffers, window.buffer_id)) return;
        std::vector<ScopeKey>& keys = buffer_scopes[window.buffer_id];
        if (std::ranges::none_of(keys, [&](const ScopeKey& k) { return same_scope(k, key); })) keys.push_back(key);
    });
}

std::vector<std::size_t> buffers_in_scope(const std::vector<core::Buffer>& buffers,
                                          const std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes,
                                          const ScopeKey& key) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        auto found = buffer_scopes.find(buffers[i].id());
        // A buffer that was never recorded is left out.
        if (found != buffer_scopes.end() && std::find(found->second.begin(), found->second.end(), key) != found->second.end()) {
            out.push_back(i);
        }
    }
    return out;
}

}  // namespace nembra::app
