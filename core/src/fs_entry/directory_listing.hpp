#pragma once
// One level of a directory as the explorer's directory pane and path completion show it:
// through the shared walker (so ignore files apply), directories first, then by lower-cased
// name, then by the exact name bytes and the path, so that the order is total. The worker
// lists and sorts on a thread of its own and answers once.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

struct DirectoryListingEntry {
    std::string name;            // UTF-8, ill-formed sequences replaced by U+FFFD
    std::filesystem::path path;  // under the listed directory
    bool is_dir = false;         // a directory, not a link to one
    bool is_hidden = false;      // a dot name: the hidden attribute of this platform
    std::string folded_name;     // `name` lower-cased, for sorting and name searches
};

// Fails with the system's error when the directory cannot be opened.
std::expected<std::vector<DirectoryListingEntry>, platform::IoError> list_directory_entries(
    const std::filesystem::path& dir, bool show_ignored);

struct DirectoryListing {
    std::filesystem::path display_path;  // canonical when possible
    std::vector<DirectoryListingEntry> entries;
};
using DirectoryListingMessage = std::expected<DirectoryListing, platform::IoError>;

// The thread body: canonical path, listing, one message (dropped when nobody listens).
void list_directory_worker(const std::filesystem::path& dir, bool show_ignored,
                           platform::Sender<DirectoryListingMessage> sender);

// Exactly one message arrives; a thread that cannot start answers with its error.
platform::Receiver<DirectoryListingMessage> spawn_directory_listing_worker(std::filesystem::path dir,
                                                                          bool show_ignored);

}  // namespace nembra::core
