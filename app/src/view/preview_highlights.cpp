/*
 * Detects a path's language from its text alone, without opening the file here, and returns the
 * shared highlight configuration looked up for that language.
 */
#include "app/src/view/preview_highlights.hpp"

#include "app/src/base/language_catalog.hpp"
#include "core/src/highlight_cache.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

std::shared_ptr<const core::LanguageHighlight> preview_highlight_for_path(const std::filesystem::path& path) {
    const std::string text = platform::path_text(path);
    return core::shared_highlight_config(detect_language_from_path(std::optional<std::string_view>(text)));
}

}  // namespace nembra::app
