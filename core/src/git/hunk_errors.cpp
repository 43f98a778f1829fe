/*
 * Turns the error values of loading, staging and discarding a hunk into the sentences shown to the
 * user. Each `text` picks a sentence by kind and appends only the fields that kind carries. The
 * stage and discard errors can wrap a view error, whose sentence is passed on unchanged, and both
 * share one wording for a stale view.
 */
#include "core/src/git/hunk_errors.hpp"

#include <fmt/format.h>

namespace nembra::core {

// fmt prints the flags as words, so a view with only the worktree changed reads "(index: false,
// filters: false, worktree: true)".
std::string fmt_stale_view(const GitHunkStaleness& s) {
    return fmt::format("Git hunk view is stale (index: {}, filters: {}, worktree: {})", s.index, s.filters, s.worktree);
}

// Kinds that carry a text end their sentence with a colon and `detail`. The others ignore
// `detail`, so anything stored there for them does not reach the user.
std::string GitHunkError::text() const {
    switch (kind) {
        case Kind::ResolvePath: return "could not resolve file path: " + detail;
        case Kind::NotInRepository: return "file is not inside a Git repository";
        case Kind::NoWorktree: return "Git repository has no worktree";
        case Kind::OutsideWorktree: return "file is outside the Git worktree";
        case Kind::PathNotRepresentable: return "file path cannot be represented in the Git index";
        case Kind::IndexRead: return "could not read Git index: " + detail;
        case Kind::Untracked: return "untracked and renamed files are not supported in hunk mode";
        case Kind::Submodule: return "submodules are not supported in hunk mode";
        case Kind::NotRegularFile: return "only regular files are supported in hunk mode";
        case Kind::UnsafeMetadata: return "file metadata is not safe to mutate: " + detail;
        case Kind::Binary: return "binary files are not supported in hunk mode";
        case Kind::NonUtf8: return "non-UTF-8 content is not supported in hunk mode";
        case Kind::BlobRead: return "could not read indexed blob: " + detail;
        case Kind::Filters: return "could not apply Git worktree filters: " + detail;
        case Kind::Identify: return "could not identify Git content: " + detail;
        case Kind::ModeOnly: return "mode-only changes are not supported in hunk mode";
    }
    // Reached only for a value outside the enumeration. The switch has no default, which lets
    // compilers warn when a new kind is added without a sentence.
    return {};
}

// Which fields are read depends on the kind: `staleness` for Stale, `signatures` for
// UnsupportedExtensions, `view` for View, and `detail` for the kinds whose sentence ends with it.
// Code that builds an error must fill the matching field, or the sentence ends in nothing.
std::string GitHunkStageError::text() const {
    switch (kind) {
        case Kind::Cancelled: return "Git hunk staging was cancelled";
        case Kind::Conflicted: return "conflicted files cannot stage individual hunks";
        case Kind::Stale: return fmt_stale_view(staleness);
        case Kind::HunkMissing: return "selected Git hunk no longer exists in the rendered file diff";
        case Kind::UnsupportedExtensions:
            return fmt::format("Git hunk staging cannot safely rewrite index extension(s): {}",
                               fmt::join(signatures, ", "));
        // No blank is missing here: each marker in `detail` brings its own leading one. An entry
        // with two markers gives "entries marked assume-valid skip-worktree".
        case Kind::UnsupportedFlags: return "Git hunk staging does not support entries marked" + detail;
        case Kind::RoundTrip:
            return "Git hunk staging does not support filtered content that cannot round-trip exactly: " + detail;
        // No prefix is added, so the same obstacle reads the same whether it was met while loading
        // or while staging.
        case Kind::View: return view.text();
        case Kind::Lock: return "could not lock Git index: " + detail;
        case Kind::IndexRead: return "could not read Git index under lock: " + detail;
        case Kind::Apply: return "could not apply selected Git hunk: " + detail;
        case Kind::Clean: return "could not apply Git clean filters: " + detail;
        case Kind::BlobWrite: return "could not write staged Git blob: " + detail;
        case Kind::IndexWrite: return "could not atomically write Git index: " + detail;
    }
    return {};
}

// Works like the staging text, but the later kinds also tell the state of the file. Write means it
// was not changed, Restored that the change was undone, and InDoubt that its content is not known.
// Keep these apart when rewording, since the user decides by them whether the file needs a look.
std::string GitHunkDiscardError::text() const {
    switch (kind) {
        case Kind::Cancelled: return "Git hunk discard was cancelled";
        case Kind::Conflicted: return "conflicted files cannot discard individual hunks";
        case Kind::Stale: return fmt_stale_view(staleness);
        case Kind::HunkMissing: return "selected Git hunk no longer exists in the rendered file diff";
        case Kind::View: return view.text();
        case Kind::UnsafeMetadata:
            return "Git hunk discard refuses file metadata that an in-place write cannot safely preserve or serialize: " +
                   detail;
        // Only the text is used here. The path in `held_lock` is left for callers that want to
        // name or handle the lock file themselves.
        case Kind::WorktreeLock: return "could not lock worktree file: " + detail;
        case Kind::IndexLock: return "could not lock Git index for validation: " + detail;
        case Kind::IndexRead: return "could not read Git index under lock: " + detail;
        case Kind::Reverse: return "could not reverse selected Git hunk: " + detail;
        case Kind::Write: return "could not discard Git hunk: " + detail;
        case Kind::Restored:
            return "worktree discard failed under an exclusive mutation handle, but the original bytes and length were "
                   "restored and verified: " +
                   detail;
        case Kind::ReboundRestored:
            return fmt::format(
                "worktree discard wrote replacement bytes through an exclusive mutation handle, then restored and "
                "verified the original opened-file bytes and length because the pathname binding changed after "
                "mutation was claimed ({}); the pathname must be revalidated manually",
                detail);
        // Needs both texts: `detail` fills the first parentheses with the failure of the write,
        // and `second` the other with the problem met while restoring or reading back.
        case Kind::InDoubt:
            return fmt::format(
                "HIGH SEVERITY: worktree discard failed under an exclusive mutation handle ({}) and restoring the "
                "original bytes also failed ({}); file contents may be indeterminate",
                detail, second);
    }
    return {};
}

}  // namespace nembra::core
