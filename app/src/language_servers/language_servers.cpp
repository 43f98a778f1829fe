/*
 * Wraps the core LSP manager for the editor and adds the two caches that hold diagnostic marks and
 * hint texts. The open buffers enter through pump and send_changes, which pass them to the core
 * functions; the queries read the manager, with marks and hint texts going through their caches.
 * send_changes also records its time in last_sync_, which held_changes_wait measures from. The
 * manager gets its language lookup and log sink as callbacks when it is built.
 */
#include "app/src/services/language_servers.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/src/base/language_catalog.hpp"
#include "app/src/editor/diagnostic_counts.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/language_servers/diagnostic_marks.hpp"
#include "app/src/language_servers/inlay_hint_texts.hpp"
#include "app/src/language_servers/language_server_indicator.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/src/lsp/manager.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

// Error leaves the switch for the shared return, so a value outside the three cases is logged as
// an error too.
LogLevel log_level(core::LspLogLevel level) {
    switch (level) {
        case core::LspLogLevel::Info: return LogLevel::Info;
        case core::LspLogLevel::Warn: return LogLevel::Warn;
        case core::LspLogLevel::Error: break;
    }
    return LogLevel::Error;
}

// The manager asks the language of every buffer's path each turn; a path's language never
// changes, so the last few paths keep theirs. A renamed buffer asks under its new path.
class RememberedPathLanguages {
public:
    core::Language operator()(const std::filesystem::path& path) {
        const std::string& text = platform::path_text(path);
        for (const auto& [kept, language] : kept_)
            if (kept == text) return language;
        const core::Language language = detect_language_from_path(std::string_view(text));
        // Sixteen paths fill the list; after that the slots are overwritten in turn: the 17th new
        // path replaces slot 0, the 18th slot 1, and the 33rd slot 0 again.
        if (kept_.size() < kKept) kept_.emplace_back(text, language);
        else kept_[next_++ % kKept] = {text, language};
        return language;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::vector<std::pair<std::string, core::Language>> kept_;
    std::size_t next_ = 0;
};

}  // namespace

LanguageServers::LanguageServers(const LspServerTable& servers, std::shared_ptr<const platform::Wakeup> waker,
                                 core::LspClientOptions client_options)
    : manager_(std::make_unique<core::LspManager>(core::new_lsp_manager(
          lsp_server_map(servers),
          RememberedPathLanguages{},
          [](core::LspLogLevel level, std::string text) { log_message(log_level(level), "lsp", std::move(text)); },
          std::move(waker)))),
      marks_(std::make_unique<DiagnosticMarkCache>()),
      inlay_texts_(std::make_unique<InlayHintTextCache>()) {
    manager_->client_options = std::move(client_options);
}

// Defaulted here because destroying the unique_ptr members needs the complete cache types, whose
// headers are included above.
LanguageServers::~LanguageServers() = default;

void LanguageServers::pump(std::span<const core::Buffer> buffers, std::optional<std::string>& status_message) {
    core::lsp_connection_pump(*manager_, buffers, status_message);
}

void LanguageServers::send_changes(std::span<const core::Buffer> buffers, std::chrono::steady_clock::time_point now) {
    last_sync_ = now;
    core::sync_lsp_documents(*manager_, buffers, now);
}

std::optional<std::chrono::steady_clock::duration> LanguageServers::held_changes_wait() const {
    const auto due = core::lsp_held_changes_due(*manager_);
    if (!due) return std::nullopt;
    // Counted from the last send_changes, not from the present moment; a due time before that call
    // gives a negative wait.
    return *due - last_sync_;
}

void LanguageServers::saved(const core::Buffer& buffer) { core::notify_lsp_document_saved(*manager_, buffer); }

core::DocumentOutlineStatus LanguageServers::document_outline_status(const core::Buffer& buffer) const {
    return core::document_outline_status(*manager_, buffer);
}

bool LanguageServers::language_server_is_starting(const core::Buffer& buffer) const {
    return core::language_server_is_starting(*manager_, buffer);
}

std::span<const InlayText> LanguageServers::inlay_texts(const core::Buffer& buffer) const {
    return inlay_texts_->texts(*manager_, buffer);
}

// Const, yet it may rebuild an entry: the cache sits behind a pointer, so constness does not reach
// it. The same holds for inlay_texts.
const BufferDiagnosticMarks& LanguageServers::diagnostic_marks(const core::Buffer& buffer) const {
    return marks_->marks(*manager_, buffer);
}

IndicatorState LanguageServers::indicator(const core::Buffer& buffer) const {
    return language_server_indicator(*manager_, buffer);
}

void LanguageServers::shutdown() { core::shutdown_language_servers(*manager_); }

// Without language servers the counts are default ones, so callers need no check of their own.
DiagnosticCounts buffer_diagnostic_counts(const ServiceState& services, const core::Buffer& buffer) {
    return services.lsp ? services.lsp->diagnostic_marks(buffer).counts : DiagnosticCounts{};
}

}  // namespace nembra::app
