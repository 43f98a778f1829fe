#pragma once
// The highlight configuration a file preview of a path is coloured with, compiled once per
// language for the session and shared with the preview threads. UI thread only.

#include <filesystem>
#include <memory>

#include "core/src/highlight.hpp"

namespace nembra::app {

// Nothing for plain text or a language without a query.
std::shared_ptr<const core::LanguageHighlight> preview_highlight_for_path(const std::filesystem::path& path);

}  // namespace nembra::app
