#pragma once
// Formatters made for tests: small shell scripts in a temporary directory, and the wait for an
// executor's outcomes.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/src/formatting/formatter_executor.hpp"
#include "platform/tests/process_probe.hpp"

namespace nembra::app::formatting::test {

namespace fs = std::filesystem;

class FormatterDir {
public:
    FormatterDir() {
        std::string tmpl = (fs::temp_directory_path() / "nembra-formatter-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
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
        ::chmod(p.c_str(), 0755);
        return p;
    }
    // A definition running `body` with `args`.
    FormatterDefinition formatter(const std::string& name, const std::string& body,
                                  std::vector<std::string> args = {}, uint64_t timeout_ms = 10000) const {
        return FormatterDefinition{script(name, body).string(), std::move(args), std::nullopt, timeout_ms};
    }
    const fs::path& path() const { return path_; }

    // The pid a script wrote to $DIR/<name> (its process group, being a session leader).
    pid_t written_pid(const std::string& name) const {
        pid_t pid = 0;
        std::ifstream(path_ / name) >> pid;
        return pid;
    }

private:
    fs::path path_;
};

// Whether every process of the group has ended within five seconds.
inline bool group_ends_soon(pid_t group) {
    for (int i = 0; i < 500; ++i) {
        if (platform::test::running_group_members(group).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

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
