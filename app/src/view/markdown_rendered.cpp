/*
 * Identifies files by canonical path, resolved on disk at each query, so a key can only be made
 * while the file exists.
 */
#include "app/src/view/markdown_rendered.hpp"

namespace nembra::app {

std::expected<std::filesystem::path, std::error_code> markdown_render_key(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path key = std::filesystem::canonical(path, error);
    if (error) return std::unexpected(error);
    return key;
}

bool is_markdown_rendered_file(const MarkdownRenderedSet& rendered, const core::Buffer& buffer) {
    // An empty set answers without touching the file system.
    if (rendered.empty() || !buffer.path) return false;
    const auto key = markdown_render_key(*buffer.path);
    return key && rendered.contains(*key);
}

}  // namespace nembra::app
