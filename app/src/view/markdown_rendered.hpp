#pragma once
// Which files are shown through the Markdown renderer: a set of canonical paths, so that a file
// opened under another name (relative, through a link) is still the same file.

#include <expected>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/src/buffer.hpp"

namespace nembra::app {

using MarkdownRenderedSet = std::set<std::filesystem::path>;

// The key of the buffer's file in the set: its path made canonical.
std::expected<std::filesystem::path, std::error_code> markdown_render_key(const std::filesystem::path& path);

// Whether the buffer's file is in the set; false for a buffer without a path or whose path
// cannot be made canonical.
bool is_markdown_rendered_file(const MarkdownRenderedSet& rendered, const core::Buffer& buffer);

}  // namespace nembra::app
