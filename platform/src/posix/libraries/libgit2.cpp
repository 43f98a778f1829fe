// libgit2, opened when Git is first asked (the gutter's first diff, the explorer's Git tab).
#include <git2.h>

#include "platform/src/posix/libraries/forward.hpp"

// Gives the program libgit2's C functions without loading the library until one of them is called.
// The first call of a forwarder goes through symbol(), which opens the library if needed and looks
// the name up; the address stays in that forwarder's static, so later calls skip the lookup. A
// null address is kept too, so a failed lookup is not tried again while the process runs. The
// assertion accepts only 1.5 headers, because structures such as git_diff_options are laid out by
// the header but read by the library, and the two must agree.
static_assert(LIBGIT2_VER_MAJOR == 1 && LIBGIT2_VER_MINOR == 5, "the soname below names libgit2 1.5");
// The after-open step runs before the first address is handed out, so OpenSSL is set up without
// its exit handler before git_libgit2_init or any other forwarded call can run. It ignores the
// libgit2 handle because the work is done on libcrypto, which has its own LazyLibrary and its own
// once flag. The step must not call a git_ function: that would enter this library's call_once
// again from inside it and never return. A change of soname also has to be made in the assertion
// above and in the message of kNotLoaded below.
NEMBRA_LAZY_LIBRARY(libgit2_library, "libgit2.so.1.5", [](void*) { initialise_openssl_without_exit_handler(); })

namespace {
// The last error of a library that could not be opened says so.
const git_error kNotLoaded{const_cast<char*>("libgit2.so.1.5 could not be opened"), GIT_ERROR_OS};
}

// Functions that return a status give -1, libgit2's general error, so a check for a negative
// result covers a missing library too. git_libgit2_init normally returns a positive count, which
// -1 cannot be confused with. The other values are the neutral ones: git_diff_num_deltas gives 0,
// so a loop over the deltas runs no turns, and git_blob_rawsize gives 0 beside the null of
// git_blob_rawcontent. git_error_last points at kNotLoaded, which has static storage, so a caller
// that reports the last error after a -1 finds a message there and must not free it.
NEMBRA_FORWARD(libgit2_library, -1, int, git_attr_get,
               (const char** value_out, git_repository* repo, uint32_t flags, const char* path, const char* name),
               (value_out, repo, flags, path, name))
NEMBRA_FORWARD(libgit2_library, GIT_ATTR_VALUE_UNSPECIFIED, git_attr_value_t, git_attr_value,
               (const char* attr), (attr))
NEMBRA_FORWARD(libgit2_library, -1, int, git_blob_create_from_buffer,
               (git_oid* id, git_repository* repo, const void* buffer, size_t len), (id, repo, buffer, len))
NEMBRA_FORWARD(libgit2_library, -1, int, git_blob_filter,
               (git_buf* out, git_blob* blob, const char* as_path, git_blob_filter_options* opts),
               (out, blob, as_path, opts))
NEMBRA_FORWARD(libgit2_library, -1, int, git_blob_filter_options_init,
               (git_blob_filter_options* opts, unsigned int version), (opts, version))
NEMBRA_FORWARD(libgit2_library, void(), void, git_blob_free, (git_blob* blob), (blob))
NEMBRA_FORWARD(libgit2_library, -1, int, git_blob_lookup,
               (git_blob** blob, git_repository* repo, const git_oid* id), (blob, repo, id))
NEMBRA_FORWARD(libgit2_library, nullptr, const void*, git_blob_rawcontent, (const git_blob* blob), (blob))
NEMBRA_FORWARD(libgit2_library, 0, git_object_size_t, git_blob_rawsize, (const git_blob* blob), (blob))
NEMBRA_FORWARD(libgit2_library, void(), void, git_buf_dispose, (git_buf* buffer), (buffer))
NEMBRA_FORWARD(libgit2_library, void(), void, git_commit_free, (git_commit* commit), (commit))
NEMBRA_FORWARD(libgit2_library, -1, int, git_commit_lookup,
               (git_commit** commit, git_repository* repo, const git_oid* id), (commit, repo, id))
NEMBRA_FORWARD(libgit2_library, -1, int, git_commit_tree,
               (git_tree** tree_out, const git_commit* commit), (tree_out, commit))
NEMBRA_FORWARD(libgit2_library, void(), void, git_config_entry_free, (git_config_entry* entry), (entry))
NEMBRA_FORWARD(libgit2_library, void(), void, git_config_free, (git_config* cfg), (cfg))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_get_bool,
               (int* out, const git_config* cfg, const char* name), (out, cfg, name))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_get_entry,
               (git_config_entry** out, const git_config* cfg, const char* name), (out, cfg, name))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_get_path,
               (git_buf* out, const git_config* cfg, const char* name), (out, cfg, name))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_get_string,
               (const char** out, const git_config* cfg, const char* name), (out, cfg, name))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_open_default, (git_config** out), (out))
NEMBRA_FORWARD(libgit2_library, -1, int, git_config_snapshot,
               (git_config** out, git_config* config), (out, config))
NEMBRA_FORWARD(libgit2_library, -1, int, git_diff_find_options_init,
               (git_diff_find_options* opts, unsigned int version), (opts, version))
NEMBRA_FORWARD(libgit2_library, -1, int, git_diff_find_similar,
               (git_diff* diff, const git_diff_find_options* options), (diff, options))
NEMBRA_FORWARD(libgit2_library, void(), void, git_diff_free, (git_diff* diff), (diff))
NEMBRA_FORWARD(libgit2_library, nullptr, const git_diff_delta*, git_diff_get_delta,
               (const git_diff* diff, size_t idx), (diff, idx))
NEMBRA_FORWARD(libgit2_library, -1, int, git_diff_index_to_workdir,
               (git_diff** diff, git_repository* repo, git_index* index, const git_diff_options* opts),
               (diff, repo, index, opts))
NEMBRA_FORWARD(libgit2_library, 0, size_t, git_diff_num_deltas, (const git_diff* diff), (diff))
NEMBRA_FORWARD(libgit2_library, -1, int, git_diff_options_init,
               (git_diff_options* opts, unsigned int version), (opts, version))
NEMBRA_FORWARD(libgit2_library, -1, int, git_diff_tree_to_index,
               (git_diff** diff, git_repository* repo, git_tree* old_tree, git_index* index,
                const git_diff_options* opts),
               (diff, repo, old_tree, index, opts))
NEMBRA_FORWARD(libgit2_library, &kNotLoaded, const git_error*, git_error_last, (), ())
NEMBRA_FORWARD(libgit2_library, -1, int, git_filter_list_apply_to_buffer,
               (git_buf* out, git_filter_list* filters, const char* in, size_t in_len), (out, filters, in, in_len))
NEMBRA_FORWARD(libgit2_library, void(), void, git_filter_list_free, (git_filter_list* filters), (filters))
NEMBRA_FORWARD(libgit2_library, -1, int, git_filter_list_load,
               (git_filter_list** filters, git_repository* repo, git_blob* blob, const char* path,
                git_filter_mode_t mode, uint32_t flags),
               (filters, repo, blob, path, mode, flags))
NEMBRA_FORWARD(libgit2_library, void(), void, git_index_free, (git_index* index), (index))
NEMBRA_FORWARD(libgit2_library, nullptr, const git_index_entry*, git_index_get_bypath,
               (git_index* index, const char* path, int stage), (index, path, stage))
NEMBRA_FORWARD(libgit2_library, -1, int, git_libgit2_init, (), ())
NEMBRA_FORWARD(libgit2_library, -1, int, git_odb_hash,
               (git_oid* out, const void* data, size_t len, git_object_t type), (out, data, len, type))
NEMBRA_FORWARD(libgit2_library, nullptr, char*, git_oid_tostr,
               (char* out, size_t n, const git_oid* id), (out, n, id))
NEMBRA_FORWARD(libgit2_library, -1, int, git_reference_name_to_id,
               (git_oid* out, git_repository* repo, const char* name), (out, repo, name))
NEMBRA_FORWARD(libgit2_library, nullptr, const char*, git_repository_commondir,
               (const git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_repository_config_snapshot,
               (git_config** out, git_repository* repo), (out, repo))
NEMBRA_FORWARD(libgit2_library, void(), void, git_repository_free, (git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_repository_head_unborn, (git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_repository_index,
               (git_index** out, git_repository* repo), (out, repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_repository_is_bare, (const git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_repository_open_ext,
               (git_repository** out, const char* path, unsigned int flags, const char* ceiling_dirs),
               (out, path, flags, ceiling_dirs))
NEMBRA_FORWARD(libgit2_library, nullptr, const char*, git_repository_path, (const git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, nullptr, const char*, git_repository_workdir,
               (const git_repository* repo), (repo))
NEMBRA_FORWARD(libgit2_library, -1, int, git_tree_entry_bypath,
               (git_tree_entry** out, const git_tree* root, const char* path), (out, root, path))
NEMBRA_FORWARD(libgit2_library, GIT_FILEMODE_UNREADABLE, git_filemode_t, git_tree_entry_filemode,
               (const git_tree_entry* entry), (entry))
NEMBRA_FORWARD(libgit2_library, void(), void, git_tree_entry_free, (git_tree_entry* entry), (entry))
NEMBRA_FORWARD(libgit2_library, nullptr, const git_oid*, git_tree_entry_id,
               (const git_tree_entry* entry), (entry))
NEMBRA_FORWARD(libgit2_library, void(), void, git_tree_free, (git_tree* tree), (tree))
