#pragma once
// Owning handles for the libgit2 objects we use, and the library's one-time start. Every use
// of libgit2 goes through `libgit2_ready()` first.

#include <git2.h>

#include <memory>
#include <string>

namespace nembra::core {

// Starts libgit2 once for the process (thread-safe); later calls cost a check.
void libgit2_ready();

// The text of libgit2's last error on this thread, or a fixed text when it set none.
std::string libgit2_error_text();

template <typename T, void (*Free)(T*)>
struct Libgit2Free {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Libgit2Ptr = std::unique_ptr<T, Libgit2Free<T, Free>>;

using RepositoryPtr = Libgit2Ptr<git_repository, git_repository_free>;
using CommitPtr = Libgit2Ptr<git_commit, git_commit_free>;
using GitTreePtr = Libgit2Ptr<git_tree, git_tree_free>;
using TreeEntryPtr = Libgit2Ptr<git_tree_entry, git_tree_entry_free>;
using BlobPtr = Libgit2Ptr<git_blob, git_blob_free>;
using IndexPtr = Libgit2Ptr<git_index, git_index_free>;
// ::git_diff: our own nembra::core::git_diff namespace would hide libgit2's type.
using DiffPtr = Libgit2Ptr<::git_diff, git_diff_free>;
using ConfigPtr = Libgit2Ptr<git_config, git_config_free>;

// A libgit2 buffer released at scope end.
struct Libgit2Buf {
    git_buf buf = GIT_BUF_INIT;
    Libgit2Buf() = default;
    Libgit2Buf(const Libgit2Buf&) = delete;
    Libgit2Buf& operator=(const Libgit2Buf&) = delete;
    ~Libgit2Buf() { git_buf_dispose(&buf); }
};

}  // namespace nembra::core
