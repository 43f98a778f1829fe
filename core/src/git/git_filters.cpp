/*
 * Converts one path's bytes between Git's stored form and working-tree form, and computes blob
 * ids. Both directions go through `run_filters` and differ only in the mode passed: it refuses a
 * configured external driver, then loads the path's filter list, then applies it to the bytes.
 * libgit2 failures come back as text in the error side. The hash runs no filters, so the id of a
 * worktree file's stored form needs bytes that were cleaned first.
 */
#include "core/src/git/git_filters.hpp"

#include <fmt/format.h>

#include <cstring>

namespace nembra::core {
namespace {

using FilterListPtr = Libgit2Ptr<git_filter_list, git_filter_list_free>;

// libgit2 runs the built-in conversions only. A path whose `filter` attribute names a driver
// that Git would run is refused: treating its content as unfiltered would diff, and stage,
// the wrong bytes.
std::expected<void, std::string> refuse_external_driver(git_repository* repo, const std::string& index_path) {
    const char* value = nullptr;
    if (git_attr_get(&value, repo, GIT_ATTR_CHECK_FILE_THEN_INDEX, index_path.c_str(), "filter") < 0)
        return std::unexpected(libgit2_error_text());
    // Only a string value names a driver: with `filter=foo` the check goes on, while an absent,
    // bare or negated `filter` attribute ends here.
    if (git_attr_value(value) != GIT_ATTR_VALUE_STRING) return {};
    git_config* raw = nullptr;
    if (git_repository_config_snapshot(&raw, repo) < 0) return std::unexpected(libgit2_error_text());
    ConfigPtr config(raw);
    // For `foo` the keys are filter.foo.clean, filter.foo.smudge and filter.foo.process. One hit
    // refuses the path in both directions, whatever the mode.
    for (const char* key : {"clean", "smudge", "process"}) {
        git_config_entry* entry = nullptr;
        std::string name = fmt::format("filter.{}.{}", value, key);
        if (git_config_get_entry(&entry, config.get(), name.c_str()) == 0) {
            git_config_entry_free(entry);
            return std::unexpected(fmt::format("the filter driver '{}' of this path is not supported", value));
        }
    }
    return {};
}

std::expected<std::string, std::string> run_filters(git_repository* repo, const std::string& index_path,
                                                    std::string_view bytes, git_filter_mode_t mode) {
    libgit2_ready();
    if (auto refused = refuse_external_driver(repo, index_path); !refused) return std::unexpected(refused.error());
    git_filter_list* raw = nullptr;
    if (git_filter_list_load(&raw, repo, nullptr, index_path.c_str(), mode, GIT_FILTER_DEFAULT) < 0)
        return std::unexpected(libgit2_error_text());
    FilterListPtr filters(raw);
    if (!filters) return std::string(bytes);  // nothing applies to this path
    Libgit2Buf out;
    if (git_filter_list_apply_to_buffer(&out.buf, filters.get(), bytes.data(), bytes.size()) < 0)
        return std::unexpected(libgit2_error_text());
    // The explicit size keeps embedded NUL bytes, which a plain C string copy would cut at.
    return std::string(out.buf.ptr, out.buf.size);
}

}  // namespace

std::expected<std::string, std::string> smudge_indexed_blob(git_repository* repo, const std::string& index_path,
                                                            std::string_view bytes) {
    return run_filters(repo, index_path, bytes, GIT_FILTER_TO_WORKTREE);
}

std::expected<std::string, std::string> clean_worktree_bytes(git_repository* repo, const std::string& index_path,
                                                             std::string_view bytes) {
    return run_filters(repo, index_path, bytes, GIT_FILTER_TO_ODB);
}

std::expected<GitObjectId, std::string> git_blob_id(std::string_view bytes) {
    libgit2_ready();
    git_oid oid;
    if (git_odb_hash(&oid, bytes.data(), bytes.size(), GIT_OBJECT_BLOB) < 0) return std::unexpected(libgit2_error_text());
    GitObjectId id{};
    // The length is the destination's, so `GitObjectId` must not be larger than the raw id in
    // `git_oid`.
    std::memcpy(id.data(), oid.id, id.size());
    return id;
}

}  // namespace nembra::core
