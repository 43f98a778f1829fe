/*
 * Runs formatters on worker threads and brings their results back into buffers.
 * queue_format_request captures the buffer's text, version and a generation number in a job; a
 * worker runs it through run_format_request and sends the result over a channel of its own.
 * apply_completed_format_results later collects these and changes a buffer only if it still
 * matches what was captured. Workers never touch buffers; they share only the job queue and cancel
 * flags with the executor.
 */
#include "app/src/formatting/formatter_executor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "core/src/executable_lookup.hpp"
#include "app/src/formatting/formatter_args.hpp"
#include "app/src/base/language_catalog.hpp"
#include "platform/src/io_refusals.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app::formatting {

namespace {

// Shared by all workers, so it lives until the last of them has let go of it.
struct JobQueue {
    explicit JobQueue(platform::Receiver<FormatJob> receiver) : jobs(std::move(receiver)) {}
    std::mutex lock;  // held by the one idle worker that waits for the next job
    platform::Receiver<FormatJob> jobs;
};

// One flag belongs to the request and the other to the whole executor; either one ends the work.
bool cancelled(const CancelFlag& cancel, const CancelFlag& shutdown) { return cancel->load() || shutdown->load(); }

// Reasons to try the next formatter instead of failing: there is no usable program there.
bool cannot_execute(const platform::IoError& error) {
    using K = platform::IoErrorKind;
    return error.kind == K::NotFound || error.kind == K::PermissionDenied || error.kind == K::NotADirectory ||
           error.kind == K::IsADirectory || platform::is_not_a_program(error);
}

void formatter_worker_main(const std::shared_ptr<JobQueue>& queue, const CancelFlag& shutdown);

}  // namespace

// Tries the language's formatters in order until one starts, and that one's result is final, even
// if it fails. A formatter that is undefined, not installed or not executable is noted as an
// attempt and skipped. A bad template or an isolation failure ends the request at once.
FormatJobResult run_format_request(FormatRequest request, const CancelFlag& cancel, const CancelFlag& shutdown) {
    const std::string language = std::string(language_config_key(request.language));
    auto list = request.lists.find(request.language);
    const std::vector<std::string> names = list != request.lists.end() ? list->second : std::vector<std::string>{};
    std::vector<FormatterAttempt> attempts;
    // Resolved once before the loop because it reads manifests from disk, and the answer is the
    // same for each formatter.
    const std::string edition = resolve_rust_edition(request.language, request.path);

    for (const std::string& name : names) {
        if (cancelled(cancel, shutdown)) return std::unexpected(format_error::Cancelled{});
        auto found = request.definitions.find(name);
        if (found == request.definitions.end()) {
            attempts.push_back({name, "<undefined>", "formatter definition is missing"});
            continue;
        }
        const FormatterDefinition& definition = found->second;
        const std::vector<std::string>* templates = &definition.args;
        std::optional<FormatRange> range;
        bool range_fell_back = false;
        // A selection can fall back to formatting the whole buffer, which the success message then
        // mentions. A current-line request never does; it skips a formatter without range_args.
        // For any other scope the plain arguments stay in use.
        if (auto* selection = std::get_if<format_scope::Selection>(&request.scope)) {
            if (definition.range_args) {
                templates = &*definition.range_args;
                range = selection->range;
            } else {
                range_fell_back = true;
            }
        } else if (auto* line = std::get_if<format_scope::CurrentLine>(&request.scope)) {
            if (!definition.range_args) {
                attempts.push_back({name, definition.command, "current-line formatting requires range_args"});
                continue;
            }
            templates = &*definition.range_args;
            range = line->range;
        }
        // The range is empty after a fallback, so a range placeholder in the plain arguments is
        // reported as unusable.
        FormatterArgContext context{name, request.path, language, edition, range};
        auto command = expand_formatter_args(definition.command, context);
        if (!command) return std::unexpected(command.error());
        auto program = core::find_executable_on_path(*command);
        if (!program) {
            attempts.push_back({name, *command, program.error()});
            continue;
        }
        platform::ChildSpec spec;
        spec.program = *program;
        // Each template becomes exactly one argument, so a path with spaces is not split.
        for (const std::string& tmpl : *templates) {
            auto arg = expand_formatter_args(tmpl, context);
            if (!arg) return std::unexpected(arg.error());
            spec.args.push_back(std::move(*arg));
        }
        const std::string shown = formatter_command_text(*program);
        if (cancelled(cancel, shutdown)) return std::unexpected(format_error::Cancelled{});

        // Sorts a failed launch: an error ends the request, while none means the attempt was noted
        // and the loop may go on. A containment failure is tested first, so it ends the request
        // even if its error code looks like a missing program.
        auto launch_failure = [&](const platform::SpawnError& failure) -> std::optional<FormatError> {
            if (failure.stage == platform::SpawnStage::Contain) {
                return format_error::IsolationFailed{name, shown, failure.error.text()};
            }
            if (cannot_execute(failure.error)) {
                attempts.push_back({name, shown, "executable could not be launched: " + failure.error.text()});
                return std::nullopt;
            }
            return format_error::LaunchFailed{name, shown, failure.error.text()};
        };
        // The child exists but runs nothing until start(), which leaves room for one more cancel
        // check in between.
        auto child = platform::ChildProcess::spawn_held(spec);
        if (!child) {
            if (auto error = launch_failure(child.error())) return std::unexpected(std::move(*error));
            continue;
        }
        // Destroying the held child kills it before it has run anything.
        if (cancelled(cancel, shutdown)) return std::unexpected(format_error::Cancelled{name, shown});
        // Starting can fail for the same reasons as spawning, so both go through the same sorting.
        if (auto started = child->start(); !started) {
            if (auto error = launch_failure(started.error())) return std::unexpected(std::move(*error));
            continue;
        }
        FormatterProcess process{std::move(*child), name, *program, definition.timeout_ms, range_fell_back, false};
        // The text can be moved out because this path leaves the loop; no later formatter needs
        // it.
        return run_formatter(std::move(process), request.identity, std::move(request.text), cancel, shutdown);
    }
    // Also reached when the language has no list at all, and then there are no attempts to name.
    return std::unexpected(format_error::NoFormatter{language, std::move(attempts)});
}

size_t formatter_worker_count(unsigned hardware_threads) {
    // std::thread::hardware_concurrency may report 0, which becomes 1 worker; 16 becomes 4.
    return std::clamp<size_t>(hardware_threads, 1, 4);
}

namespace {

void formatter_worker_main(const std::shared_ptr<JobQueue>& queue, const CancelFlag& shutdown) {
    for (;;) {
        std::optional<FormatJob> job;
        {
            // The idle worker that holds the lock blocks in recv while the others wait for the
            // mutex. The scope ends before the job runs, so another worker can take the next job
            // meanwhile.
            std::lock_guard lock(queue->lock);
            auto next = queue->jobs.recv();
            if (!next) return;  // the queue closed
            job = std::move(*next);
        }
        // A job cancelled while it sat in the queue is answered without reading a manifest or
        // starting a process.
        FormatJobResult result = cancelled(job->cancel, shutdown)
                                     ? FormatJobResult(std::unexpected(format_error::Cancelled{}))
                                     : run_format_request(std::move(job->request), job->cancel, shutdown);
        // A request that was replaced or dropped has no receiver: its result goes nowhere.
        (void)job->result.try_send(std::move(result));
    }
}

}  // namespace

// At least one worker is needed for queued jobs to be taken; formatter_worker_count sees to that.
FormatterExecutor start_formatter_executor(FormatterTable definitions, FormatterLists lists, size_t workers,
                                           std::shared_ptr<const platform::Wakeup> waker) {
    FormatterExecutor executor;
    executor.waker_ = std::move(waker);
    executor.definitions_ = std::move(definitions);
    executor.lists_ = std::move(lists);
    executor.shutdown_ = std::make_shared<std::atomic<bool>>(false);
    auto [sender, receiver] = platform::make_bounded_channel<FormatJob>(kFormatQueueCapacity);
    auto queue = std::make_shared<JobQueue>(std::move(receiver));
    executor.jobs_.emplace(std::move(sender));
    executor.state_ = FormatterExecutor::State::Running;
    for (size_t i = 0; i < workers; ++i) {
        auto worker = platform::spawn_named_thread(fmt::format("nembra-formatter-{}", i),
                                                   [queue, shutdown = executor.shutdown_] {
                                                       formatter_worker_main(queue, shutdown);
                                                   });
        if (!worker) {
            // Stopping joins the workers already started and sets the state to Stopped.
            // FailedToStart has to be set afterwards, or queue_format_request would give the wrong
            // reason.
            stop_formatter_executor(executor);
            executor.state_ = FormatterExecutor::State::FailedToStart;
            return executor;
        }
        executor.workers_.push_back(std::move(*worker));
    }
    return executor;
}

// The order matters: the flag cancels running and queued jobs, dropping the sender wakes the
// worker blocked in recv, and only then can the joins finish. The call blocks until every worker
// has ended. Calling it again does nothing, since the worker list is then empty.
void stop_formatter_executor(FormatterExecutor& executor) {
    if (executor.shutdown_) executor.shutdown_->store(true);
    executor.jobs_.reset();
    for (std::thread& worker : executor.workers_) {
        if (worker.joinable()) worker.join();
    }
    executor.workers_.clear();
    if (executor.state_ == FormatterExecutor::State::Running) executor.state_ = FormatterExecutor::State::Stopped;
}

// Destroying a std::thread that is still joinable ends the program, so the workers are joined here
// at the latest.
FormatterExecutor::~FormatterExecutor() { stop_formatter_executor(*this); }

// Removes the buffer from pending_ and queued_ together, so the two keep naming the same buffers.
// References into the pending entry are dead after this call.
void FormatterExecutor::remove_pending(core::BufferId buffer_id) {
    auto it = pending_.find(buffer_id);
    if (it != pending_.end()) {
        // A formatter still running for it is stopped within one capture pass.
        if (!it->second.result) it->second.cancel->store(true);
        pending_.erase(it);
    }
    std::erase(queued_, buffer_id);
}

// Replaces whatever was pending for the buffer. The generation goes up and the old job is
// cancelled before the checks below, so even a refused request ends the earlier one.
std::string queue_format_request(FormatterExecutor& executor, const core::Buffer& buffer, core::Language language,
                                 FormatScope scope, bool strip_trailing_whitespace) {
    const core::BufferId id = buffer.id();
    const uint64_t generation = ++executor.generations_[id];
    executor.remove_pending(id);
    const std::string_view key = language_config_key(language);
    auto list = executor.lists_.find(language);
    if (list == executor.lists_.end() || list->second.empty()) return fmt::format("No formatter configured for {}", key);
    if (executor.state_ == FormatterExecutor::State::FailedToStart) {
        return "Could not queue formatting: could not start formatter worker";
    }
    // The order protects the last test: jobs_ is filled only after shutdown_ has been created.
    if (executor.state_ == FormatterExecutor::State::Stopped || !executor.jobs_ || executor.shutdown_->load()) {
        return "Could not queue formatting: formatter executor has stopped";
    }
    FormatRequest request{FormatRequestIdentity{id, buffer.version(), generation},
                          language,
                          std::move(scope),
                          core::fmt_buffer_text(buffer),
                          buffer.path,
                          executor.definitions_,
                          executor.lists_};
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // Room for one is enough, because a worker sends a single result per job.
    auto [result_sender, result_receiver] = platform::make_bounded_channel<FormatJobResult>(1);
    // Set before the job is handed over, so a very fast result still finds the waker in place.
    if (executor.waker_) result_receiver.set_waker(executor.waker_);
    // Copied now because the next line moves the request away.
    const FormatRequestIdentity identity = request.identity;
    // try_send does not wait for room, so a full queue becomes a status text instead of a stalled
    // caller.
    auto sent = executor.jobs_->try_send(FormatJob{std::move(request), cancel, std::move(result_sender)});
    if (!sent) {
        return sent.error().kind == platform::SendErrorKind::Full
                   ? "Could not queue formatting: formatter queue is full"
                   : "Could not queue formatting: formatter executor has stopped";
    }
    // Recorded only once the queue has accepted the job. A refused one leaves no entry behind that
    // would wait for a result forever.
    executor.pending_.emplace(
        id, FormatterExecutor::PendingFormat{std::move(result_receiver), cancel, identity, strip_trailing_whitespace,
                                             false, std::nullopt});
    executor.queued_.push_back(id);
    std::string names;
    for (const std::string& name : list->second) names += (names.empty() ? "" : ", ") + name;
    return fmt::format("Formatting queued: {} ({})", key, names);
}

// Stays true for a finished result until apply_completed_format_results has dealt with it.
bool pending_format_entry(const FormatterExecutor& executor, core::BufferId buffer_id) {
    return executor.pending_.contains(buffer_id);
}

bool formats_language(const FormatterExecutor& executor, core::Language language) {
    auto list = executor.lists_.find(language);
    return list != executor.lists_.end() && !list->second.empty();
}

// Rewrites each break in the buffer's own style and strips blanks at line ends if asked. With LF
// and stripping, "a  \r\nb\t" becomes "a\nb": the LF drops two spaces, and the final end_line
// drops the tab.
std::expected<std::string, std::string> prepare_formatted_text(std::string_view output, core::LineEnding line_ending,
                                                               bool strip_trailing_whitespace) {
    const std::string_view eol = line_ending == core::LineEnding::Crlf ? "\r\n" : "\n";
    std::string text;
    // The extra sixteenth leaves room for LF growing to CRLF: 1600 bytes get space for 100 added
    // bytes. More breaks than that only cost a reallocation.
    text.reserve(output.size() + output.size() / 16);
    size_t line_start = 0;
    auto end_line = [&](bool with_break) {
        if (strip_trailing_whitespace) {
            while (text.size() > line_start && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        }
        if (with_break) text += eol;
        line_start = text.size();
    };
    for (size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if (c == '\r') {
            // Neither dropping a lone CR nor reading it as a break would keep the output as
            // printed, so "a\rb" is refused. So is "\r\r\n", at its first CR.
            if (i + 1 >= output.size() || output[i + 1] != '\n') return std::unexpected("formatter output contains a bare carriage return");
            continue;  // the LF that follows ends the line
        }
        if (c == '\n') {
            end_line(true);
        } else {
            text += c;
        }
    }
    // The last line has no LF to end it. It is stripped too, but no break is added, so a missing
    // final newline stays missing.
    end_line(false);
    return text;
}

std::string format_success_message(std::string_view formatter, bool unchanged, bool range_fell_back) {
    std::string text = fmt::format("{}{}", unchanged ? "No formatting changes from " : "Formatted with ", formatter);
    if (range_fell_back) text += "; range unsupported, formatted whole buffer";
    return text;
}

// Takes finished results without blocking and returns one outcome for each request that ended.
// Unfinished jobs stay pending for a later call. Failures are reported before the buffer is looked
// at; a good result must then match generation, buffer and version, or it is discarded.
std::vector<FormatOutcome> apply_completed_format_results(FormatterExecutor& executor, const BufferLookup& lookup) {
    std::vector<FormatOutcome> outcomes;
    // A copy, because remove_pending erases from queued_ while this loop runs.
    const std::vector<core::BufferId> queued = executor.queued_;
    for (core::BufferId id : queued) {
        auto it = executor.pending_.find(id);
        if (it == executor.pending_.end()) continue;
        FormatterExecutor::PendingFormat& entry = it->second;
        // The receiver is read only until it has delivered or disconnected; a result held back by
        // an open undo group is already stored in the entry.
        if (!entry.result && !entry.worker_gone) {
            auto got = entry.receiver.try_recv();
            if (got) {
                entry.result = std::move(*got);
            } else if (got.error() == platform::RecvError::Disconnected) {
                entry.worker_gone = true;
            } else {
                continue;
            }
        }
        // The message is built before the call, which matters where it is taken from entry.result:
        // remove_pending destroys the entry.
        auto finish = [&](FormatOutcomeKind kind, std::string message) {
            outcomes.push_back(FormatOutcome{id, std::nullopt, std::move(message), std::nullopt, kind});
            executor.remove_pending(id);
        };
        if (entry.worker_gone) {
            finish(FormatOutcomeKind::Failed, "Formatting failed: formatter worker stopped before reporting a result");
            continue;
        }
        if (!*entry.result) {
            finish(FormatOutcomeKind::Failed, "Formatting failed: " + format_error_text(entry.result->error()));
            continue;
        }
        auto generation = executor.generations_.find(id);
        core::Buffer* buffer = lookup(id);
        // Generations are counted per buffer and outlive the pending entry, so only the latest
        // request can match.
        if (generation == executor.generations_.end() || generation->second != entry.identity.generation) {
            finish(FormatOutcomeKind::Discarded, "Formatting result discarded: request was superseded");
            continue;
        }
        if (buffer == nullptr) {
            finish(FormatOutcomeKind::Discarded, "Formatting result discarded: buffer was closed");
            continue;
        }
        if (buffer->id() != id) {
            finish(FormatOutcomeKind::Discarded, "Formatting result discarded: buffer identity changed");
            continue;
        }
        // The formatter saw the text of this version. Replacing a newer text with its output would
        // lose the edits made since.
        if (buffer->version() != entry.identity.buffer_version) {
            finish(FormatOutcomeKind::Discarded, "Formatting result discarded: buffer changed while formatting");
            continue;
        }
        // An insert or change in progress: the result waits for it to end (and is dropped then
        // if it changed the text).
        if (buffer->undo().group_open()) continue;

        // Everything still needed is taken out of the entry first, as remove_pending destroys it.
        // Up to here an open undo group leaves the entry untouched, so the next call repeats all
        // the checks.
        FormatterOutput output = std::move(**entry.result);
        const bool strip = entry.strip_trailing_whitespace;
        const uint64_t source_version = entry.identity.buffer_version;
        executor.remove_pending(id);
        auto prepared = prepare_formatted_text(output.text, buffer->line_ending, strip);
        if (!prepared) {
            outcomes.push_back(FormatOutcome{id, std::nullopt, "Formatting failed: " + prepared.error(), std::nullopt,
                                             FormatOutcomeKind::Failed});
            continue;
        }
        std::string current = core::fmt_buffer_text(*buffer);
        // Compared after breaks and blanks were adjusted, so output that differs only in those
        // leaves the buffer and its version alone.
        if (*prepared == current) {
            outcomes.push_back(FormatOutcome{id, std::nullopt,
                                             format_success_message(output.formatter, true, output.range_fell_back),
                                             std::nullopt, FormatOutcomeKind::Succeeded});
            continue;
        }
        // The old text was copied above because the edit handed to the caller needs both versions.
        // The new text is moved only after the buffer has received it.
        buffer->replace_text_range(core::ByteOffset{0}, buffer->end_byte(), *prepared);
        // The version and the edit are filled in only when the text changed; they let the caller
        // carry its positions over from the old text.
        outcomes.push_back(FormatOutcome{id, source_version,
                                         format_success_message(output.formatter, false, output.range_fell_back),
                                         core::text_edit_common_affixes(std::move(current), std::move(*prepared)),
                                         FormatOutcomeKind::Succeeded});
    }
    return outcomes;
}

}  // namespace nembra::app::formatting
