/*
 * Builds, and later re-checks, the list of hunks between a file's indexed version and a given
 * text. Loading captures the file's identity, opens the repository, takes a stable index snapshot
 * and passes these to build_git_hunk_view, which picks the index entry, runs its blob through the
 * filters, fills the fingerprint and diffs. The fingerprint's ids must be in place before the
 * hunks are built, because hunk ids hash all of it but the worktree identity. The freshness check
 * repeats the same build from the disk and compares the two fingerprints.
 */
#include "core/src/git/hunk_view.hpp"

#include <cstring>
#include <system_error>

#include "core/src/git/git_filters.hpp"
#include "core/src/git/head_file.hpp"
#include "core/src/git/line_diff.hpp"
#include "core/src/git/repository.hpp"
#include "core/src/text_escape.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

using K = GitHunkError::Kind;

constexpr std::size_t kMaxIndexBytes = std::size_t{1} << 30;
// Octal modes as Git stores them. A symbolic link, 0120000, matches neither file mode and so ends
// as NotRegularFile.
constexpr std::uint32_t kModeFile = 0100644, kModeExecutable = 0100755, kModeGitlink = 0160000;

GitHunkError err(K kind, std::string detail = {}) { return {kind, std::move(detail)}; }

// The hunk identity's record: little-endian integers, strings with a 64-bit length.
struct IdRecord {
    std::string bytes;
    void u64(std::uint64_t v) {
        // Lowest byte first whatever the machine's own order: 258 becomes 02 01 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void str(std::string_view s) {
        // The length in front keeps neighbouring strings apart: "ab" then "c" gives other bytes
        // than "a" then "bc".
        u64(s.size());
        bytes += s;
    }
    template <std::size_t N>
    void str(const std::array<std::uint8_t, N>& a) {
        str(std::string_view(reinterpret_cast<const char*>(a.data()), N));
    }
};

// Changes close enough to share their context. A group is not left empty, since build_hunks pushes
// a change right after creating one; the calls to front() and back() depend on that.
struct Group {
    std::vector<LineDiffHunk> hunks;
};

// Two cursors walk the old and new lines in step through unchanged text and jump over each change,
// so a context row gets the right line number on both sides. The changes must be in ascending
// order.
GitHunk build_hunk_group_rows(const Group& group, const std::vector<std::string_view>& old_lines,
                              const std::vector<std::string_view>& new_lines) {
    GitHunk hunk;
    const auto& first = group.hunks.front();
    std::uint64_t old_cursor = first.old_start >= 3 ? first.old_start - 3 : 0;
    std::uint64_t new_cursor = first.new_start >= 3 ? first.new_start - 3 : 0;
    hunk.old_start = old_cursor;
    hunk.new_start = new_cursor;
    auto context = [&](std::uint64_t until) {
        for (; old_cursor < until; ++old_cursor, ++new_cursor)
            hunk.rows.push_back({old_cursor, new_cursor, std::string(old_lines[old_cursor]), {}, {}, GitHunkRowKind::Context});
    };
    for (const auto& h : group.hunks) {
        context(h.old_start);
        // Removed rows of a change go before its added rows. For a pure insertion old_start equals
        // old_end, so this loop adds nothing.
        for (auto l = h.old_start; l < h.old_end; ++l)
            hunk.rows.push_back({l, std::nullopt, std::string(old_lines[l]), {}, {}, GitHunkRowKind::Removed});
        for (auto l = h.new_start; l < h.new_end; ++l)
            hunk.rows.push_back({std::nullopt, l, std::string(new_lines[l]), {}, {}, GitHunkRowKind::Added});
        old_cursor = h.old_end;
        new_cursor = h.new_end;
    }
    // Trailing context stops at the end of the old text. With 12 old lines and a last change
    // ending at 10, the end is 12 and not 13, so two rows follow and new_end is the change's new
    // end plus 2.
    const std::uint64_t trailing_end = std::min<std::uint64_t>(old_cursor + 3, old_lines.size());
    // Must be computed before context() runs, which moves old_cursor up to trailing_end and would
    // leave 0 here.
    const std::uint64_t trailing = trailing_end > old_cursor ? trailing_end - old_cursor : 0;
    context(trailing_end);
    hunk.old_end = trailing_end;
    hunk.new_end = group.hunks.back().new_end + trailing;
    return hunk;
}

// Writes the sources, the line ranges and the rows into one record and hashes that as a Git blob.
// The order and width of the fields are part of the id, so changing either changes the ids.
// Display spans are left out, so colouring a row does not alter its hunk's id.
std::expected<GitHunkId, std::string> hunk_identity(const std::string& index_path, const GitHunkFingerprint& f,
                                                    const GitHunk& hunk) {
    IdRecord r;
    r.str(index_path);
    r.str(f.index_digest);
    if (f.index_checksum) {
        // The presence byte keeps a missing checksum distinct from a present one, whatever follows
        // in the record.
        r.u8(1);
        r.str(*f.index_checksum);
    } else {
        r.u8(0);
    }
    r.str(f.entry_id);
    r.str(f.rendered_index_text_id);
    r.u32(f.entry_mode);
    r.u8(f.entry_stage);
    r.str(f.worktree_text_id);
    r.u64(hunk.old_start);
    r.u64(hunk.old_end);
    r.u64(hunk.new_start);
    r.u64(hunk.new_end);
    for (const auto& row : hunk.rows) {
        r.u8(static_cast<std::uint8_t>(row.kind));
        r.str(row.text);
    }
    return git_blob_id(r.bytes);
}

std::expected<std::vector<GitHunk>, std::string> build_hunks(std::string_view old_text, std::string_view new_text,
                                                             const std::string& index_path, const GitHunkFingerprint& f) {
    auto old_lines = split_diff_lines(old_text);
    auto new_lines = split_diff_lines(new_text);
    std::vector<Group> groups;
    for (const auto& h : diff_lines(old_text, new_text)) {
        if (groups.empty() || h.old_start - groups.back().hunks.back().old_end >= 7) groups.emplace_back();
        groups.back().hunks.push_back(h);
    }
    std::vector<GitHunk> hunks;
    hunks.reserve(groups.size());
    for (const auto& group : groups) {
        GitHunk hunk = build_hunk_group_rows(group, old_lines, new_lines);
        auto id = hunk_identity(index_path, f, hunk);
        if (!id) return std::unexpected(id.error());
        hunk.id = *id;
        hunks.push_back(std::move(hunk));
    }
    return hunks;
}

GitObjectId to_object_id(const git_oid* oid) {
    GitObjectId id{};
    std::memcpy(id.data(), oid->id, id.size());
    return id;
}

// The root is canonical so that it can be compared, component by component, with file paths that
// have had their links resolved too.
std::optional<std::filesystem::path> canonical_worktree(git_repository* repo) {
    auto worktree = repository_worktree(repo);
    if (!worktree) return std::nullopt;
    std::error_code ec;
    auto root = std::filesystem::canonical(*worktree, ec);
    if (ec) return std::nullopt;
    return root;
}

// A gitlink at the path is refused with its own text before anything else looks at the path.
bool names_submodule(const std::filesystem::path& path) {
    std::error_code ec;
    // The parent alone is resolved, so a link in the last component keeps its own name for the
    // index lookup. A bare file name is taken from the current directory.
    auto parent = std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : ".", ec);
    // A failure here and below answers false: load_git_hunk_view then goes on, and its own steps
    // report what is wrong.
    if (ec) return false;
    auto resolved = parent / path.filename();
    auto repo = open_repository_containing(resolved.has_parent_path() ? resolved.parent_path() : resolved);
    if (!repo) return false;
    auto root = canonical_worktree(repo->get());
    if (!root || !path_starts_with(resolved, *root)) return false;
    auto index_path = hunk_index_path(resolved.lexically_relative(*root));
    if (!index_path) return false;
    auto bytes = read_index_file_bytes(git_index_path(repo->get()));
    if (!bytes || !*bytes) return false;
    auto index = decode_git_index(**bytes);
    if (!index) return false;
    for (const auto& e : git_index_entries_of(*index, *index_path))
        if (e.mode() == kModeGitlink) return true;
    return false;
}

}  // namespace

// The pointer leads into this view's own vector, so it lasts only as long as the view and its
// hunks are left in place. Null means that no hunk has the id.
const GitHunk* GitHunkView::find_hunk(const GitHunkId& id) const {
    for (const auto& h : hunks)
        if (h.id == id) return &h;
    return nullptr;
}

bool has_nul_byte(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

std::optional<std::string> hunk_index_path(const std::filesystem::path& relative_path) {
    // Bytes as they are: a name that is not UTF-8 is an ordinary index path on this system.
    std::string s = relative_path.generic_string();
    // Index entries end their paths with a NUL, so a name containing one could not be matched.
    if (s.empty() || has_nul_byte(s)) return std::nullopt;
    return s;
}

GitHunkError worktree_check_to_view_error(const WorktreeFileError& error) {
    switch (error.kind) {
        case WorktreeFileError::Kind::NotFound: return err(K::ResolvePath, "worktree file is missing");
        case WorktreeFileError::Kind::Unsupported: return err(K::NotRegularFile);
        case WorktreeFileError::Kind::Changed: return err(K::ResolvePath, "worktree path changed while it was being verified");
        case WorktreeFileError::Kind::Io: return err(K::ResolvePath, error.message);
    }
    return err(K::ResolvePath, error.message);
}

GitHunkError worktree_check_to_view_error(const WorktreeIdentityError& error) {
    using IK = WorktreeIdentityError::Kind;
    switch (error.kind) {
        case IK::Io: return err(K::ResolvePath, error.detail);
        case IK::NotFound: return err(K::ResolvePath, "worktree file is missing");
        case IK::Unsupported: return err(K::NotRegularFile);
        case IK::UnsupportedMetadata: return err(K::UnsafeMetadata, error.detail);
        case IK::Changed: return err(K::ResolvePath, "worktree path changed while it was being verified");
    }
    return err(K::ResolvePath, error.text());
}

std::filesystem::path git_index_path(git_repository* repo) {
    libgit2_ready();
    // In a linked worktree git_repository_path gives that worktree's own directory, and so its own
    // index and not the main one.
    return platform::text_path(git_repository_path(repo)) / "index";
}

std::expected<std::optional<std::string>, std::string> read_index_file_bytes(const std::filesystem::path& path) {
    auto bytes = platform::read_small_file(path, kMaxIndexBytes);
    if (!bytes) {
        if (bytes.error().kind == platform::IoErrorKind::NotFound) return std::nullopt;
        return std::unexpected(bytes.error().message);
    }
    return std::move(*bytes);
}

std::expected<std::optional<IndexSnapshot>, std::string> read_git_index_stable(git_repository* repo) {
    const auto path = git_index_path(repo);
    // Two reads with equal bytes are needed to accept the index, with three tries at most. An
    // index missing at the first read is reported as absent at once; one that vanishes between the
    // reads counts as a change and is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto first = read_index_file_bytes(path);
        if (!first) return std::unexpected(first.error());
        if (!*first) return std::nullopt;
        auto decoded = decode_git_index(**first);
        if (!decoded) return std::unexpected(decoded.error());
        auto second = read_index_file_bytes(path);
        if (!second) return std::unexpected(second.error());
        if (!*second || **second != **first) continue;
        // Taken before the return statement moves the bytes out of the first read.
        Blake3Digest digest = blake3_digest(**first);
        return IndexSnapshot{std::move(*decoded), std::move(**first), digest};
    }
    return std::unexpected("Git index changed repeatedly while it was being read");
}

std::expected<RepositoryPtr, GitHunkError> open_hunk_repository(const std::filesystem::path& final_path) {
    auto repo = open_repository_containing(final_path.has_parent_path() ? final_path.parent_path() : final_path);
    // The cause of a failed discovery is dropped here; outside_every_git_repository is what tells
    // "not found" from other failures.
    if (!repo) return std::unexpected(err(K::NotInRepository));
    return std::move(*repo);
}

bool outside_every_git_repository(const std::filesystem::path& path) {
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist yet. If even that fails, the
    // path is used as given.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) resolved = path;
    auto repo = open_repository_containing(resolved.has_parent_path() ? resolved.parent_path() : resolved);
    return !repo && repo.error().not_found;
}

std::expected<BuiltHunkView, GitHunkError> build_git_hunk_view(git_repository* repo, const IndexSnapshot& snapshot,
                                                              const std::filesystem::path& final_path,
                                                              std::string_view text,
                                                              const WorktreeFileIdentity& identity) {
    auto root = canonical_worktree(repo);
    if (!root) return std::unexpected(err(K::NoWorktree));
    // A prefix test against the canonical root, so final_path must already be resolved. The root
    // itself is refused because it would leave no file name to look up.
    if (!path_starts_with(final_path, *root) || same_path(final_path, *root))
        return std::unexpected(err(K::OutsideWorktree));
    auto relative = final_path.lexically_relative(*root);
    auto index_path = hunk_index_path(relative);
    if (!index_path) return std::unexpected(err(K::PathNotRepresentable));
    auto entries = git_index_entries_of(snapshot.index, *index_path);
    if (entries.empty()) return std::unexpected(err(K::Untracked));
    // Tested over all entries before the file modes, since a gitlink would also fail the next loop
    // and be reported as NotRegularFile.
    for (const auto& e : entries)
        if (e.mode() == kModeGitlink) return std::unexpected(err(K::Submodule));
    for (const auto& e : entries)
        if (e.mode() != kModeFile && e.mode() != kModeExecutable) return std::unexpected(err(K::NotRegularFile));
    // Git replaces the stage 0 entry of an unmerged path with entries at stages 1 to 3, so even a
    // single entry is a conflict when its stage is not 0.
    const bool conflicted = entries.size() > 1 || entries.front().stage() != 0;

    const GitIndexEntry* diffed = nullptr;
    GitHunkFingerprint f;
    if (!conflicted) {
        diffed = &entries.front();
        // An entry for which no blob is found in HEAD counts as untracked too. Conflicted paths
        // skip this test.
        if (!head_blob_id(repo, *index_path)) return std::unexpected(err(K::Untracked));
    } else {
        // Stage 2 is "ours", the current branch's side of the merge, and serves as the old text.
        for (const auto& e : entries)
            if (e.stage() == 2) {
                diffed = &e;
                break;
            }
        // Without a stage 2 entry no blob is read below, so the baseline stays empty and the whole
        // text shows as added. The mode is borrowed from the first entry.
        if (!diffed) {
            f.entry_id = *git_blob_id("");
            f.entry_stage = 2;
            f.entry_mode = entries.front().mode();
        }
    }
    if (has_nul_byte(text)) return std::unexpected(err(K::Binary));

    std::string blob_bytes, rendered;
    if (diffed) {
        git_oid oid;
        std::memcpy(oid.id, diffed->id.data(), diffed->id.size());
        git_blob* raw = nullptr;
        if (git_blob_lookup(&raw, repo, &oid) < 0) return std::unexpected(err(K::BlobRead, libgit2_error_text()));
        BlobPtr blob(raw);
        // Copied out, because the blob is freed at the end of this block while the raw bytes are
        // still returned to the caller.
        blob_bytes.assign(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                          static_cast<std::size_t>(git_blob_rawsize(blob.get())));
        auto smudged = smudge_indexed_blob(repo, *index_path, blob_bytes);
        if (!smudged) return std::unexpected(err(K::Filters, smudged.error()));
        rendered = std::move(*smudged);
        f.entry_id = to_object_id(&oid);
        f.entry_mode = diffed->mode();
        f.entry_stage = static_cast<std::uint8_t>(diffed->stage());
    }
    // The filtered form is tested, not the raw blob, because that is the text being diffed and put
    // into rows.
    if (has_nul_byte(rendered)) return std::unexpected(err(K::Binary));
    if (!is_valid_utf8(rendered)) return std::unexpected(err(K::NonUtf8));
    auto rendered_id = git_blob_id(rendered);
    if (!rendered_id) return std::unexpected(err(K::Identify, rendered_id.error()));
    auto text_id = git_blob_id(text);
    if (!text_id) return std::unexpected(err(K::Identify, text_id.error()));
    f.rendered_index_text_id = *rendered_id;
    f.worktree_text_id = *text_id;
    f.index_digest = snapshot.digest;
    f.index_checksum = snapshot.index.checksum;
    f.worktree_identity = identity;

    // The ids hashed into the hunks have to be set by now; a field filled in later would be
    // missing from them.
    auto hunks = build_hunks(rendered, text, *index_path, f);
    if (!hunks) return std::unexpected(err(K::Identify, hunks.error()));
    // An executable file without text differences is refused, while one with mode 0100644 gives a
    // view with an empty hunk list.
    if (hunks->empty() && f.entry_mode == kModeExecutable) return std::unexpected(err(K::ModeOnly));
    GitHunkView view{final_path, *root, relative, std::move(*hunks), f, conflicted, true};
    // Moving the baseline out is fine here, since the rows hold their own copies of the lines.
    return BuiltHunkView{std::move(view), std::move(rendered), std::move(blob_bytes)};
}

// The text comes from the caller and the identity from the disk. If the editor holds unsaved
// changes the view still loads, but a later freshness check hashes the disk's bytes and finds the
// worktree stale.
std::expected<GitHunkView, GitHunkError> load_git_hunk_view(const std::filesystem::path& path, std::string_view text) {
    if (names_submodule(path)) return std::unexpected(err(K::Submodule));
    auto capture = capture_worktree_file_identity(path);
    if (!capture) return std::unexpected(worktree_check_to_view_error(capture.error()));
    auto repo = open_hunk_repository(capture->final_path);
    if (!repo) return std::unexpected(repo.error());
    // Confirmation goes off only when the setting reads as false. A missing key, a value that is
    // not a boolean or a failed config snapshot leaves it on.
    bool confirm = true;
    {
        git_config* raw = nullptr;
        if (git_repository_config_snapshot(&raw, repo->get()) == 0) {
            ConfigPtr config(raw);
            int value = 1;
            if (git_config_get_bool(&value, config.get(), "nembra.hunks.confirmDiscard") == 0 && value == 0)
                confirm = false;
        }
    }
    auto snapshot = read_git_index_stable(repo->get());
    if (!snapshot) return std::unexpected(err(K::IndexRead, snapshot.error()));
    if (!*snapshot) return std::unexpected(err(K::Untracked));
    auto built = build_git_hunk_view(repo->get(), **snapshot, capture->final_path, text, capture->identity);
    if (!built) return std::unexpected(built.error());
    built->view.confirm_discard = confirm;
    return std::move(built->view);
}

GitHunkStaleness compare_hunk_fingerprints(const GitHunkFingerprint& a, const GitHunkFingerprint& b) {
    GitHunkStaleness s;
    // The digest covers the whole index file, so staging some other file also marks this view's
    // index as stale.
    s.index = a.index_digest != b.index_digest || a.entry_id != b.entry_id || a.entry_mode != b.entry_mode ||
              a.entry_stage != b.entry_stage || a.index_checksum != b.index_checksum;
    // Set on its own when the same entry now renders differently, for instance after a change of
    // line-ending settings. A new entry with other content usually sets it together with the index
    // flag.
    s.filters = a.rendered_index_text_id != b.rendered_index_text_id;
    s.worktree = a.worktree_identity != b.worktree_identity || a.worktree_text_id != b.worktree_text_id;
    return s;
}

// Staleness is a normal result; an error means that no comparison could be made, for example
// because the file is gone or has become binary.
std::expected<GitHunkStaleness, GitHunkError> check_git_hunk_view_fresh(const GitHunkView& view) {
    auto read = read_worktree_file_snapshot(view.path);
    if (!read) return std::unexpected(worktree_check_to_view_error(read.error()));
    if (has_nul_byte(read->bytes)) return std::unexpected(err(K::Binary));
    if (!is_valid_utf8(read->bytes)) return std::unexpected(err(K::NonUtf8));
    auto repo = open_hunk_repository(read->final_path);
    if (!repo) return std::unexpected(repo.error());
    auto snapshot = read_git_index_stable(repo->get());
    if (!snapshot) return std::unexpected(err(K::IndexRead, snapshot.error()));
    if (!*snapshot) return std::unexpected(err(K::Untracked));
    auto fresh = build_git_hunk_view(repo->get(), **snapshot, read->final_path, read->bytes, read->identity);
    if (!fresh) return std::unexpected(fresh.error());
    // Asked last, so that a change made to the file while the index was read and the diff computed
    // is still noticed.
    auto unchanged = check_worktree_file_unchanged(view.path, read->final_path, read->identity, read->bytes);
    if (!unchanged) return std::unexpected(err(K::ResolvePath, unchanged.error()));
    // If the file changed meanwhile, or its path now resolves elsewhere than the view's, the
    // answer is stale at once and the fingerprints are not compared.
    if (!*unchanged || !same_path(fresh->view.path, view.path) || !same_path(read->final_path, view.path))
        return GitHunkStaleness{false, false, true};
    return compare_hunk_fingerprints(view.fingerprint, fresh->view.fingerprint);
}

}  // namespace nembra::core
