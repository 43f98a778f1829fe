/*
 * Finds a path in HEAD's tree and reads its blob as working-tree text. The walk goes from HEAD to
 * commit, tree and entry, and a failure at any step counts as the file being absent. The id lookup
 * stops at the entry; the text read goes on to load and filter the blob.
 */
#include "core/src/git/head_file.hpp"

#include <string_view>

#include "core/src/utf8_repair.hpp"

namespace nembra::core {
namespace {

// HEAD's tree entry at the path when it is a file; null otherwise.
TreeEntryPtr head_file_entry(git_repository* repo, const std::string& index_path) {
    libgit2_ready();
    git_oid head_id;
    if (git_reference_name_to_id(&head_id, repo, "HEAD") < 0) return nullptr;
    git_commit* commit_raw = nullptr;
    if (git_commit_lookup(&commit_raw, repo, &head_id) < 0) return nullptr;
    CommitPtr commit(commit_raw);
    git_tree* tree_raw = nullptr;
    if (git_commit_tree(&tree_raw, commit.get()) < 0) return nullptr;
    GitTreePtr tree(tree_raw);
    git_tree_entry* entry_raw = nullptr;
    if (git_tree_entry_bypath(&entry_raw, tree.get(), index_path.c_str()) < 0) return nullptr;
    // `git_tree_entry_bypath` gives the caller its own entry, so it stays valid after the tree and
    // commit are freed on return.
    TreeEntryPtr entry(entry_raw);
    git_filemode_t mode = git_tree_entry_filemode(entry.get());
    // Symbolic links, submodules and directories have other modes and count as no file.
    if (mode != GIT_FILEMODE_BLOB && mode != GIT_FILEMODE_BLOB_EXECUTABLE) return nullptr;
    return entry;
}

std::string hex_id(const git_tree_entry* entry) {
    char hex[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(hex, sizeof hex, git_tree_entry_id(entry));
    return hex;
}

}  // namespace

std::optional<std::string> head_blob_id(git_repository* repo, const std::string& index_path) {
    TreeEntryPtr entry = head_file_entry(repo, index_path);
    if (!entry) return std::nullopt;
    return hex_id(entry.get());
}

HeadFileText read_head_file_text(git_repository* repo, const std::string& index_path) {
    TreeEntryPtr entry = head_file_entry(repo, index_path);
    if (!entry) return {};
    std::optional<std::string> id = hex_id(entry.get());
    git_blob* blob_raw = nullptr;
    // The id is kept although the text is empty, so it equals what `head_blob_id` reports and a
    // later comparison of the two sees no change.
    if (git_blob_lookup(&blob_raw, repo, git_tree_entry_id(entry.get())) < 0) return {HeadFileStatus::Absent, {}, id};
    BlobPtr blob(blob_raw);
    Libgit2Buf converted;
    git_blob_filter_options options{};
    // Fills in libgit2's default flags as well as the version.
    git_blob_filter_options_init(&options, GIT_BLOB_FILTER_OPTIONS_VERSION);
    if (git_blob_filter(&converted.buf, blob.get(), index_path.c_str(), &options) < 0)
        return {HeadFileStatus::FilterFailed, {}, id};
    return {HeadFileStatus::Found, valid_utf8_or_replaced(std::string_view(converted.buf.ptr, converted.buf.size)),
            id};
}

}  // namespace nembra::core
