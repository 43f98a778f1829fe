/*
 * Finds out whether symbolic links can be made by making one, and keeps the answer, success or
 * error, for the rest of the process.
 */
#include "platform/testing/symbolic_links.hpp"

#include <string>
#include <system_error>

#include "platform/src/file_create.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> symbolic_links_available() {
    static const std::expected<void, IoError> available = [] {
        const std::filesystem::path link = std::filesystem::temp_directory_path() /
                                           ("nembra-link-probe-" + std::to_string(current_process_id()));
        // The process id keeps concurrent test programs apart; a link left by an earlier process
        // with the same id would make the probe fail, so it goes first. Removing a link leaves its
        // target alone.
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        auto made = make_symbolic_link("nowhere", link);
        std::filesystem::remove(link, ignored);
        return made;
    }();
    return available;
}

}  // namespace nembra::platform::test_support
