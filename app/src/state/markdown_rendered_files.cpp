/*
 * Decides whether a buffer is shown rendered by turning its path into one text key and looking
 * that key up in a set. Both the query and the toggle go through `markdown_render_key_for_buffer`,
 * which may write to the cache even through a const state, so calls on one state from several
 * threads need a lock around them.
 */
#include "app/src/state/markdown_rendered_files.hpp"

#include "core/src/path_display.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

MarkdownRenderState markdown_render_state_from(const std::vector<std::string>& files) {
    return MarkdownRenderState{{files.begin(), files.end()}, {}};
}

std::vector<std::string> markdown_rendered_list(const MarkdownRenderState& state) {
    return {state.files.begin(), state.files.end()};
}

std::expected<std::string, MarkdownKeyError> markdown_render_key_for_buffer(const MarkdownRenderState& state,
                                                                            const core::Buffer& buffer) {
    if (!buffer.path) return std::unexpected(MarkdownKeyError{true, {}});
    // A cached key is not checked against the disk again, so a link that changes its target later
    // keeps its old key. Failures are not cached: a path that cannot be resolved now is tried
    // again at the next call.
    if (auto cached = state.key_cache.find(*buffer.path); cached != state.key_cache.end()) return cached->second;
    auto canonical = platform::canonical_path(*buffer.path);
    if (!canonical) return std::unexpected(MarkdownKeyError{false, canonical.error().text()});
    std::string key = core::utf8_lossy(platform::path_text(core::strip_verbatim_prefix(*canonical)));
    state.key_cache.emplace(*buffer.path, key);
    return key;
}

bool is_markdown_rendered_file(const MarkdownRenderState& state, const core::Buffer& buffer) {
    // With nothing marked, the answer comes without touching the file system.
    if (state.files.empty()) return false;
    auto key = markdown_render_key_for_buffer(state, buffer);
    return key && state.files.contains(*key);
}

std::expected<bool, MarkdownKeyError> toggle_markdown_rendered_file(MarkdownRenderState& state,
                                                                    const core::Buffer& buffer) {
    auto key = markdown_render_key_for_buffer(state, buffer);
    if (!key) return std::unexpected(key.error());
    // `erase` returns the number of keys removed, 0 or 1, so it serves as the membership test too.
    if (state.files.erase(*key) > 0) return false;
    state.files.insert(std::move(*key));
    return true;
}

}  // namespace nembra::app
