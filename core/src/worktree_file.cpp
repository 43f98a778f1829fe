/*
 * Opens, identifies and reads regular files while watching for a replacement or rewrite along the
 * way. The captures, reads and the unchanged check start from one cross-checked open that ties a
 * descriptor to its final path and identity. Those that read content do so through that
 * descriptor, then query the identity and probe the path again before accepting the bytes.
 * Identity errors are used internally and converted to file errors or plain text for the callers
 * of these operations. Resolving the path of a file that does not exist yet is separate and opens
 * no file.
 */
#include "core/src/worktree_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <system_error>

#include "core/src/path_display.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/io_refusals.hpp"

namespace nembra::core {

namespace {

using Kind = WorktreeIdentityError::Kind;
using platform::UniqueHandle;

// Shared by the text functions of both error types, so the same condition reads alike whichever
// type carries it.
constexpr std::string_view kNotFoundText = "worktree path does not exist";
constexpr std::string_view kUnsupportedText = "only non-symlink regular disk files are supported";

std::unexpected<WorktreeIdentityError> fail(Kind kind) {
    return std::unexpected(WorktreeIdentityError::of(kind));
}

std::unexpected<WorktreeFileError> fail_file(const WorktreeIdentityError& e) {
    return std::unexpected(to_file_error(e));
}

// The descriptor, its final path and its identity after the open-time cross-checks.
struct CheckedOpen {
    // Kept together with the checked path, so later reads use the very file that was checked
    // instead of opening it by name again.
    UniqueHandle fd;
    std::filesystem::path final_path;
    WorktreeFileIdentity identity;
};

// Open, query, resolve the final path and check that the path and the descriptor agree on the
// file both before and after the second query.
std::expected<CheckedOpen, WorktreeIdentityError> open_and_cross_check(
    const std::filesystem::path& path) {
    auto fd = open_worktree_file_for_read(path);
    if (!fd) return std::unexpected(fd.error());
    auto a = query_worktree_file_identity(fd->get());
    if (!a) return std::unexpected(a.error());
    // The path is asked of the open descriptor, not taken from the argument, so the probes below
    // test the name reported for this very file.
    auto final_path = final_path_of_handle(fd->get());
    if (!final_path) return std::unexpected(final_path.error());
    auto probed = probe_worktree_path_identity(*final_path);
    if (!probed) return std::unexpected(probed.error());
    // An empty probe is reported as Changed rather than NotFound, because the open above had
    // already succeeded.
    if (!*probed || **probed != *a) return fail(Kind::Changed);
    // Querying the descriptor again catches a file modified while its path was being resolved and
    // probed.
    auto b = query_worktree_file_identity(fd->get());
    if (!b) return std::unexpected(b.error());
    if (*b != *a) return fail(Kind::Changed);
    auto matches = path_matches_identity(*final_path, *b);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return fail(Kind::Changed);
    return CheckedOpen{std::move(*fd), std::move(*final_path), *b};
}

// Only NotFound keeps its kind; other errors become Io and keep just their message.
WorktreeFileError from_io_error(const platform::IoError& error) {
    if (error.kind == platform::IoErrorKind::NotFound) return {WorktreeFileError::Kind::NotFound, {}};
    return WorktreeFileError::io(error.message);
}

}  // namespace

// Leaves out size and modification time, so a rewrite in place still counts as the same file,
// while another inode, a changed mode or an added hard link does not.
bool same_stable_identity(const WorktreeFileIdentity& a, const WorktreeFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.generation == b.generation &&
           a.file_type == b.file_type && a.mode == b.mode && a.link_count == b.link_count;
}

std::string fmt_worktree_file_error(const WorktreeFileError& error) {
    switch (error.kind) {
        case WorktreeFileError::Kind::NotFound: return std::string(kNotFoundText);
        case WorktreeFileError::Kind::Unsupported: return std::string(kUnsupportedText);
        case WorktreeFileError::Kind::Changed: return "worktree path changed while it was being read";
        case WorktreeFileError::Kind::Io: return error.message;
    }
    return error.message;
}

// Kind and text are derived separately: a Changed error arrives as Interrupted, with the message
// that the path changed during the read.
platform::IoError to_io_error(const WorktreeFileError& error) {
    using platform::IoErrorKind;
    IoErrorKind kind = IoErrorKind::Other;
    switch (error.kind) {
        case WorktreeFileError::Kind::NotFound: kind = IoErrorKind::NotFound; break;
        case WorktreeFileError::Kind::Unsupported: kind = IoErrorKind::Unsupported; break;
        case WorktreeFileError::Kind::Changed: kind = IoErrorKind::Interrupted; break;
        case WorktreeFileError::Kind::Io: kind = IoErrorKind::Other; break;
    }
    return platform::IoError::custom(kind, fmt_worktree_file_error(error));
}

// The detail is the whole message for Io, a suffix for UnsupportedMetadata and unused for the
// other listed kinds.
std::string WorktreeIdentityError::text() const {
    switch (kind) {
        case Kind::Io: return detail;
        case Kind::NotFound: return std::string(kNotFoundText);
        case Kind::Unsupported: return std::string(kUnsupportedText);
        case Kind::UnsupportedMetadata:
            return "worktree file has unsupported mutation metadata: " + detail;
        case Kind::Changed:
            return "worktree path or file identity changed while it was being verified";
    }
    return detail;
}

// UnsupportedMetadata folds into Unsupported and loses its detail, so a caller that wants to show
// the link count must take the text before converting.
WorktreeFileError to_file_error(const WorktreeIdentityError& error) {
    switch (error.kind) {
        case Kind::Io: return WorktreeFileError::io(error.detail);
        case Kind::NotFound: return {WorktreeFileError::Kind::NotFound, {}};
        case Kind::Unsupported:
        case Kind::UnsupportedMetadata: return {WorktreeFileError::Kind::Unsupported, {}};
        case Kind::Changed: return {WorktreeFileError::Kind::Changed, {}};
    }
    return WorktreeFileError::io(error.detail);
}

std::expected<UniqueHandle, WorktreeIdentityError> open_worktree_file_for_read(
    const std::filesystem::path& path) {
    // Refusing a link as part of the open leaves no gap between checking the name and opening it,
    // in which the file could be swapped.
    auto fd = platform::open_existing_nofollow(path, platform::OpenAccess::Read,
                                               platform::LinkRule::FinalComponent);
    if (fd) return std::move(*fd);
    const platform::IoError& error = fd.error();
    using platform::IoErrorKind;
    // NotADirectory means that a parent component is not a directory, as in a.txt/b, so no file
    // can exist at that path.
    if (error.kind == IoErrorKind::NotFound || error.kind == IoErrorKind::NotADirectory) return fail(Kind::NotFound);
    // A link in the last component, a directory, or a socket (ENXIO, which only POSIX systems give).
    if (platform::is_link_refusal(error) || error.kind == IoErrorKind::IsADirectory || platform::is_special_file_refusal(error))
        return fail(Kind::Unsupported);
    return std::unexpected(WorktreeIdentityError::io(error.message));
}

std::expected<WorktreeFileIdentity, WorktreeIdentityError> query_worktree_file_identity(platform::NativeHandle fd) {
    auto id = platform::query_file_identity(fd);
    if (!id) return std::unexpected(WorktreeIdentityError::io(id.error().message));
    // An open can succeed on something other than a regular file, such as a device, so the type is
    // checked on the descriptor itself.
    if (!id->is_regular()) return fail(Kind::Unsupported);
    return *id;
}

std::expected<std::filesystem::path, WorktreeIdentityError> final_path_of_handle(platform::NativeHandle fd) {
    auto p = platform::final_path_of_fd(fd);
    if (!p)
        return std::unexpected(WorktreeIdentityError::io(
            "could not resolve the final path from the opened descriptor: " + p.error().message));
    if (p->empty()) return std::unexpected(WorktreeIdentityError::io("opened descriptor returned an empty final path"));
    // The path is opened again by name later; a relative one would be looked up from the current
    // directory and could name an unrelated file.
    if (!p->is_absolute())
        return std::unexpected(WorktreeIdentityError::io(
            "opened descriptor does not resolve to a file system path: " + p->string()));
    return std::move(*p);
}

// Separates three outcomes: an error for Io, an empty optional when the path is missing or leads
// to an unsupported file, and the identity otherwise. Both callers here treat the empty case as a
// mismatch, so a deleted file counts as changed and not as a failed check.
std::expected<std::optional<WorktreeFileIdentity>, WorktreeIdentityError>
probe_worktree_path_identity(const std::filesystem::path& path) {
    auto fd = open_worktree_file_for_read(path);
    if (!fd) {
        if (fd.error().kind == Kind::Io) return std::unexpected(fd.error());
        return std::optional<WorktreeFileIdentity>{};
    }
    auto id = query_worktree_file_identity(fd->get());
    if (!id) {
        if (id.error().kind == Kind::Io) return std::unexpected(id.error());
        return std::optional<WorktreeFileIdentity>{};
    }
    return std::optional<WorktreeFileIdentity>{*id};
}

std::expected<bool, WorktreeIdentityError> path_matches_identity(
    const std::filesystem::path& path, const WorktreeFileIdentity& identity) {
    auto probed = probe_worktree_path_identity(path);
    if (!probed) return std::unexpected(probed.error());
    // Compares the full identity, so a changed size or modification time is a mismatch even on the
    // same inode.
    return probed->has_value() && **probed == identity;
}

std::expected<void, WorktreeIdentityError> check_hard_link_count(platform::NativeHandle fd) {
    auto id = query_worktree_file_identity(fd);
    if (!id) return std::unexpected(id.error());
    // Counts of 0 and 1 pass. From 2 on, the same data can be reached under another name, which a
    // lock keyed by path does not cover.
    if (id->link_count >= 2)
        return std::unexpected(WorktreeIdentityError{
            Kind::UnsupportedMetadata,
            fmt::format("link count {} indicates hard-link aliases that path and repository "
                        "locks cannot serialize",
                        id->link_count)});
    return {};
}

std::expected<std::string, platform::IoError> read_handle_to_end(platform::NativeHandle fd) {
    // The offset stays where an earlier read left it; without the rewind a second read would
    // return only the rest.
    if (auto r = platform::seek_to_start(fd); !r) return std::unexpected(r.error());
    return platform::read_to_end(fd);
}

// Reads no content. The result describes the file as it was during the checks and does not hold it
// in that state afterwards.
std::expected<WorktreeFileCapture, WorktreeFileError> capture_worktree_file_identity(
    const std::filesystem::path& path) {
    auto opened = open_and_cross_check(path);
    if (!opened) return fail_file(opened.error());
    return WorktreeFileCapture{std::move(opened->final_path), opened->identity};
}

// Blocks reach the sink before the closing checks, so on an error the caller must discard what the
// sink has received. A returned capture means that length, identity and path still agreed after
// the last block.
std::expected<WorktreeFileCapture, WorktreeFileError> read_worktree_file_blocks(
    const std::filesystem::path& path, const std::function<void(std::string_view)>& sink,
    const SnapshotHooks* hooks) {
    auto opened = open_and_cross_check(path);
    if (!opened) return fail_file(opened.error());
    // Runs between the opening checks and the first read, so a change made by the hook falls
    // within the span that the closing checks compare.
    if (hooks && hooks->before_read) hooks->before_read();
    if (auto r = platform::seek_to_start(opened->fd.get()); !r)
        return std::unexpected(WorktreeFileError::io(r.error().message));
    auto length = platform::read_blocks_to_end(opened->fd.get(), sink);
    if (!length) return std::unexpected(WorktreeFileError::io(length.error().message));
    // Size and modification time are part of the identity: a file that grew, shrank or was
    // rewritten during the read no longer matches.
    auto c = query_worktree_file_identity(opened->fd.get());
    if (!c) return fail_file(c.error());
    // The identity must equal the one taken at open, and the delivered bytes must add up to the
    // size: 4096 bytes delivered for a size of 5000 gives Changed.
    if (*c != opened->identity || *length != c->size)
        return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Changed, {}});
    // After another file is renamed over the path, the descriptor still refers to the old one and
    // its own queries would not show the new one, so the name is probed again.
    auto matches = path_matches_identity(opened->final_path, opened->identity);
    if (!matches) return fail_file(matches.error());
    if (!*matches) return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Changed, {}});
    return WorktreeFileCapture{std::move(opened->final_path), opened->identity};
}

std::expected<WorktreeFileSnapshot, WorktreeFileError> read_worktree_file_snapshot(
    const std::filesystem::path& path, const SnapshotHooks* hooks) {
    std::string bytes;
    auto read = read_worktree_file_blocks(path, [&](std::string_view block) { bytes.append(block); }, hooks);
    // The bytes gathered so far go away with the local string, so no partial content is returned.
    if (!read) return std::unexpected(read.error());
    return WorktreeFileSnapshot{std::move(read->final_path), std::move(bytes), read->identity};
}

// Gives true for unchanged, false for a difference and an error when the check itself could not be
// carried out. A missing file is therefore false, not an error.
std::expected<bool, std::string> check_worktree_file_unchanged(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::string_view expected_bytes) {
    auto opened = open_and_cross_check(path);
    if (!opened) {
        const auto& e = opened.error();
        if (e.kind == Kind::Io || e.kind == Kind::UnsupportedMetadata)
            return std::unexpected(e.text());
        return false;
    }
    // Only the stable fields are held against the expected identity, so a file rewritten in place
    // with the same bytes can still count as unchanged; the content comparison below decides.
    if (!same_path(opened->final_path, expected_final_path) ||
        !same_stable_identity(opened->identity, expected_identity))
        return false;
    auto bytes = read_handle_to_end(opened->fd.get());
    if (!bytes) return std::unexpected(bytes.error().message);
    auto c = query_worktree_file_identity(opened->fd.get());
    if (!c) return std::unexpected(c.error().text());
    // Full equality with the identity from this open catches a write during the read, while the
    // stable comparison ties the result to what the caller expected.
    if (*bytes != expected_bytes || *c != opened->identity ||
        !same_stable_identity(*c, expected_identity))
        return false;
    auto matches = path_matches_identity(opened->final_path, *c);
    if (!matches) return std::unexpected(matches.error().text());
    return *matches;
}

std::expected<std::filesystem::path, WorktreeFileError> resolve_worktree_file_path(
    const std::filesystem::path& path) {
    const auto name = path.filename();
    // A path such as "dir/" has an empty filename, and dots name a directory, so neither gives a
    // name for a file.
    if (name.empty() || name == "." || name == "..")
        return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Unsupported, {}});
    auto parent = path.parent_path();
    // A bare name such as new.txt has an empty parent, which canonical would reject; the current
    // directory is meant.
    if (parent.empty()) parent = ".";
    std::error_code ec;
    auto canonical_parent = std::filesystem::canonical(parent, ec);
    if (ec) return std::unexpected(from_io_error(platform::IoError::from_errno(ec.value())));
    auto parent_status = platform::status_of_path(canonical_parent);
    if (!parent_status) return std::unexpected(from_io_error(parent_status.error()));
    if (!parent_status->is_directory())
        return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Unsupported, {}});
    auto candidate = strip_verbatim_prefix(canonical_parent) / name;
    // Looks at the entry itself: following links would report a dangling one as NotFound and let
    // it pass as a free name.
    auto entry = platform::status_of_path_nofollow(candidate);
    if (entry) {
        // A dangling link is no new file: creating it would write through the link.
        if (entry->is_symlink()) return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Unsupported, {}});
        return std::unexpected(WorktreeFileError{WorktreeFileError::Kind::Changed, {}});
    }
    // NotFound is the success case; other failures leave it unknown whether the name is free.
    if (entry.error().kind == platform::IoErrorKind::NotFound) return candidate;
    return std::unexpected(WorktreeFileError::io(entry.error().message));
}

// Compares native strings component by component without asking the file system: a//b equals a/b,
// but a/b/ differs through its empty last component, and letter case counts.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return x.native() == y.native(); });
}

// Whole components must match, so /a/bc does not start with /a/b. The comparison stops at the
// shorter path, so a prefix longer than the path is left unfinished and gives false, while an
// empty prefix gives true.
bool path_starts_with(const std::filesystem::path& path, const std::filesystem::path& prefix) {
    auto [p, q] = std::mismatch(path.begin(), path.end(), prefix.begin(), prefix.end(),
                                [](const auto& x, const auto& y) { return x.native() == y.native(); });
    (void)p;
    return q == prefix.end();
}

}  // namespace nembra::core
