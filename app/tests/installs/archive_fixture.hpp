#pragma once
// Archives for the extraction and install tests, built by Python's zipfile, tarfile and gzip
// (archive_fixture.py) from a JSON list of entries.

#include <filesystem>
#include <string>

#include "platform/src/run_helper.hpp"

namespace nembra::app::testing {

// Empty when it worked, else why not.
inline std::string make_archive(const std::string& kind, const std::filesystem::path& out, const std::string& entries) {
    auto python = platform::find_program("python3");
    if (!python) return "python3 is not installed";
    platform::HelperRequest request;
    request.program = *python;
    request.args = {std::string(NEMBRA_SOURCE_DIR) + "/app/tests/installs/archive_fixture.py", kind, out.string()};
    request.input = entries;
    request.time_limit = std::chrono::seconds(30);
    auto r = platform::run_helper(request);
    if (!r) return r.error().text();
    if (r->exit_code != 0) return "archive_fixture.py failed: " + r->error_output;
    return {};
}

}  // namespace nembra::app::testing
