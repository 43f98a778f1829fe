/*
 * Lists one directory level through the shared walker, sorts it and, for callers that must not
 * block, does so on a detached thread. The worker normalizes the path first and lists under that
 * form, so the entry paths and the reported display path agree. Failures travel through the same
 * channel as results, whether the listing or the start of the thread failed.
 */
#include "core/src/fs_entry/directory_listing.hpp"

#include <algorithm>

#include "core/src/buffer_list.hpp"
#include "core/src/fs_entry/walker.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

std::expected<std::vector<DirectoryListingEntry>, platform::IoError> list_directory_entries(
    const std::filesystem::path& dir, bool show_ignored) {
    // Opened only to learn the error. The callback below skips entries with an error, so an
    // unreadable directory could otherwise pass for an empty one.
    if (auto opened = platform::open_directory(dir); !opened) return std::unexpected(opened.error());
    std::vector<DirectoryListingEntry> entries;
    fs_entry_walker(dir, show_ignored).max_depth(1).run_sequential([&](WalkEntry& e) {
        // Depth 0 is the listed directory itself.
        if (e.depth == 0 || e.error) return WalkControl::Continue;
        DirectoryListingEntry out;
        // The repaired name is for showing and sorting; the path below is built from the original
        // bytes, so it still names the file.
        out.name = utf8_lossy(e.name());
        out.is_hidden = e.name().starts_with('.');
        out.is_dir = e.type == platform::EntryType::Directory;
        // Joined as a path, not as the walker's text: on Windows its '/' would stand in the
        // middle of a path shown and used with '\\' everywhere else. UTF-8 text; Windows would
        // read a narrow string in its code page.
        out.path = dir / platform::text_path(e.name());
        entries.push_back(std::move(out));
        return WalkControl::Continue;
    });
    for (DirectoryListingEntry& e : entries) e.folded_name = to_lower(e.name);
    // A directory "b" comes before a file "A". "README" and "readme" fold to the same text, so the
    // exact bytes decide and put "README" first.
    std::sort(entries.begin(), entries.end(), [](const DirectoryListingEntry& a, const DirectoryListingEntry& b) {
        if (a.is_dir != b.is_dir) return a.is_dir;
        if (a.folded_name != b.folded_name) return a.folded_name < b.folded_name;
        if (a.name != b.name) return a.name < b.name;
        return a.path < b.path;
    });
    return entries;
}

void list_directory_worker(const std::filesystem::path& dir, bool show_ignored,
                           platform::Sender<DirectoryListingMessage> sender) {
    std::filesystem::path shown = normalized_buffer_path(dir);
    auto entries = list_directory_entries(shown, show_ignored);
    if (!entries) {
        (void)sender.send(std::unexpected(entries.error()));
        return;
    }
    (void)sender.send(DirectoryListing{std::move(shown), std::move(*entries)});
}

platform::Receiver<DirectoryListingMessage> spawn_directory_listing_worker(std::filesystem::path dir,
                                                                          bool show_ignored) {
    auto [tx, rx] = platform::make_channel<DirectoryListingMessage>();
    // Shared because two places may need the sender: the thread body, or this function when the
    // thread does not start. In that case the body has not run, so the sender has not been moved
    // away and can still carry the error.
    auto shared_tx = std::make_shared<platform::Sender<DirectoryListingMessage>>(std::move(tx));
    auto started = platform::spawn_detached_thread([dir = std::move(dir), show_ignored, shared_tx] {
        list_directory_worker(dir, show_ignored, std::move(*shared_tx));
    });
    if (!started) (void)shared_tx->send(std::unexpected(started.error()));
    return std::move(rx);
}

}  // namespace nembra::core
