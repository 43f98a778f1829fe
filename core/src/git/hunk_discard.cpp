/*
 * Puts one hunk's old lines back into a worktree file, and refuses if the file or the Git index
 * differs from what the request's view recorded. The main entry opens the file, takes the file's
 * lock and then the index's, runs the preparation twice, claims the transaction and writes the
 * bytes computed by the second pass. Preparation rebuilds the view from current data and splices
 * the hunk in memory, so nothing is written until each check has passed. Small helpers translate
 * the failures of the file checks, locks and write into one error type. Cancellation is polled
 * between the stages and cannot take effect once the claim has succeeded.
 */
#include "core/src/git/hunk_discard.hpp"

#include <fmt/format.h>

#include <optional>

#include "core/src/git/lock_file.hpp"
#include "core/src/text_escape.hpp"

namespace nembra::core {
namespace {

using DK = GitHunkDiscardError::Kind;
using IK = WorktreeIdentityError::Kind;

std::unexpected<GitHunkDiscardError> fail(DK kind, std::string detail = {}, std::string second = {}) {
    GitHunkDiscardError e;
    e.kind = kind;
    e.detail = std::move(detail);
    e.second = std::move(second);
    return std::unexpected(std::move(e));
}
std::unexpected<GitHunkDiscardError> fail_view(GitHunkError::Kind kind, std::string detail = {}) {
    GitHunkDiscardError e;
    e.kind = DK::View;
    e.view = {kind, std::move(detail)};
    return std::unexpected(std::move(e));
}
std::unexpected<GitHunkDiscardError> fail_stale(GitHunkStaleness staleness) {
    GitHunkDiscardError e;
    e.kind = DK::Stale;
    e.staleness = staleness;
    return std::unexpected(std::move(e));
}
// The three flags are index, filters and worktree in that order, so only the worktree is reported
// as changed.
std::unexpected<GitHunkDiscardError> worktree_stale() { return fail_stale({false, false, true}); }

// Keeps the path of the lock file in the way beside the text, so a caller can act on it without
// parsing the message.
std::unexpected<GitHunkDiscardError> lock_refused(DK kind, const GitLockRefusal& refusal) {
    auto refused = fail(kind, refusal.text);
    refused.error().held_lock = refusal.held;
    return refused;
}

// How a failed check of the file becomes the discard's failure.
std::unexpected<GitHunkDiscardError> check_failure(const WorktreeIdentityError& e) {
    switch (e.kind) {
        case IK::Io: return fail_view(GitHunkError::Kind::ResolvePath, e.detail);
        // A file that is gone and a file that was altered are the same to the user: the view they
        // chose the hunk from no longer describes it.
        case IK::NotFound:
        case IK::Changed: return worktree_stale();
        case IK::Unsupported: return fail_view(GitHunkError::Kind::NotRegularFile);
        case IK::UnsupportedMetadata: return fail(DK::UnsafeMetadata, e.detail);
    }
    return worktree_stale();
}

std::unexpected<GitHunkDiscardError> check_text_failure(std::string_view bytes) {
    // NUL bytes are tested first, so content with both a NUL and bad UTF-8 is reported as binary.
    if (has_nul_byte(bytes)) return fail_view(GitHunkError::Kind::Binary);
    return fail_view(GitHunkError::Kind::NonUtf8);
}
bool text_ok(std::string_view bytes) { return !has_nul_byte(bytes) && is_valid_utf8(bytes); }

// Identity equal to `expected`, and the path still names the handle's file.
std::optional<std::unexpected<GitHunkDiscardError>> check_still_bound(const WorktreeMutationHandle& handle,
                                                                      const WorktreeFileIdentity& expected) {
    if (auto links = check_hard_link_count(handle.fd.get()); !links) return check_failure(links.error());
    auto id = query_worktree_file_identity(handle.fd.get());
    if (!id) return check_failure(id.error());
    // Identity is read through the descriptor, which goes on referring to the opened file after a
    // rename. The path therefore needs its own comparison below: if another file was moved over
    // it, the descriptor alone would still look unchanged.
    if (*id != expected) return worktree_stale();
    auto bound = final_path_matches_handle(handle);
    if (!bound) return check_failure(bound.error());
    if (!*bound) return worktree_stale();
    return std::nullopt;
}

// How a failed write of the file becomes the discard's failure.
std::unexpected<GitHunkDiscardError> write_failure(const WorktreeOverwriteError& e) {
    using OK = WorktreeOverwriteError::Kind;
    switch (e.kind) {
        // These two kinds ask the user for a fresh view, while the ones below say what became of
        // the file's bytes: put back, in doubt, or never changed.
        case OK::NotFound:
        case OK::Changed: return worktree_stale();
        case OK::Unsupported: return fail_view(GitHunkError::Kind::NotRegularFile);
        case OK::UnsupportedMetadata: return fail(DK::UnsafeMetadata, e.detail);
        case OK::RolledBack: return fail(DK::Restored, e.detail);
        case OK::Indeterminate: return fail(DK::InDoubt, e.detail, "the file could not be read back");
        case OK::RollbackFailed: return fail(DK::InDoubt, e.detail, e.rollback_problem);
        case OK::Io: return fail(DK::Write, e.detail);
    }
    return fail(DK::Write, e.text());
}

}  // namespace

// Joins context and added rows, which is the text the worktree must hold at the hunk's place
// before it may be reversed.
std::string hunk_new_side_text(const GitHunk& hunk) {
    std::string out;
    for (const auto& row : hunk.rows)
        if (row.kind != GitHunkRowKind::Removed) out += row.text;
    return out;
}

std::expected<std::string, std::string> reverse_git_hunk(std::string_view w, const GitHunk& hunk) {
    // Byte offset of each line start plus the end of the text, so line n spans bounds[n] to
    // bounds[n + 1]. "a\nb\n" gives 0, 2, 4, and an empty file gives just 0.
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == '\n') bounds.push_back(i + 1);
    // Without a final newline the last line still needs an end: "a\nb" has 0 and 2 so far and
    // gains 3.
    if (bounds.back() != w.size()) bounds.push_back(w.size());
    if (hunk.new_start >= bounds.size()) return std::unexpected("new hunk range starts beyond the worktree file");
    if (hunk.new_end >= bounds.size()) return std::unexpected("new hunk range ends beyond the worktree file");
    const std::size_t a = bounds[hunk.new_start], b = bounds[hunk.new_end];
    // The order test must come first, because b - a is unsigned and would wrap around.
    if (b < a || w.substr(a, b - a) != hunk_new_side_text(hunk))
        return std::unexpected("hunk context no longer matches the worktree file");
    // An upper bound for the reservation, since it also counts the added rows that are left out.
    std::size_t rows = 0;
    for (const auto& row : hunk.rows) rows += row.text.size();
    std::string out;
    out.reserve(w.size() + rows);
    out += w.substr(0, a);
    for (const auto& row : hunk.rows)
        if (row.kind != GitHunkRowKind::Added) out += row.text;
    out += w.substr(b);
    return out;
}

// Runs with both lock files held by the caller and writes nothing. It returns the bytes it read,
// the bytes to write and the identity they belong to, so the caller can tie the write to exactly
// this state.
std::expected<PreparedHunkDiscard, GitHunkDiscardError> prepare_hunk_discard(const HunkDiscardRequest& request,
                                                                             git_repository* repo,
                                                                             const WorktreeMutationHandle& handle) {
    const auto& recorded = request.view.fingerprint.worktree_identity;
    if (auto links = check_hard_link_count(handle.fd.get()); !links) return check_failure(links.error());
    if (auto id = query_worktree_file_identity(handle.fd.get()); !id) return check_failure(id.error());
    auto original = read_under_mutation_handle(handle, recorded);
    if (!original) return check_failure(original.error());
    if (!text_ok(*original)) return check_text_failure(*original);
    auto snapshot = read_git_index_stable(repo);
    if (!snapshot) return fail(DK::IndexRead, snapshot.error());
    if (!*snapshot) return fail(DK::IndexRead, "Git index disappeared while locked");
    // The view is rebuilt from the bytes just read through the handle, not from a second opening
    // of the path, so the hunk offsets found below fit `original`.
    auto fresh = build_git_hunk_view(repo, **snapshot, handle.final_path, *original, recorded);
    if (!fresh) {
        GitHunkDiscardError e;
        e.kind = DK::View;
        e.view = fresh.error();
        return std::unexpected(std::move(e));
    }
    if (fresh->view.conflicted) return fail(DK::Conflicted);
    auto staleness = compare_hunk_fingerprints(request.view.fingerprint, fresh->view.fingerprint);
    if (!staleness.fresh()) return fail_stale(staleness);
    auto index_path = hunk_index_path(fresh->view.relative_path);
    if (!index_path) return fail_view(GitHunkError::Kind::PathNotRepresentable);
    GitIndex& index = (*snapshot)->index;
    const GitIndexEntry* entry = git_index_entry_at_stage(index, *index_path, 0);
    if (!entry) return fail(DK::HunkMissing);
    // An intent-to-add entry records a path without its content, so there is no indexed text to go
    // back to.
    if (entry->intent_to_add()) return fail_view(GitHunkError::Kind::Untracked);
    // The hunk is taken from the rebuilt view, and the request supplies only its id.
    const GitHunk* hunk = fresh->view.find_hunk(request.hunk_id);
    if (!hunk) return fail(DK::HunkMissing);
    auto replacement = reverse_git_hunk(*original, *hunk);
    if (!replacement) return fail(DK::Reverse, replacement.error());
    // Building the view takes time, so the file is read again and must be byte for byte what the
    // replacement was computed from.
    auto again = read_under_mutation_handle(handle, recorded);
    if (!again) return check_failure(again.error());
    if (*again != *original) return worktree_stale();
    // The raw index file is hashed again for the same reason. A missing index counts as changed.
    auto index_bytes = read_index_file_bytes(git_index_path(repo));
    if (!index_bytes) return fail(DK::IndexRead, index_bytes.error());
    if (!*index_bytes || blake3_digest(**index_bytes) != request.view.fingerprint.index_digest)
        return fail_stale({true, false, false});
    if (auto links = check_hard_link_count(handle.fd.get()); !links) return check_failure(links.error());
    return PreparedHunkDiscard{std::move(*original), std::move(*replacement), recorded};
}

std::expected<HunkDiscardOutcome, GitHunkDiscardError> discard_git_hunk(const HunkDiscardRequest& request,
                                                                        const SharedHunkTransaction& transaction,
                                                                        const HunkDiscardHooks* hooks) {
    const GitHunkView& view = request.view;
    // These two tests need only the request, so they reject it before any file is opened or
    // locked.
    if (view.conflicted) return fail(DK::Conflicted);
    if (!view.find_hunk(request.hunk_id)) return fail(DK::HunkMissing);
    if (hunk_transaction_checkpoint(*transaction)) return fail(DK::Cancelled);
    const auto& recorded = view.fingerprint.worktree_identity;
    auto handle = open_worktree_file_for_mutation(view.path, recorded);
    if (!handle) return check_failure(handle.error());
    // The opened file must be the one at the path the view shows. If the path now resolves
    // elsewhere, the view counts as stale.
    if (!same_path(handle->final_path, view.path)) return worktree_stale();
    auto bytes = read_mutation_handle_bytes(*handle);
    if (!bytes) return check_failure(bytes.error());
    if (!text_ok(*bytes)) return check_text_failure(*bytes);
    if (auto problem = check_still_bound(*handle, recorded)) return *problem;

    // Declared in this order so that the index lock goes first, then the file's, then the handle.
    auto worktree_lock = GitLockFile::take(handle->final_path);
    if (!worktree_lock) return lock_refused(DK::WorktreeLock, worktree_lock.error());
    if (hunk_transaction_checkpoint(*transaction)) return fail(DK::Cancelled);
    auto repo = open_hunk_repository(handle->final_path);
    if (!repo) return fail_view(GitHunkError::Kind::NotInRepository);
    auto index_lock = GitLockFile::take(git_index_path(repo->get()));
    if (!index_lock) return lock_refused(DK::IndexLock, index_lock.error());
    if (hunk_transaction_checkpoint(*transaction)) return fail(DK::Cancelled);
    // The first pass serves only as a verdict and its result is dropped. The second pass reads
    // everything anew after the cancellation check, and its bytes are the ones written.
    if (auto first = prepare_hunk_discard(request, repo->get(), *handle); !first) return std::unexpected(first.error());
    if (hunk_transaction_checkpoint(*transaction)) return fail(DK::Cancelled);
    auto prepared = prepare_hunk_discard(request, repo->get(), *handle);
    if (!prepared) return std::unexpected(prepared.error());

    // Checked once before the claim, so a file that has moved on fails without claiming the
    // transaction, and once more after it, to narrow the gap before the write.
    if (auto problem = check_still_bound(*handle, prepared->identity)) return *problem;
    auto claim = claim_hunk_mutation(transaction);
    if (!claim) return fail(DK::Cancelled);
    // From here the claim's destructor finishes the transaction on every way out.
    if (auto problem = check_still_bound(*handle, prepared->identity)) return *problem;
    if (hooks && hooks->after_claim) hooks->after_claim();

    // The write a save makes: through a temporary exchanged with the file, the original kept
    // until the new bytes are verified.
    OverwriteHooks overwrite_hooks;
    if (hooks) {
        overwrite_hooks.after_write = hooks->after_write;
        overwrite_hooks.at_step = hooks->at_step;
    }
    // The identity and tally of the original go along with the replacement, so the write is bound
    // to the content that was prepared and not merely to the path.
    auto written = replace_under_mutation_handle(*handle, prepared->identity, tally_of(prepared->original),
                                                 prepared->replacement, &overwrite_hooks);
    if (!written) return write_failure(written.error());
    finish_hunk_transaction(*claim);
    return HunkDiscardOutcome{written->final_path, std::move(prepared->replacement), written->identity};
}

}  // namespace nembra::core
