#pragma once
// Runs the real `git` for tests, isolated from the user's and the system's configuration.
// Tests that need it skip with a clear line when it is missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::testing {

inline const std::optional<std::filesystem::path>& git_program() {
    static const std::optional<std::filesystem::path> path = platform::find_program("git");
    return path;
}

#define NEMBRA_REQUIRE_GIT()                                                             \
    do {                                                                                 \
        if (!::nembra::testing::git_program()) GTEST_SKIP() << "git is not installed; skipped"; \
    } while (0)

// The result of one git run; fails the test when git could not be run at all.
inline platform::HelperResult run_git(const std::filesystem::path& dir, std::vector<std::string> args,
                                      std::string input = {}) {
    platform::HelperRequest request;
    request.program = *git_program();
    request.args = {"-C", dir.string()};
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.input = std::move(input);
    request.capture_output = true;
    request.time_limit = std::chrono::seconds(120);
    request.environment_changes = {
        {"GIT_CONFIG_NOSYSTEM", "1"},          {"GIT_CONFIG_GLOBAL", "/dev/null"},
        {"GIT_AUTHOR_NAME", "Test"},           {"GIT_AUTHOR_EMAIL", "test@example.invalid"},
        {"GIT_COMMITTER_NAME", "Test"},        {"GIT_COMMITTER_EMAIL", "test@example.invalid"},
        {"GIT_AUTHOR_DATE", "2020-01-01T00:00:00Z"}, {"GIT_COMMITTER_DATE", "2020-01-01T00:00:00Z"},
        {"LC_ALL", "C"},
    };
    auto result = platform::run_helper(request);
    if (!result) {
        ADD_FAILURE() << "could not run git: " << result.error().text();
        return {};
    }
    return *result;
}

// A temporary repository made by `git init`, with helpers to write, commit and ask git.
class GitRepo : public TempDir {
public:
    GitRepo() { git({"init", "-q", "-b", "main"}); }

    // Runs git in the repository; a failing command fails the test.
    std::string git(std::vector<std::string> args, std::string input = {}) const {
        auto r = run_git(path(), args, std::move(input));
        std::string joined;
        for (auto& a : args) joined += " " + a;
        EXPECT_EQ(r.exit_code, 0) << "git" << joined << ": " << r.error_output;
        return r.output;
    }
    void commit_all(const std::string& message = "commit") const {
        git({"add", "-A"});
        git({"commit", "-q", "--allow-empty", "-m", message});
    }
};

// A repository with "top.txt" committed and, at "mod", a committed submodule made from a
// second repository whose only file is "inner.txt" with the given content.
struct GitRepoWithSubmodule {
    GitRepo sub;
    GitRepo super;

    explicit GitRepoWithSubmodule(const std::string& inner) {
        sub.write("inner.txt", inner);
        sub.commit_all();
        super.write("top.txt", "top\n");
        super.commit_all();
        super.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", sub.path().string(), "mod"});
        super.commit_all("add submodule");
    }
};

}  // namespace nembra::testing
