/*
 * Adds up the sizes of the regular files below a directory, without recursion and without
 * following links. measure_directory_size() resolves the path and checks that it still names the
 * same directory, open_size_target() opens it, and walk_directory_sizes() works through a stack of
 * open directories. Whatever cannot be read during the walk is passed over and marks the total as
 * incomplete; cancelling ends the walk and keeps the bytes counted so far.
 */
#include "core/src/fs_ops/directory_size.hpp"

#include <limits>
#include <vector>

namespace nembra::core {

std::expected<OpenDirectory, FsOpError> open_size_target(const std::filesystem::path& path, const PlannedEntry& planned) {
    const auto changed = [&] {
        return fs_op_error(FsOpErrorKind::SourceChanged, "the measured directory changed", path);
    };
    if (planned.kind != FsEntryKind::Directory) return std::unexpected(changed());
    if (auto r = recheck_planned_source(planned, path, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    auto fd = platform::open_directory_nofollow(path);
    if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
    auto status = platform::status_of_fd(fd->get());
    if (!status) return std::unexpected(fs_op_error_from_io(path, status.error()));
    if (!status->is_directory() || identity_of(*status) != planned.identity) return std::unexpected(changed());
    // The second check comes after the open, so a path that was replaced while the descriptor was
    // being obtained is noticed as well.
    if (auto r = recheck_planned_source(planned, path, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    return OpenDirectory{path, std::move(*fd), planned.identity};
}

// Returns false only when cancelled. Read failures set `acc.incomplete` and the walk goes on, so
// true does not mean that everything was counted.
bool walk_directory_sizes(OpenDirectory root, const FsOpCancelFlag& cancel, DirectorySizeAccumulator& acc) {
    // Subdirectories found are held open until they are read; the last found is read next.
    std::vector<OpenDirectory> stack;
    stack.push_back(std::move(root));
    while (!stack.empty()) {
        // Moved out rather than referenced, because pushing subdirectories below may reallocate
        // the stack.
        OpenDirectory dir = std::move(stack.back());
        stack.pop_back();
        auto names = enumerate_directory_names(dir, &cancel);
        if (!names) {
            acc.incomplete = true;
            continue;
        }
        if (!*names) return false;
        for (const auto& name : **names) {
            if (cancel->load(std::memory_order_relaxed)) return false;
            auto status = platform::status_at_nofollow(dir.fd.get(), name);
            if (!status) {
                acc.incomplete = true;
                continue;
            }
            if (status->is_regular()) {
                // The size comes from the same look that told it is a file: nothing is opened.
                std::uint64_t sum = acc.bytes + status->size;
                // Unsigned addition wraps, so a sum below the old total means overflow. The total
                // then stays at the maximum, since adding any further non-zero size wraps again.
                if (sum < acc.bytes) {
                    acc.bytes = std::numeric_limits<std::uint64_t>::max();
                    acc.incomplete = true;
                } else {
                    acc.bytes = sum;
                }
                continue;
            }
            if (!status->is_directory()) continue;  // links and special files count for nothing
            auto fd = platform::open_directory_at(dir.fd.get(), name.c_str());
            if (!fd) {
                acc.incomplete = true;
                continue;
            }
            auto opened = platform::status_of_fd(fd->get());
            // The name may have come to mean something else between the look and the open, so the
            // opened directory has to be the one looked at.
            if (!opened || !opened->is_directory() || identity_of(*opened) != identity_of(*status)) {
                acc.incomplete = true;
                continue;
            }
            stack.push_back(OpenDirectory{dir.path / name, std::move(*fd), identity_of(*opened)});
        }
    }
    return true;
}

DirectorySize measure_directory_size(const std::filesystem::path& path, const FsOpCancelFlag& cancel) {
    constexpr DirectorySize incomplete{0, DirectorySizeStatus::Incomplete};
    if (cancel->load(std::memory_order_relaxed)) return {0, DirectorySizeStatus::Cancelled};
    auto status = platform::status_of_path_nofollow(path);
    if (!status || !status->is_directory()) return incomplete;
    auto canonical = platform::canonical_directory_path(path);
    if (!canonical) return incomplete;
    auto planned = probe_planned_entry(*canonical);
    // The identity is compared with the one read before the path was resolved, so a directory
    // swapped in meanwhile is not measured in its place.
    if (!planned || !*planned || (*planned)->kind != FsEntryKind::Directory ||
        (*planned)->identity != identity_of(*status))
        return incomplete;
    auto root = open_size_target(*canonical, **planned);
    if (!root) return incomplete;
    DirectorySizeAccumulator acc;
    if (!walk_directory_sizes(std::move(*root), cancel, acc)) return {acc.bytes, DirectorySizeStatus::Cancelled};
    return {acc.bytes, acc.incomplete ? DirectorySizeStatus::Incomplete : DirectorySizeStatus::Complete};
}

}  // namespace nembra::core
