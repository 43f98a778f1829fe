/*
 * Keeps account of which buffers belong to which scope, a scope being the active workspace or,
 * without one, the root directory. The current key is added to the buffers shown in the layout and
 * later picks out the buffers that carry it. Keys are only added here, so a buffer stays in a
 * scope after its window closes.
 */
#include "app/src/loop/scopes.hpp"

#include <algorithm>
#include <system_error>

#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {

ScopeKey current_scope_key(const ServiceState& services) {
    if (services.remembered.active_workspace_id) return *services.remembered.active_workspace_id;
    // The memo pairs a root with the key made from it, so a changed root rebuilds it.
    auto& memo = services.root_scope_key;
    // By the text: comparing paths splits both into components, on every turn.
    if (!memo || memo->first.native() != services.root.native()) memo.emplace(services.root, normalize_path_for_comparison(services.root));
    return memo->second;
}

void record_visible_buffer_scopes(const core::Layout& layout, const std::vector<core::Buffer>& buffers,
                                  std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes, const ScopeKey& key) {
    for (const core::Window* window : core::layout_leaves(layout)) {
        // Checked before the `[]` below, which would create an entry for a buffer that is gone.
        if (!core::buffer_for_id(buffers, window->buffer_id)) continue;
        std::vector<ScopeKey>& keys = buffer_scopes[window->buffer_id];
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
}

std::vector<std::size_t> buffers_in_scope(const std::vector<core::Buffer>& buffers,
                                          const std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes,
                                          const ScopeKey& key) {
    // Indexes into `buffers`, in its order; they go stale once that list shrinks or is reordered.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        auto found = buffer_scopes.find(buffers[i].id());
        if (found != buffer_scopes.end() && std::find(found->second.begin(), found->second.end(), key) != found->second.end()) {
            out.push_back(i);
        }
    }
    return out;
}

}  // namespace nembra::app
