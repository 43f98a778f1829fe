/*
 * Finds the highlight configuration for a path by its language and keeps each one for the life of
 * the process.
 */
#include "app/src/picker/preview_highlights.hpp"

#include <map>

#include "app/src/config/language_catalog.hpp"

namespace nembra::app {

std::shared_ptr<const core::LanguageHighlight> preview_highlight_for_path(const std::filesystem::path& path) {
    static std::map<core::Language, std::shared_ptr<const core::LanguageHighlight>> configs;
    const std::string text = path.native();
    const core::Language language = detect_language_from_path(std::optional<std::string_view>(text));
    // A language without a configuration keeps its null entry, so the lookup is not repeated. The
    // map has no lock: calls must not overlap.
    auto [it, fresh] = configs.try_emplace(language);
    if (fresh)
        if (auto config = core::highlight_config_for_language(language))
            it->second = std::make_shared<const core::LanguageHighlight>(std::move(*config));
    return it->second;
}

}  // namespace nembra::app
