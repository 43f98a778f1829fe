/*
 * Reads and writes the editor's small state files, and turns their errors into user text and debug
 * text. A read has a size limit, and a failed one marks the path in a set shared by the whole
 * process; the writer refuses marked paths until the mark is lifted, so a file that could not be
 * read is not overwritten with defaults. Writes go to a locked temporary beside the target, which
 * then replaces it in one step. Temporaries left by processes that ended early are cleared by a
 * separate call, which recognizes them by the name pattern used here.
 */
#include "app/src/state/state_files.hpp"

#include <atomic>
#include <fmt/format.h>
#include <mutex>
#include <set>
#include <type_traits>

#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/path_utf8.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/handle.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/known_dirs.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app::state {
namespace {

namespace se = state_error;

// Every attempt to name a temporary state file takes the next value, in any thread.
std::atomic<std::uint64_t> temporary_counter{1};
constexpr unsigned kTemporaryAttempts = 256;

// Bytes that are not valid UTF-8 are replaced, so the result is for showing and must not be used
// to open the file.
std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// The operation is more than message text: read_state_file_capped compares it to learn which step
// failed, so callers pass the state_operation constants.
WorkspaceStateError io_error(const std::filesystem::path& path, std::string_view operation, platform::IoError source) {
    return {se::Io{path, operation, std::move(source)}};
}

// One overload for each kind of error, called through std::visit. There is no catch-all, so a new
// kind does not compile until both this visitor and DebugText handle it.
struct DisplayText {
    std::string operator()(const se::StateDirectoryUnavailable&) const {
        return "the OS state directory could not be resolved";
    }
    std::string operator()(const se::InvalidWorkspaceId& e) const {
        return core::quoted(e.id) + " is not a safe workspace id";
    }
    std::string operator()(const se::Oversized& e) const {
        return fmt::format("{} is {} bytes, exceeding the {} byte limit", shown(e.path), e.bytes, e.limit);
    }
    std::string operator()(const se::UnsupportedCatalogVersion& e) const {
        return fmt::format("{} has unsupported workspace catalog version {}", shown(e.path), e.version);
    }
    std::string operator()(const se::UnsupportedProfileVersion& e) const {
        return fmt::format("{} has unsupported workspace profile version {}", shown(e.path), e.version);
    }
    std::string operator()(const se::DuplicateWorkspaceId& e) const {
        return fmt::format("workspace id {} appears more than once", core::quoted(e.id));
    }
    std::string operator()(const se::UnknownActiveWorkspace& e) const {
        return fmt::format("active workspace id {} is not present in the catalog", core::quoted(e.id));
    }
    std::string operator()(const se::InvalidPersistedPath& e) const {
        return fmt::format("{} does not contain a valid persisted path", e.field);
    }
    std::string operator()(const se::InvalidSessionFocus& e) const {
        return fmt::format("focused leaf index {} is outside the {} persisted session leaves", e.focused_leaf_index,
                           e.leaf_count);
    }
    std::string operator()(const se::InvalidSessionSplit& e) const {
        return fmt::format("{} is not a valid persisted split: {}", e.field, e.reason);
    }
    std::string operator()(const se::Io& e) const {
        return fmt::format("could not {} {}: {}", e.operation, shown(e.path), e.source.text());
    }
    // The user text renders the full document error, while the debug text carries just its
    // message.
    std::string operator()(const se::Parse& e) const {
        return fmt::format("could not parse {}: {}", shown(e.path), render_toml_document_error(e.source));
    }
    std::string operator()(const se::Serialize& e) const {
        return fmt::format("could not serialize {}: {}", shown(e.path), e.source);
    }
    std::string operator()(const se::KeptUnreadable& e) const {
        return fmt::format("{} could not be read, so it is left as it is and not written this run", shown(e.path));
    }
};

std::string q(std::string_view text) { return core::quoted(text); }
std::string qp(const std::filesystem::path& path) { return core::quoted(shown(path)); }

// Writes the kind's name and its fields. Doubled braces in a format string print as single ones,
// as in "InvalidSessionFocus { focused_leaf_index: 3, leaf_count: 2 }".
struct DebugText {
    std::string operator()(const se::StateDirectoryUnavailable&) const { return "StateDirectoryUnavailable"; }
    std::string operator()(const se::InvalidWorkspaceId& e) const {
        return fmt::format("InvalidWorkspaceId {{ id: {} }}", q(e.id));
    }
    std::string operator()(const se::Oversized& e) const {
        return fmt::format("Oversized {{ path: {}, bytes: {}, limit: {} }}", qp(e.path), e.bytes, e.limit);
    }
    std::string operator()(const se::UnsupportedCatalogVersion& e) const {
        return fmt::format("UnsupportedCatalogVersion {{ path: {}, version: {} }}", qp(e.path), e.version);
    }
    std::string operator()(const se::UnsupportedProfileVersion& e) const {
        return fmt::format("UnsupportedProfileVersion {{ path: {}, version: {} }}", qp(e.path), e.version);
    }
    std::string operator()(const se::DuplicateWorkspaceId& e) const {
        return fmt::format("DuplicateWorkspaceId {{ id: {} }}", q(e.id));
    }
    std::string operator()(const se::UnknownActiveWorkspace& e) const {
        return fmt::format("UnknownActiveWorkspace {{ id: {} }}", q(e.id));
    }
    std::string operator()(const se::InvalidPersistedPath& e) const {
        return fmt::format("InvalidPersistedPath {{ field: {} }}", q(e.field));
    }
    std::string operator()(const se::InvalidSessionFocus& e) const {
        return fmt::format("InvalidSessionFocus {{ focused_leaf_index: {}, leaf_count: {} }}", e.focused_leaf_index,
                           e.leaf_count);
    }
    std::string operator()(const se::InvalidSessionSplit& e) const {
        return fmt::format("InvalidSessionSplit {{ field: {}, reason: {} }}", q(e.field), q(e.reason));
    }
    std::string operator()(const se::Io& e) const {
        return fmt::format("Io {{ path: {}, operation: {}, source: {} }}", qp(e.path), q(e.operation), q(e.source.text()));
    }
    std::string operator()(const se::Parse& e) const {
        return fmt::format("Parse {{ path: {}, source: {} }}", qp(e.path), q(e.source.message));
    }
    std::string operator()(const se::Serialize& e) const {
        return fmt::format("Serialize {{ path: {}, source: {} }}", qp(e.path), q(e.source));
    }
    std::string operator()(const se::KeptUnreadable& e) const {
        return fmt::format("KeptUnreadable {{ path: {} }}", qp(e.path));
    }
};

// The mutex guards the set; hold it for every access, since state files may be handled on more
// than one thread.
struct KeptFiles {
    std::mutex mutex;
    std::set<std::filesystem::path> paths;
};

KeptFiles& kept_files() {
    // Built on first use, which the language makes thread-safe, and kept for the rest of the
    // process.
    static KeptFiles files;
    return files;
}


}  // namespace

std::string WorkspaceStateError::text() const { return std::visit(DisplayText{}, value); }

std::string WorkspaceStateError::debug() const { return std::visit(DebugText{}, value); }

// The pointer leads into this error object, so it is valid only while the object lives and its
// value is unchanged. It is null for errors that are not about I/O.
const platform::IoError* WorkspaceStateError::io_source() const {
    const auto* io = std::get_if<se::Io>(&value);
    return io ? &io->source : nullptr;
}

void keep_unreadable_state_file(const std::filesystem::path& path) {
    KeptFiles& kept = kept_files();
    std::lock_guard lock(kept.mutex);
    // Normalizing lets "state/./ui.toml" and "state/ui.toml" count as one file. It works on the
    // text alone: links are not resolved, and a relative path does not match its absolute form.
    // The check and the removal below must normalize the same way.
    kept.paths.insert(path.lexically_normal());
}

bool is_kept_unreadable(const std::filesystem::path& path) {
    KeptFiles& kept = kept_files();
    std::lock_guard lock(kept.mutex);
    return kept.paths.contains(path.lexically_normal());
}

// Lifts the refusal, so that write_state_file_atomic accepts the path again. A path that was never
// marked is no error.
void forget_unreadable_state_file(const std::filesystem::path& path) {
    KeptFiles& kept = kept_files();
    std::lock_guard lock(kept.mutex);
    kept.paths.erase(path.lexically_normal());
}

std::string unreadable_state_notice(std::string_view problem) {
    return fmt::format("{} (the file is left as it is and not written this run)", problem);
}

// The data directory is a fallback for when no state directory can be found. The reasons for the
// two failed lookups are dropped in favour of one error.
std::expected<std::filesystem::path, WorkspaceStateError> resolve_state_directory() {
    if (auto state = platform::known_dir(platform::KnownDir::State)) return *state;
    if (auto data = platform::known_dir(platform::KnownDir::Data)) return *data;
    return std::unexpected(WorkspaceStateError{se::StateDirectoryUnavailable{}});
}

namespace {

// Keeps three outcomes apart: the bytes, an empty optional when there is no such file, and an
// error. Callers can then use defaults for a first run without mistaking a failure for one.
std::expected<std::optional<std::string>, WorkspaceStateError> read_capped(const std::filesystem::path& path,
                                                                           std::uint64_t limit) {
    auto status = platform::status_of_path(path);
    if (!status) {
        if (status.error().kind == platform::IoErrorKind::NotFound) return std::nullopt;
        return std::unexpected(io_error(path, state_operation::kReadMetadata, status.error()));
    }
    // Refuses a file known to be too large before it is opened.
    if (status->size > limit) return std::unexpected(WorkspaceStateError{se::Oversized{path, status->size, limit}});
    // A FIFO or a device in the file's place is refused here, before anything reads from it.
    auto fd = platform::open_regular_for_read(path);
    if (!fd) return std::unexpected(io_error(path, state_operation::kOpen, fd.error()));
    // The file may have grown since its size was taken, so one byte more than allowed is asked
    // for. With a limit of 10, getting 11 bytes proves it too long; the error then reports 11,
    // which is not the full size.
    auto bytes = platform::read_at_most(fd->get(), static_cast<std::size_t>(limit) + 1);
    if (!bytes) return std::unexpected(io_error(path, state_operation::kRead, bytes.error()));
    if (bytes->size() > limit) return std::unexpected(WorkspaceStateError{se::Oversized{path, bytes->size(), limit}});
    return std::move(*bytes);
}

}  // namespace

// Adds the marking to read_capped: nearly every failure, an oversized file included, blocks later
// writes to the path. A later successful read does not lift the mark; that takes
// forget_unreadable_state_file.
std::expected<std::optional<std::string>, WorkspaceStateError> read_state_file_capped(
    const std::filesystem::path& path, std::uint64_t limit) {
    auto read = read_capped(path, limit);
    // A path under something that is no directory holds no file, so there is nothing to keep.
    const platform::IoError* io = read ? nullptr : read.error().io_source();
    // The exception holds only when the status lookup itself failed this way. The same error kind
    // from opening or reading still marks the path.
    const bool no_file = io && io->kind == platform::IoErrorKind::NotADirectory &&
                         std::get<se::Io>(read.error().value).operation == state_operation::kReadMetadata;
    if (!read && !no_file) keep_unreadable_state_file(path);
    return read;
}

std::expected<std::optional<std::string>, WorkspaceStateError> read_state_file(const std::filesystem::path& path) {
    return read_state_file_capped(path, kWorkspaceStateLimit);
}

// Looks in the state directory and two folders below it, without going deeper, and returns the
// full paths of what was removed.
std::vector<std::filesystem::path> remove_abandoned_state_temporaries(const std::filesystem::path& state_dir) {
    std::vector<std::filesystem::path> removed;
    for (const std::filesystem::path& dir : {state_dir, state_dir / "workspaces", state_dir / "spell"}) {
        const auto writer = [](std::string_view name) {
            // The tag must stay the one temporary_state_file_name puts into its names, where three
            // numbers follow it: process id, counter and attempt.
            return platform::temporary_writer_pid(name, "nembra-workspaces", 3);
        };
        for (const std::string& name : platform::remove_abandoned_temporaries(dir, writer)) removed.push_back(dir / name);
    }
    return removed;
}

// For "ui.toml", process 42, counter 7 and attempt 0 this gives
// ".ui.toml.nembra-workspaces-42-7-0.tmp". It touches no files and no shared state, so equal
// arguments give equal names.
std::string temporary_state_file_name(const std::filesystem::path& target, long pid, std::uint64_t counter,
                                      unsigned attempt) {
    const std::filesystem::path name = target.filename();
    // Stands in when the target's name is empty or not UTF-8. The name need not be exact, because
    // the numbers after it tell temporaries apart.
    std::string text = "workspace-state.toml";
    if (auto exact = core::path_utf8(name); exact && !name.empty()) text = std::move(*exact);
    return fmt::format(".{}.nembra-workspaces-{}-{}-{}.tmp", text, pid, counter, attempt);
}

std::expected<void, WorkspaceStateError> write_state_file_atomic(const std::filesystem::path& path,
                                                                 std::string_view bytes) {
    // Comes first, so that a refused write creates neither a folder nor a temporary.
    if (is_kept_unreadable(path)) return std::unexpected(WorkspaceStateError{se::KeptUnreadable{path}});
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty())
        if (auto made = platform::create_private_dirs(parent); !made)
            return std::unexpected(io_error(parent, state_operation::kCreateDirectory, made.error()));
    // A bare file name has no parent, so the current directory is used. The temporary has to be in
    // the target's own directory, because a rename can't cross file systems.
    const std::filesystem::path dir = parent.empty() ? std::filesystem::path(".") : parent;

    std::filesystem::path temporary;
    platform::UniqueHandle fd;
    // Ends as soon as a file is held. Each round takes a new counter value, so a leftover with the
    // same name costs one attempt and no more.
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && !fd; ++attempt) {
        temporary = dir / temporary_state_file_name(path, platform::current_process_id(),
                                                    temporary_counter.fetch_add(1), attempt);
        // Private from the start. This mode stays when there is no target yet; an existing
        // target's mode is put on later.
        auto created = platform::create_new_file(temporary, 0600);
        if (created) {
            fd = std::move(*created);
            // Locked until it is moved or removed: the next start's settling judges by the lock.
            (void)platform::try_lock_exclusive(fd.get());
        } else if (created.error().kind != platform::IoErrorKind::AlreadyExists) {
            // A missing permission or a full disk would fail the same way again, so only a taken
            // name leads to another round.
            return std::unexpected(io_error(temporary, state_operation::kCreateTemporary, created.error()));
        }
    }
    // Reached only when all 256 names were taken, so the error is made up here and names the
    // directory, not one temporary.
    if (!fd)
        return std::unexpected(io_error(dir, state_operation::kCreateTemporary,
                                        platform::IoError::custom(platform::IoErrorKind::AlreadyExists,
                                                                  "could not reserve a temporary workspace state file")));

    // Wrapped in a lambda so that each early return passes through the one cleanup below. The
    // order matters: bytes, permissions, sync, then the move.
    const auto finish = [&]() -> std::expected<void, WorkspaceStateError> {
        if (auto wrote = platform::write_all(fd.get(), bytes); !wrote)
            return std::unexpected(io_error(temporary, state_operation::kWriteTemporary, wrote.error()));
        // The target's permissions go on before the sync, so that they are on disk with the bytes.
        if (auto target = platform::status_of_path(path))
            if (auto copied = platform::set_mode_of_fd(fd.get(), target->mode & 07777); !copied)
                return std::unexpected(io_error(temporary, state_operation::kCopyPermissions, copied.error()));
        // Without this, a crash after the move could leave the target's name on a file whose bytes
        // never reached the disk.
        if (auto synced = platform::sync_fd(fd.get()); !synced)
            return std::unexpected(io_error(temporary, state_operation::kSyncTemporary, synced.error()));
        // Until this step the old file is untouched, so an earlier failure leaves the previous
        // state in place.
        if (auto moved = platform::move_replace_durable(temporary, path); !moved)
            return std::unexpected(io_error(path, state_operation::kReplace, moved.error()));
        return {};
    };
    auto result = finish();
    if (!result) (void)platform::remove_file(temporary);  // after a replace nothing is left to remove
    // Closing lets go of the lock, so it waits until the temporary has been moved or removed;
    // otherwise a starting instance could take it for abandoned.
    fd.reset();
    return result;
}

}  // namespace nembra::app::state
