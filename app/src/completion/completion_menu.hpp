#pragma once
// The Insert-mode completion menu: candidates for the word or path before the cursor from the
// buffer's language server, a directory listing and the words of the open buffers, merged into
// one ranked list without duplicates while the slower sources answer. Typing never filters an
// open menu: any key that is not a menu key closes it, and completion is asked for again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/editor/completion_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/view/popups.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/lsp/document_requests.hpp"
#include "core/src/lsp/inline_completion.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

// Candidates are the same entry when these agree.
bool same_completion_identity(const CompletionCandidate& a, const CompletionCandidate& b);

inline constexpr std::size_t kCompletionCandidateLimit = 512;
inline constexpr std::size_t kBufferTokenLimit = 256;

struct CompletionContext {
    std::filesystem::path root;            // the base of relative paths of a buffer without a file
    core::LspManager* lsp = nullptr;       // none: no language-server source
    bool lsp_source = true;
    bool paths = true;
    bool buffer_tokens = true;
    CopilotClient* copilot = nullptr;  // none: no Copilot source
    bool copilot_source = true;
    std::uint32_t tab_width = 4;
    bool insert_spaces = true;
};

// Opens a menu for the cursor in `buffer` (one of `buffers`), or none when no source has anything
// to offer and none is still answering.
std::optional<CompletionMenu> start_completion(std::span<const core::Buffer> buffers, const core::Buffer& buffer,
                                               std::uint64_t cursor, const CompletionContext& context);

// Takes what the sources have delivered, without waiting, and merges it.
void poll_completion_sources(CompletionMenu& menu, const core::Buffer& buffer);
bool completion_sources_pending(const CompletionMenu& menu);

// The one way a batch joins the list: ranked, de-duplicated, capped, the selection kept.
void merge_completion_candidates(CompletionMenu& menu, std::vector<CompletionCandidate> batch);

std::vector<CompletionMenuRow> completion_menu_rows(const CompletionMenu& menu);

// The status shown when completion was asked for and nothing can be offered.
std::string_view no_completion_status(bool lsp_completion_enabled, bool language_server_starting);

// The selected Copilot suggestion when the server has not been told yet that it was shown in
// this menu (it is then marked as told).
std::optional<core::InlineCompletionItem> selected_completion_needing_detail(CompletionMenu& menu);

// Helpers of the language-server source.
std::optional<std::string> collapse_whitespace(std::string_view text);
bool starts_with_ignore_case(std::string_view text, std::string_view prefix);
std::optional<std::string> completion_item_detail(const core::LspCompletionItem& item);
std::vector<CompletionCandidate> map_lsp_completion_items(const core::LspCompletionResponse& response,
                                                          std::uint64_t start, std::uint64_t end);
// A Copilot item at position `index` of its reply, when both ends of its range are exact
// positions of the buffer around the cursor and its text is not empty.
std::optional<CompletionCandidate> copilot_item_to_candidate(const core::InlineCompletionItem& item,
                                                             std::uint64_t index, const core::Buffer& buffer,
                                                             std::uint64_t cursor);

// The word before the cursor: (start offset, text).
std::pair<std::uint64_t, std::string> completion_word_prefix(const core::Buffer& buffer, std::uint64_t cursor);
// Words of the buffers (the current one, one of them, first) longer than the prefix that start
// with it in any case.
std::vector<CompletionCandidate> buffer_token_candidates(std::span<const core::Buffer> buffers,
                                                         const core::Buffer& current, std::string_view prefix,
                                                         std::uint64_t start, std::uint64_t cursor);

}  // namespace nembra::app
