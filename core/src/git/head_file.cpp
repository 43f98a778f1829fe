#include "core/src/git/head_file.hpp"

#include <string_view>

#include "core/src/utf8_repair.hpp"

namespace nembra::core {

HeadFileText read_head_file_text(git_repository* repo, const std::string& index_path) {
    libgit2_ready();
    git_oid head_id;
    if (git_reference_name_to_id(&head_id, repo, "HEAD") < 0) return {};
    git_commit* commit_raw = nullptr;
    if (git_commit_lookup(&commit_raw, repo, &head_id) < 0) return {};
    CommitPtr commit(commit_raw);
    git_tree* tree_raw = nullptr;
    if (git_commit_tree(&tree_raw, commit.get()) < 0) return {};
    GitTreePtr tree(tree_raw);
    git_tree_entry* entry_raw = nullptr;
    if (git_tree_entry_bypath(&entry_raw, tree.get(), index_path.c_str()) < 0) return {};
    TreeEntryPtr entry(entry_raw);
    git_filemode_t mode = git_tree_entry_filemode(entry.get());
    if (mode != GIT_FILEMODE_BLOB && mode != GIT_FILEMODE_BLOB_EXECUTABLE) return {};
    git_blob* blob_raw = nullptr;
    if (git_blob_lookup(&blob_raw, repo, git_tree_entry_id(entry.get())) < 0) return {};
    BlobPtr blob(blob_raw);
    Libgit2Buf converted;
    git_blob_filter_options options{};
    git_blob_filter_options_init(&options, GIT_BLOB_FILTER_OPTIONS_VERSION);
    if (git_blob_filter(&converted.buf, blob.get(), index_path.c_str(), &options) < 0)
        return {HeadFileStatus::FilterFailed, {}};
    return {HeadFileStatus::Found,
            valid_utf8_or_replaced(std::string_view(converted.buf.ptr, converted.buf.size))};
}

}  // namespace nembra::core
