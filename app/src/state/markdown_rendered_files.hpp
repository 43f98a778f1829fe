#pragma once
// Which files are shown through the Markdown renderer: a set of keys (canonical paths as text),
// so that one file opened under another name (relative, through a link) is still the same
// file, with a cache from a buffer's path to its key so drawing asks the file system once per
// path. Filled from the UI state at start-up and saved with it at exit.

#include <expected>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"

namespace nembra::app {

struct MarkdownRenderState {
    std::set<std::string> files;  // ordered by the keys' bytes
    // Paths compare component by component, so doubled separators do not matter. Only keys
    // that could be computed enter; it is never cleared.
    mutable std::map<std::filesystem::path, std::string> key_cache;
};

// Why a buffer has no Markdown key: no path, or the path could not be made canonical.
struct MarkdownKeyError {
    bool no_path = false;
    std::string text;  // the operating system's error text, when there is a path
};

MarkdownRenderState markdown_render_state_from(const std::vector<std::string>& files);
// The set as the UI state's list, in the set's order.
std::vector<std::string> markdown_rendered_list(const MarkdownRenderState& state);

std::expected<std::string, MarkdownKeyError> markdown_render_key_for_buffer(const MarkdownRenderState& state,
                                                                            const core::Buffer& buffer);
// False also when the buffer has no key.
bool is_markdown_rendered_file(const MarkdownRenderState& state, const core::Buffer& buffer);
// The new choice (true: now rendered), or the key failure with nothing changed.
std::expected<bool, MarkdownKeyError> toggle_markdown_rendered_file(MarkdownRenderState& state,
                                                                    const core::Buffer& buffer);

}  // namespace nembra::app
