// The parts of creating files that are the same on every system: how temporaries are named,
// and how a name is read back to its writer.

#include "platform/src/file_create.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fmt/format.h>
#include <string>

#include "platform/src/file_create_shared.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::platform {

namespace {

// Shared by all threads of the process; together with the process id it keeps their temporary
// names apart.
std::atomic<std::uint64_t> temporary_counter{0};

// Refuses empty text, signs and spaces, so that std::stol sees only digits; 18 of them stay below
// 2^63.
bool all_digits(std::string_view s) {
    return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::filesystem::path directory_of(const std::filesystem::path& target) {
    auto dir = target.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// Takes one number per round, the last being all that remains. For "812-3" and a count of 2, the
// first round keeps 812 and leaves "3", and the second leaves nothing, so 812 is returned.
// "812-3-4" fails because its last part, "3-4", is not all digits.
std::optional<long> writer_in_numbers(std::string_view numbers, int count) {
    std::optional<long> first;
    for (int i = 0; i < count; ++i) {
        const size_t dash = i + 1 < count ? numbers.find('-') : numbers.size();
        if (dash == std::string_view::npos || !all_digits(numbers.substr(0, dash))) return std::nullopt;
        if (!first) first = std::stol(std::string(numbers.substr(0, dash)));
        // No dash follows the last number, so the cut is limited to what is left.
        numbers.remove_prefix(std::min(dash + 1, numbers.size()));
    }
    if (!numbers.empty()) return std::nullopt;
    return first;
}

std::optional<long> temporary_writer_pid(std::string_view entry, std::string_view infix, int numbers,
                                         std::string_view suffix) {
    if (!entry.starts_with('.') || !entry.ends_with(suffix)) return std::nullopt;
    const std::string marker = fmt::format(".{}-", infix);
    // Searched from the end, since the name before the marker may contain the same text. In
    // ".a.txt.nembra-812-3.tmp" with infix "nembra" the marker is at 6, the numbers start at 14,
    // and "812-3" is read.
    const size_t at = entry.rfind(marker);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const size_t from = at + marker.size();
    // Without this check the unsigned length below would wrap when the suffix overlaps the marker.
    if (from > entry.size() - suffix.size()) return std::nullopt;
    return writer_in_numbers(entry.substr(from, entry.size() - suffix.size() - from), numbers);
}

std::vector<std::string> remove_stale_temporary_siblings(const std::filesystem::path& target,
                                                         std::string_view product) {
    const std::string prefix = fmt::format(".{}.{}-", sibling_name(target), product);
    return remove_abandoned_temporaries(directory_of(target), [&](std::string_view entry) -> std::optional<long> {
        if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) return std::nullopt;
        // The 4 is the length of ".tmp". The prefix ends in '-', which ".tmp" lacks, so the two
        // cannot overlap and the length cannot wrap.
        return writer_in_numbers(entry.substr(prefix.size(), entry.size() - prefix.size() - 4), 2);
    });
}

std::expected<TemporarySibling, IoError> create_temporary_sibling(const std::filesystem::path& target,
                                                                  unsigned mode, std::string_view product) {
    remove_stale_temporary_siblings(target, product);
    const auto dir = directory_of(target);
    const std::string name = sibling_name(target);
    std::optional<IoError> last_exists;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Relaxed order is enough: only the number's uniqueness matters, and no other data is
        // published through it.
        auto n = temporary_counter.fetch_add(1, std::memory_order_relaxed);
        auto temp = dir / path_of_name(fmt::format(".{}.{}-{}-{}.tmp", name, product, current_process_id(), n));
        auto fd = create_exclusive_for_update(temp, mode);
        if (fd) {
            // Ours from the start: a settler that sees it locked keeps its hands off.
            (void)try_lock_exclusive(fd->get());
            return TemporarySibling{std::move(temp), std::move(*fd)};
        }
        // Only a taken name is worth another number; any other error would likely meet the next
        // name too, so it ends the loop.
        if (fd.error().kind != IoErrorKind::AlreadyExists) return std::unexpected(fd.error());
        last_exists = fd.error();
    }
    // Reached only after 16 taken names, so the error is set by now.
    return std::unexpected(*last_exists);
}

std::expected<TemporarySibling, IoError> write_temporary_sibling(const std::filesystem::path& target,
                                                                 std::string_view contents, std::string_view product) {
    auto temp = create_temporary_sibling(target, 0666, product);
    if (!temp) return std::unexpected(temp.error());
    auto wrote = write_all(temp->fd.get(), contents);
    // Runs only after a complete write, so the first failure is the one reported.
    if (wrote) wrote = sync_fd(temp->fd.get());
    if (!wrote) {
        // Closed first: Windows removes no file that is still open.
        temp->fd.reset();
        (void)remove_file(temp->path);
        // The result of the removal is dropped so that it cannot hide the write or sync error.
        return std::unexpected(wrote.error());
    }
    // Moving hands over the open descriptor, and any lock on it, to the caller.
    return std::move(*temp);
}

}  // namespace nembra::platform
