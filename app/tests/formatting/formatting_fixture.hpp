#pragma once
// Formatters made for tests: small shell scripts in a temporary directory, and the wait for an
// executor's outcomes.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/src/formatting/formatter_executor.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/process_probe.hpp"
#include "platform/testing/temporary_directories.hpp"

namespace nembra::app::formatting::test {

namespace fs = std::filesystem;

class FormatterDir {
public:
    FormatterDir() {
        path_ = platform::test_support::make_temporary_directory("nembra-formatter");
    }
    ~FormatterDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    FormatterDir(const FormatterDir&) = delete;
    FormatterDir& operator=(const FormatterDir&) = delete;

    // An executable shell script; it can find this directory as $DIR.
    fs::path script(const std::string& name, const std::string& body) const {
        fs::path p = path_ / name;
        std::ofstream(p) << "#!/bin/sh\nexport DIR='" << path_.string() << "'\n" << body;
        (void)platform::test_support::set_permission_bits(p, 0755);
        return p;
    }
    // A definition running `body` with `args`.
    FormatterDefinition formatter(const std::string& name, const std::string& body,
                                  std::vector<std::string> args = {}, uint64_t timeout_ms = 10000) const {
        return FormatterDefinition{script(name, body).string(), std::move(args), std::nullopt, timeout_ms};
    }
    const fs::path& path() const { return path_; }

    // The pid a script wrote to $DIR/<name> (its process group, being a session leader).
    long written_pid(const std::string& name) const {
        long pid = 0;
        std::ifstream(path_ / name) >> pid;
        return pid;
    }

private:
    fs::path path_;
};

using platform::test_support::group_ends_soon;

// The formatters above are POSIX shell scripts, which Windows does not start as programs.
#define NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS()                                                        \
    do {                                                                                           \
        if (std::filesystem::path::preferred_separator != '/')                                     \
            GTEST_SKIP() << "the test's formatters are POSIX shell scripts, which Windows does not run"; \
    } while (0)


inline std::vector<FormatOutcome> wait_for_outcomes(FormatterExecutor& executor, const BufferLookup& lookup,
                                                    size_t count = 1) {
    std::vector<FormatOutcome> all;
    for (int i = 0; i < 1000 && all.size() < count; ++i) {
        for (auto& outcome : apply_completed_format_results(executor, lookup)) all.push_back(std::move(outcome));
        if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all;
}

}  // namespace nembra::app::formatting::test
