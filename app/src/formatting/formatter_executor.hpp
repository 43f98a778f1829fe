#pragma once
// Formatting off the UI thread. `FormatterExecutor` is a pool of one to four workers sharing a
// queue of 32 jobs; each job is a snapshot of one buffer, run through the formatters configured
// for its language (the first usable one runs as a contained child process), answered on a
// one-shot channel. The same record keeps one pending request per buffer (a newer request
// cancels the older), and `apply_completed_format_results`, called once per run-loop turn,
// applies every finished result that still fits its buffer as one undoable replacement.
//
// What the run loop does with an outcome that carries an edit (`take_format_outcomes`): move the
// cursor and view of every window showing that buffer with `core::remap_offset_through_format_edit`,
// record the focused window's old and new cursor on the undo step (`Buffer::set_undo_cursors`),
// and show the message. Nothing here refers to the loop's state: buffers are found through
// `BufferLookup`.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/src/config/formatters.hpp"
#include "app/src/editor/format_requests.hpp"
#include "app/src/editor/format_scope.hpp"
#include "app/src/formatting/format_error.hpp"
#include "app/src/formatting/formatter_run.hpp"
#include "core/src/buffer.hpp"
#include "core/src/text_replacement.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app::formatting {

constexpr size_t kFormatQueueCapacity = 32;

struct FormatRequest {
    FormatRequestIdentity identity;
    core::Language language = core::Language::PlainText;
    FormatScope scope;
    std::string text;  // the whole buffer, also for range requests
    std::optional<std::filesystem::path> path;
    FormatterTable definitions;
    FormatterLists lists;
};

using FormatJobResult = std::expected<FormatterOutput, FormatError>;

struct FormatJob {
    FormatRequest request;
    CancelFlag cancel;
    platform::Sender<FormatJobResult> result;
};

// The formatters of the request's language tried in order: one that is undefined, cannot
// format the current line or cannot be found or executed is passed over; the first that runs
// gives the result.
FormatJobResult run_format_request(FormatRequest request, const CancelFlag& cancel, const CancelFlag& shutdown);

// The machine's parallelism clamped to 1..=4 (1 when unknown, that is 0).
size_t formatter_worker_count(unsigned hardware_threads);

enum class FormatOutcomeKind : uint8_t { Succeeded = 0, Discarded = 1, Failed = 2 };

struct FormatOutcome {
    core::BufferId buffer_id;
    // The buffer version the applied edit was made from; only when an edit was applied.
    std::optional<uint64_t> source_revision;
    std::string message;
    std::optional<core::FormatTextEdit> edit;  // only when the text changed
    FormatOutcomeKind kind = FormatOutcomeKind::Succeeded;
};

// The live buffer with this id, or null when it is no longer open.
using BufferLookup = std::function<core::Buffer*(core::BufferId buffer_id)>;

class FormatterExecutor {
public:
    FormatterExecutor(FormatterExecutor&&) noexcept = default;
    // Not assignable: the workers of the executor assigned over would have to be stopped first.
    FormatterExecutor& operator=(FormatterExecutor&&) = delete;
    ~FormatterExecutor();

    bool running() const { return state_ == State::Running; }
    // Whether a queued run is still to report: until then no outcome can be taken.
    bool runs_queued() const { return !queued_.empty(); }

private:
    struct PendingFormat {
        platform::Receiver<FormatJobResult> receiver;
        CancelFlag cancel;
        FormatRequestIdentity identity;
        bool strip_trailing_whitespace = false;
        bool worker_gone = false;
        std::optional<FormatJobResult> result;
    };
    enum class State : uint8_t { Running, Stopped, FailedToStart };

    FormatterExecutor() = default;
    void remove_pending(core::BufferId buffer_id);

    State state_ = State::Stopped;
    std::optional<platform::Sender<FormatJob>> jobs_;
    CancelFlag shutdown_;
    std::vector<std::thread> workers_;
    FormatterTable definitions_;
    FormatterLists lists_;
    // Keyed by buffer id, so that closing or reordering buffers never moves an entry.
    std::unordered_map<core::BufferId, uint64_t> generations_;
    std::unordered_map<core::BufferId, PendingFormat> pending_;
    std::vector<core::BufferId> queued_;  // buffer ids with a pending entry, in queue order
    std::shared_ptr<const platform::Wakeup> waker_;  // signalled by every finished job

    friend FormatterExecutor start_formatter_executor(FormatterTable, FormatterLists, size_t,
                                                      std::shared_ptr<const platform::Wakeup>);
    friend void stop_formatter_executor(FormatterExecutor&);
    friend std::string queue_format_request(FormatterExecutor&, const core::Buffer&, core::Language, FormatScope,
                                            bool);
    friend bool pending_format_entry(const FormatterExecutor&, core::BufferId);
    friend bool formats_language(const FormatterExecutor&, core::Language);
    friend std::vector<FormatOutcome> apply_completed_format_results(FormatterExecutor&, const BufferLookup&);
};

// Never fails: an executor whose workers could not start refuses every request with the reason.
// A finished job signals `waker` when given.
FormatterExecutor start_formatter_executor(FormatterTable definitions, FormatterLists lists,
                                           size_t workers = formatter_worker_count(std::thread::hardware_concurrency()),
                                           std::shared_ptr<const platform::Wakeup> waker = nullptr);
// Cancels what runs, lets the workers finish and joins them. Also done on destruction.
void stop_formatter_executor(FormatterExecutor& executor);

std::vector<FormatOutcome> apply_completed_format_results(FormatterExecutor& executor, const BufferLookup& lookup);

// The formatter's output as the buffer's text: CR LF as the buffer's line ending (a lone CR is
// refused), trailing blanks removed when asked.
std::expected<std::string, std::string> prepare_formatted_text(std::string_view output, core::LineEnding line_ending,
                                                               bool strip_trailing_whitespace);
std::string format_success_message(std::string_view formatter, bool unchanged, bool range_fell_back);

}  // namespace nembra::app::formatting
