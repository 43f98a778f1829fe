/*
 * Carries out one resolution against the disk: loading a file, overwriting one that is present, or
 * creating one that is missing. perform_resolution is the way in; a save is first compared with
 * the expected state, then joins plain writes in perform_verified_write, which picks
 * overwrite_present or create_missing. A disk that differs from the expected snapshot comes back
 * as a conflict carrying what was found, so the caller can ask again. An empty optional means a
 * newer sequence has taken over and the answer is not wanted; it does not mean that the disk was
 * left alone.
 */
#include "app/src/files/checked_write.hpp"

#include <fmt/format.h>

#include "core/src/path_display.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/verified_overwrite.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {

namespace {

using platform::IoError;
using platform::IoErrorKind;

// Tests for a different value, not a larger one, as the watcher can also set the counter back. The
// acquire pairs with its release store.
bool superseded(const std::atomic<std::uint64_t>& counter, std::uint64_t sequence) {
    return counter.load(std::memory_order_acquire) != sequence;
}

ResolutionOutcome conflict(DiskSnapshot found) { return ResolutionConflict{std::move(found)}; }

ResolutionOutcome failed(std::string message, IoErrorKind kind) {
    return ResolutionFailed{std::move(message), kind};
}

// For use once an overwrite has reported a change: reads the path again so the conflict shows what
// is there now. A file that has vanished by then becomes a missing snapshot, and other read errors
// become failures.
ResolutionOutcome current_disk_snapshot_for_conflict(const std::filesystem::path& path,
                                                     const std::filesystem::path& expected_path) {
    auto read = read_disk_state(path);
    if (read) return conflict(DiskSnapshot::present(std::move(*read)));
    if (read.error().kind == IoErrorKind::NotFound) return conflict(DiskSnapshot::missing(expected_path));
    return failed_outcome_from_io_error(read.error());
}

// Where a new file of this name would be created, or why it cannot be.
std::expected<std::filesystem::path, ResolutionOutcome> resolve_write_target(
    const std::filesystem::path& path) {
    if (auto refused = core::device_name_refusal(path)) return std::unexpected(failed(*refused, IoErrorKind::InvalidInput));
    auto target = core::resolve_worktree_file_path(path);
    if (!target) return std::unexpected(failed_outcome_from_io_error(worktree_error_to_io_error(target.error())));
    return *target;
}

// Replaces the contents of a file that must still be in the expected state. The disk is compared
// here first, and the expected identity, length and digest are then handed to the overwrite, which
// can itself report a change made in between.
std::optional<ResolutionOutcome> overwrite_present(const std::filesystem::path& path,
                                                   const DiskFileState& expected,
                                                   core::TextChunks contents,
                                                   const std::atomic<std::uint64_t>& counter,
                                                   std::uint64_t sequence) {
    // The identity is dereferenced for the overwrite below, so a state without one has to stop
    // here.
    if (!expected.identity)
        return failed("verified overwrite candidate lost its file identity", IoErrorKind::InvalidInput);
    auto read = read_disk_state(path);
    if (!read) {
        if (read.error().kind == IoErrorKind::NotFound) return conflict(DiskSnapshot::missing(expected.path));
        return failed_outcome_from_io_error(read.error());
    }
    // A file whose identity cannot be told counts as changed, even if its contents match.
    if (!read->identity || !same_disk_state(*read, expected)) return conflict(DiskSnapshot::present(std::move(*read)));
    // Last point at which a newer request can still prevent the write.
    if (superseded(counter, sequence)) return std::nullopt;

    auto written = core::verified_overwrite(path, expected.path, *expected.identity, expected.length,
                                            expected.digest, contents);
    if (written) {
        // The file has been written by now; only the report is dropped.
        if (superseded(counter, sequence)) return std::nullopt;
        // The new state comes from the write's own tally and identity, without another read of the
        // file.
        return ResolutionWritten{DiskFileState{written->final_path, written->tally.length, written->tally.digest,
                                               std::make_shared<const core::WorktreeFileIdentity>(written->identity),
                                               std::nullopt}};
    }
    using Kind = core::WorktreeOverwriteError::Kind;
    const auto& error = written.error();
    switch (error.kind) {
        case Kind::NotFound: return conflict(DiskSnapshot::missing(expected.path));
        case Kind::Changed: return current_disk_snapshot_for_conflict(path, expected.path);
        case Kind::Unsupported: return failed(error.text(), IoErrorKind::Unsupported);
        case Kind::UnsupportedMetadata: return failed(error.text(), IoErrorKind::Interrupted);
        default: return failed(error.text(), IoErrorKind::Other);
    }
}

// Creates a file that is expected to be absent. The contents go to a temporary file beside the
// target and are verified there, then linked to the final name without replacing anything, so the
// target never shows a half-written file and one that appears meanwhile is kept.
std::optional<ResolutionOutcome> create_missing(const std::filesystem::path& path,
                                                const std::filesystem::path& expected_path,
                                                core::TextChunks contents,
                                                const std::atomic<std::uint64_t>& counter,
                                                std::uint64_t sequence, const CheckedWriteHooks* hooks) {
    auto entry = platform::inspect_path_entry(path);
    if (!entry) return failed_outcome_from_io_error(entry.error());
    std::expected<std::filesystem::path, ResolutionOutcome> target;
    switch (*entry) {
        case platform::PathEntry::Missing: target = resolve_write_target(path); break;
        case platform::PathEntry::Other: {
            // Something exists where nothing was expected: its state is returned as the conflict
            // and nothing is written.
            auto read = read_disk_snapshot_with_retry(path);
            if (!read) return failed_outcome_from_io_error(read.error());
            return conflict(DiskSnapshot::present(std::move(read->state)));
        }
        case platform::PathEntry::Link: {
            // A dangling link: the file would be created where it points.
            auto text = platform::read_link_text(path);
            if (!text) return failed_outcome_from_io_error(text.error());
            auto pointed = text->is_relative() ? path.parent_path() / *text : *text;
            target = resolve_write_target(pointed);
            break;
        }
    }
    if (!target) return std::move(target.error());
    // The path may now lead elsewhere, for example through a link that was changed. The conflict
    // names the new target, so a later answer can be checked against that one.
    if (!core::same_path(*target, expected_path)) return conflict(DiskSnapshot::missing(*target));
    if (superseded(counter, sequence)) return std::nullopt;

    auto temp = platform::create_temporary_sibling(*target);
    if (!temp) return failed_outcome_from_io_error(temp.error());
    // Kept open, and so locked, until its name is gone.
    auto outcome = core::write_and_verify_bytes(temp->fd.get(), contents, "new file");
    // The target has not been touched yet, so removing the temporary file is all the cleanup
    // needed.
    if (!outcome.verified()) {
        (void)platform::remove_file(temp->path);
        return failed(outcome.text(), IoErrorKind::Other);
    }
    // Runs when the contents are complete but the target name is still unclaimed, the moment at
    // which another file could take it.
    if (hooks && hooks->before_link) hooks->before_link();
    auto linked = platform::link_no_replace(temp->path, *target);
    // The temporary name goes whether or not the link was made; after a successful link the
    // contents live on under the target name.
    auto removed = platform::remove_file(temp->path);
    temp->fd.reset();
    std::optional<IoError> error;
    if (!linked) error = linked.error();
    if (!removed) error = removed.error();
    if (error) {
        // Another file took the name after the inspection above. It was not replaced, and its
        // state becomes the conflict.
        if (error->kind == IoErrorKind::AlreadyExists) {
            auto state = read_disk_state(*target);
            if (!state) return failed_outcome_from_io_error(state.error());
            return conflict(DiskSnapshot::present(std::move(*state)));
        }
        return failed_outcome_from_io_error(*error);
    }
    if (superseded(counter, sequence)) return std::nullopt;

    // Read back at the target: through a link the path itself is refused by the verified read.
    auto state = read_disk_state(*target);
    if (!state) return failed_outcome_from_io_error(state.error());
    // Length and digest must match what was written; a difference means the file was altered after
    // the link, which is a conflict and not a failed write.
    if (state->length == outcome.written.length && state->digest == outcome.written.digest)
        return ResolutionWritten{std::move(*state)};
    return conflict(DiskSnapshot::present(std::move(*state)));
}

}  // namespace

ResolutionOutcome failed_outcome_from_io_error(const platform::IoError& error) {
    return failed(error.text(), error.kind);
}

// Chooses by the expected snapshot: a present state is overwritten, a missing one is created.
// Hooks matter only when creating.
std::optional<ResolutionOutcome> perform_verified_write(const std::filesystem::path& path,
                                                        const DiskSnapshot& expected,
                                                        core::TextChunks contents,
                                                        const std::atomic<std::uint64_t>& counter,
                                                        std::uint64_t sequence,
                                                        const CheckedWriteHooks* hooks) {
    // Has to come first: with unreadable and present snapshots out of the way, the std::get below
    // finds the missing case and does not throw.
    if (expected.is_unreadable())
        return failed("failed candidates cannot be overwritten", IoErrorKind::InvalidInput);
    if (auto* state = expected.state()) return overwrite_present(path, *state, contents, counter, sequence);
    const auto& missing = std::get<DiskMissing>(expected.value);
    return create_missing(path, missing.path, contents, counter, sequence, hooks);
}

std::optional<ResolutionOutcome> perform_resolution(const ResolutionRequest& request,
                                                    const CheckedWriteHooks* hooks) {
    const auto& counter = *request.write_counter;
    // A request overtaken while it waited in the queue ends here, before any disk access.
    if (superseded(counter, request.sequence)) return std::nullopt;
    const core::TextChunks contents = core::TextChunks::of(request.contents);
    if (request.kind == ResolutionKind::Write)
        return perform_verified_write(request.path, request.expected, contents, counter, request.sequence, hooks);

    const DiskFileState* expected = request.expected.state();
    // A snapshot without a file state has no path to take from it, so the requested path names the
    // missing file in a conflict.
    std::filesystem::path expected_path = expected ? expected->path : request.path;
    auto not_read = [&](const platform::IoError& error) {
        // A file that is gone is a change for the user to answer, not an I/O failure.
        if (error.kind == IoErrorKind::NotFound) return conflict(DiskSnapshot::missing(expected_path));
        return failed_outcome_from_io_error(error);
    };
    if (request.kind == ResolutionKind::Load) {
        auto read = read_disk_snapshot_with_retry(request.path);
        if (!read) return not_read(read.error());
        if (superseded(counter, request.sequence)) return std::nullopt;
        // Compared before the UTF-8 check, so a rejection is only given for the version that was
        // asked for; a newer one is a conflict whatever its bytes.
        if (!expected || !same_disk_state(read->state, *expected))
            return conflict(DiskSnapshot::present(std::move(read->state)));
        // Bytes that are not valid UTF-8 are not handed over; the caller gets a message naming the
        // file.
        if (auto bad = core::first_utf8_error(read->bytes))
            return ResolutionRejected{
                fmt::format("{} is not valid UTF-8: {}", request.path.string(), bad->message())};
        return ResolutionLoaded{std::move(read->bytes), std::move(read->state)};
    }
    // Save: the identity must be known on both sides; the modification time is not compared.
    auto read = read_disk_state(request.path);
    if (!read) return not_read(read.error());
    // Contents alone are not enough: a file replaced by an identical copy has the same length and
    // digest but another identity, and so conflicts. An expected snapshot without a file state
    // also ends as a conflict.
    bool same = expected && read->identity && expected->identity && *read->identity == *expected->identity &&
                core::same_path(read->path, expected->path) && read->length == expected->length &&
                read->digest == expected->digest;
    if (!same) return conflict(DiskSnapshot::present(std::move(*read)));
    return perform_verified_write(request.path, request.expected, contents, counter, request.sequence, hooks);
}

}  // namespace nembra::app
