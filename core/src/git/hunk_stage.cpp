/*
 * Stages one hunk by writing a new blob and a new index, leaving the worktree file alone. Under
 * the index lock, the view is rebuilt and compared with the one the user saw, the hunk is applied
 * to the baseline as rendered for the worktree, and the result is put through Git's filters in
 * both directions. The edited index is written to the lock file, all inputs are checked a second
 * time, and only then is the transaction claimed and the lock file committed. A failure before the
 * commit leaves the index as it was.
 */
#include "core/src/git/hunk_stage.hpp"

#include <cstring>
#include <variant>

#include "core/src/git/git_filters.hpp"
#include "core/src/git/lock_file.hpp"
#include "core/src/text_escape.hpp"

namespace nembra::core {
namespace {

using SK = GitHunkStageError::Kind;

std::unexpected<GitHunkStageError> fail(SK kind, std::string detail = {}) {
    GitHunkStageError e;
    e.kind = kind;
    e.detail = std::move(detail);
    return std::unexpected(std::move(e));
}
std::unexpected<GitHunkStageError> fail_view(GitHunkError view) {
    GitHunkStageError e;
    e.kind = SK::View;
    e.view = std::move(view);
    return std::unexpected(std::move(e));
}
std::unexpected<GitHunkStageError> fail_stale(GitHunkStaleness staleness) {
    GitHunkStageError e;
    e.kind = SK::Stale;
    e.staleness = staleness;
    return std::unexpected(std::move(e));
}

// Line starts: 0, after every "\n", and the end when the text does not end with one.
std::vector<std::size_t> line_starts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    if (!text.empty() && text.back() != '\n') starts.push_back(text.size());
    return starts;
}

// Context rows plus one other kind: Removed yields the hunk's old side and Added its new side.
std::string rows_text(const GitHunk& hunk, GitHunkRowKind other) {
    std::string out;
    for (const auto& row : hunk.rows)
        if (row.kind == GitHunkRowKind::Context || row.kind == other) out += row.text;
    return out;
}

// The rebuilt view of the file as it is now, under the snapshot read under the lock.
struct Revalidated {
    BuiltHunkView built;
};

// Reads the worktree file again and rebuilds the view against the given snapshot, then compares
// fingerprints with the captured view. Staging calls it before computing the result and again
// before committing. Since both calls use the same snapshot, a later change of the index file
// itself has to be detected separately.
std::expected<Revalidated, GitHunkStageError> revalidate(git_repository* repo, const IndexSnapshot& snapshot,
                                                         const std::filesystem::path& final_path,
                                                         const GitHunkView& captured) {
    auto read = read_worktree_file_snapshot(final_path);
    if (!read) return fail_view(worktree_check_to_view_error(read.error()));
    // The path may resolve to another file by now, which counts as a changed worktree even if the
    // content were equal.
    if (!same_path(read->final_path, final_path)) return fail_stale({false, false, true});
    if (has_nul_byte(read->bytes)) return fail_view({GitHunkError::Kind::Binary, {}});
    if (!is_valid_utf8(read->bytes)) return fail_view({GitHunkError::Kind::NonUtf8, {}});
    auto built = build_git_hunk_view(repo, snapshot, final_path, read->bytes, read->identity);
    if (!built) return fail_view(built.error());
    if (built->view.conflicted) return fail(SK::Conflicted);
    auto staleness = compare_hunk_fingerprints(captured.fingerprint, built->view.fingerprint);
    if (!staleness.fresh()) return fail_stale(staleness);
    return Revalidated{std::move(*built)};
}

}  // namespace

std::expected<std::string, std::string> apply_git_hunk(std::string_view base, const GitHunk& hunk) {
    auto starts = line_starts(base);
    if (hunk.old_start >= starts.size()) return std::unexpected("old hunk range starts beyond the indexed file");
    // An end before the start is refused here, so the unsigned b - a below cannot wrap.
    if (hunk.old_end >= starts.size() || hunk.old_end < hunk.old_start)
        return std::unexpected("old hunk range ends beyond the indexed file");
    const std::size_t a = starts[hunk.old_start], b = starts[hunk.old_end];
    if (base.substr(a, b - a) != rows_text(hunk, GitHunkRowKind::Removed))
        return std::unexpected("hunk context no longer matches the indexed file");
    std::string out(base.substr(0, a));
    out += rows_text(hunk, GitHunkRowKind::Added);
    out += base.substr(b);
    return out;
}

// Returns the bytes to store as the blob, but only if the filters lose nothing. The indexed blob
// and the baseline must convert into each other exactly, and the selected result must survive
// cleaning followed by smudging. A filter that normalises line endings, for example, fails on a
// file with mixed endings, where staging would also alter lines outside the hunk.
std::expected<std::string, GitHunkStageError> verify_filter_round_trip(git_repository* repo,
                                                                       const std::filesystem::path& relative_path,
                                                                       std::string_view indexed_blob,
                                                                       std::string_view rendered_baseline,
                                                                       std::string_view selected_result) {
    auto index_path = hunk_index_path(relative_path);
    if (!index_path) return fail_view({GitHunkError::Kind::PathNotRepresentable, {}});
    auto smudged = smudge_indexed_blob(repo, *index_path, indexed_blob);
    if (!smudged) return fail(SK::Clean, smudged.error());
    if (*smudged != rendered_baseline)
        return fail(SK::RoundTrip, "smudging the indexed blob did not reproduce the rendered baseline");
    auto cleaned = clean_worktree_bytes(repo, *index_path, rendered_baseline);
    if (!cleaned) return fail(SK::Clean, cleaned.error());
    if (*cleaned != indexed_blob)
        return fail(SK::RoundTrip, "cleaning the rendered baseline did not reproduce the indexed blob");
    // The baseline passing does not prove that the new lines do, so the selected result makes its
    // own trip.
    auto staged = clean_worktree_bytes(repo, *index_path, selected_result);
    if (!staged) return fail(SK::Clean, staged.error());
    auto back = smudge_indexed_blob(repo, *index_path, *staged);
    if (!back) return fail(SK::Clean, back.error());
    if (*back != selected_result)
        return fail(SK::RoundTrip, "the cleaned staged blob did not smudge back to the selected-hunk result");
    return std::move(*staged);
}

std::expected<void, GitHunkStageError> stage_git_hunk(const HunkStageRequest& request,
                                                      const SharedHunkTransaction& transaction,
                                                      const HunkStageHooks* hooks) {
    const GitHunkView& captured = request.view;
    if (captured.conflicted) return fail(SK::Conflicted);
    if (!captured.find_hunk(request.hunk_id)) return fail(SK::HunkMissing);
    // Supplies the resolved path that the repository lookup and both validations use.
    auto capture = capture_worktree_file_identity(captured.path);
    if (!capture) return fail_view(worktree_check_to_view_error(capture.error()));
    const auto& final_path = capture->final_path;
    auto repo = open_hunk_repository(final_path);
    if (!repo) return fail_view(repo.error());

    const auto index_file = git_index_path(repo->get());
    auto lock = GitLockFile::take(index_file);
    if (!lock) {
        auto refused = fail(SK::Lock, lock.error().text);
        refused.error().held_lock = lock.error().held;
        return refused;
    }
    if (hunk_transaction_checkpoint(*transaction)) return fail(SK::Cancelled);

    auto snapshot = read_git_index_stable(repo->get());
    if (!snapshot) return fail(SK::IndexRead, snapshot.error());
    if (!*snapshot) return fail(SK::IndexRead, "Git index disappeared while locked");
    auto first = revalidate(repo->get(), **snapshot, final_path, captured);
    if (!first) return std::unexpected(first.error());
    const BuiltHunkView& rebuilt = first->built;

    // Encoding rewrites the entire index, so extensions the scan reports as unsupported stop the
    // operation before anything is written.
    auto scan = scan_git_index_extensions((*snapshot)->bytes);
    if (!scan) return fail(SK::IndexRead, scan.error());
    if (auto* unsupported = std::get_if<std::vector<std::string>>(&*scan)) {
        GitHunkStageError e;
        e.kind = SK::UnsupportedExtensions;
        e.signatures = *unsupported;
        return std::unexpected(std::move(e));
    }
    auto index_path = hunk_index_path(rebuilt.view.relative_path);
    if (!index_path) return fail_view({GitHunkError::Kind::PathNotRepresentable, {}});
    // A copy is edited, because the second validation needs the snapshot as it was read. `entry`
    // points into this copy.
    GitIndex index = (*snapshot)->index;
    GitIndexEntry* entry = git_index_entry_at_stage(index, *index_path, 0);
    if (!entry) return fail(SK::HunkMissing);
    if (entry->assume_valid() || entry->skip_worktree() || entry->intent_to_add()) {
        // Each marker brings its own leading blank, as the error text appends them directly after
        // "marked".
        std::string markers;
        if (entry->assume_valid()) markers += " assume-valid";
        if (entry->skip_worktree()) markers += " skip-worktree";
        if (entry->intent_to_add()) markers += " intent-to-add";
        return fail(SK::UnsupportedFlags, markers);
    }
    const GitHunk* hunk = rebuilt.view.find_hunk(request.hunk_id);
    if (!hunk) return fail(SK::HunkMissing);
    // The hunk's rows are in worktree form, so they are applied to the rendered baseline and not
    // to the indexed blob. The result is converted back by the filters below.
    auto selected = apply_git_hunk(rebuilt.rendered_baseline, *hunk);
    if (!selected) return fail(SK::Apply, selected.error());
    auto staged = verify_filter_round_trip(repo->get(), rebuilt.view.relative_path, rebuilt.indexed_blob,
                                           rebuilt.rendered_baseline, *selected);
    if (!staged) return std::unexpected(staged.error());
    git_oid blob_oid;
    // The object must exist before an index may name it. If a later step fails, the blob merely
    // stays in the object database with nothing referring to it.
    if (git_blob_create_from_buffer(&blob_oid, repo->get(), staged->data(), staged->size()) < 0)
        return fail(SK::BlobWrite, libgit2_error_text());

    // The entry must still be the one the user looked at.
    if (entry->id != captured.fingerprint.entry_id || entry->mode() != captured.fingerprint.entry_mode)
        return fail_stale({true, false, false});
    std::memcpy(entry->id.data(), blob_oid.id, entry->id.size());
    // The cached file data was recorded for the old blob. Left in place, it could let Git take the
    // file for unchanged without reading it.
    clear_git_index_entry_stat(*entry);
    if (entry->extended_flags == 0) entry->flags &= static_cast<std::uint16_t>(~kIndexExtended);
    // This extension caches tree ids for directories. It would still describe the old entry, and a
    // commit could reuse those trees, whereas Git rebuilds the cache when it is absent.
    std::erase_if(index.extensions, [](const GitIndexExtension& e) { return e.signature == "TREE"; });
    // This fills only the lock file. Whether a checksum is written follows the index that was
    // read.
    if (auto written = lock->write_all_and_sync(encode_git_index(index, index.checksum.has_value())); !written)
        return fail(SK::IndexWrite, written.error());
    if (hooks && hooks->after_lock_written) hooks->after_lock_written();

    if (hunk_transaction_checkpoint(*transaction)) return fail(SK::Cancelled);
    if (auto second = revalidate(repo->get(), **snapshot, final_path, captured); !second)
        return std::unexpected(second.error());
    // The snapshot reused above cannot show a change of the index on disk, so the file is hashed
    // again. A missing index counts as changed too.
    auto now = read_index_file_bytes(index_file);
    if (!now) return fail(SK::IndexRead, now.error());
    if (!*now || blake3_digest(**now) != captured.fingerprint.index_digest) return fail_stale({true, false, false});

    // Claimed as late as possible, so a cancellation can still win until just before the commit.
    auto claim = claim_hunk_mutation(transaction);
    if (!claim) return fail(SK::Cancelled);
    auto committed = lock->commit();
    // Finished before the commit's result is looked at, so the transaction ends on failure as well
    // as on success.
    finish_hunk_transaction(*claim);
    if (!committed) return fail(SK::IndexWrite, committed.error());
    return {};
}

}  // namespace nembra::core
