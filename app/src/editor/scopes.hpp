#pragma once
// Which buffers belong to a workspace: a buffer joins a scope (the active workspace id, else
// the normalized root) when a window shows it while that scope is current. The saved window
// session of a workspace lists exactly its buffers.

#include <cstddef>
#include <filesystem>
#include <map>
#include <vector>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/session_capture.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {

ScopeKey current_scope_key(const ServiceState& services);
// Brings `key` to `current_scope_key`, copying nothing while it is that already.
void keep_scope_key(ScopeKey& key, const ServiceState& services);

// Records `key` for the buffer of every window (keyed by buffer id).
void record_visible_buffer_scopes(const core::Layout& layout, const std::vector<core::Buffer>& buffers,
                                  std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes, const ScopeKey& key);

// Indices, ascending, of the buffers recorded under `key`.
std::vector<std::size_t> buffers_in_scope(const std::vector<core::Buffer>& buffers,
                                          const std::map<core::BufferId, std::vector<ScopeKey>>& buffer_scopes,
                                          const ScopeKey& key);

}  // namespace nembra::app
