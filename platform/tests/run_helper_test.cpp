#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/src/run_helper.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ScriptDir {
public:
    ScriptDir() {
        std::string tmpl = (fs::temp_directory_path() / "nembra-helper-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~ScriptDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path script(const std::string& name, const std::string& body) const {
        fs::path p = path_ / name;
        std::ofstream(p) << "#!/bin/sh\n" << body;
        ::chmod(p.c_str(), 0755);
        return p;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

fs::path sh() { return find_program("sh").value(); }

HelperRequest request_for(fs::path program, std::vector<std::string> args) {
    HelperRequest request;
    request.program = std::move(program);
    request.args = std::move(args);
    request.capture_output = true;
    return request;
}

HelperRequest shell(std::string script) { return request_for(sh(), {"-c", std::move(script)}); }

TEST(RunHelper, FeedsInputCollectsOutputAndReportsExit) {
    HelperRequest request = shell("cat; echo oops >&2; exit 3");
    request.input = "grüße\n";
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->output, "grüße\n");
    EXPECT_EQ(result->error_output, "oops\n");
    EXPECT_EQ(result->exit_code, 3);
}

TEST(RunHelper, EnvironmentChangesReachTheHelper) {
    HelperRequest request = shell("echo \"${NEMBRA_A-unset} ${HOME-unset}\"");
    request.environment_changes = {{"NEMBRA_A", "x y"}, {"HOME", std::nullopt}};
    auto result = run_helper(request);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "x y unset\n");
}

TEST(RunHelper, ArgumentsAreNotInterpretedByAShell) {
    auto echo = find_program("echo").value();
    auto result = run_helper(request_for(echo, {"$HOME; true", "*"}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "$HOME; true *\n");
}

TEST(RunHelper, HelperThatStopsReadingDoesNotKillUs) {
    HelperRequest request = shell("exit 0");
    request.input.assign(size_t{4} << 20, 'x');
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->exit_code, 0);
}

TEST(RunHelper, TimeLimitKillsTheWholeGroup) {
    // The grandchild's pid comes back through a file so that we can see it was killed.
    ScriptDir dir;
    fs::path pid_file = dir.path() / "pid";
    HelperRequest request = shell("sleep 30 & echo $! > '" + pid_file.string() + "'; wait");
    request.time_limit = 300ms;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::TimedOut);
    EXPECT_EQ(result.error().text(), "sh did not finish within 300 ms");
    pid_t grandchild = 0;
    std::ifstream(pid_file) >> grandchild;
    ASSERT_GT(grandchild, 0);
    // Killed by the group signal; give the kernel a moment to reap it through init.
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = ::kill(grandchild, 0) != 0;
        if (!gone) ::usleep(10000);
    }
    EXPECT_TRUE(gone);
}

TEST(RunHelper, OutputBeyondTheBoundFails) {
    HelperRequest request = shell("head -c 100000 /dev/zero");
    request.max_output = 1000;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::FileTooLarge);
}

// Clipboard tools fork a server into the background that inherits our pipes. Once the helper
// we started has exited, its output is ours without waiting for that server to let go.
TEST(RunHelper, BackgroundedDescendantHoldingPipesDoesNotBlock) {
    for (bool capture : {false, true}) {
        SCOPED_TRACE(capture ? "capturing" : "not capturing");
        HelperRequest request = shell("cat >/dev/null; echo $$ >&2; sleep 30 & exit 0");
        request.capture_output = capture;
        request.input = "text";
        request.time_limit = 10s;
        auto start = std::chrono::steady_clock::now();
        auto result = run_helper(request);
        auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(result) << result.error().text();
        EXPECT_EQ(result->exit_code, 0);
        EXPECT_LT(took, 5s);
        EXPECT_EQ(result->output, "");
        // The group id comes back on stderr so that the sleeper can be cleared away.
        pid_t group = std::stoi(result->error_output);
        EXPECT_EQ(::kill(-group, SIGKILL), 0);
    }
}

TEST(RunHelper, RelativeProgramIsRefused) {
    auto result = run_helper(request_for("sh", {"-c", "true"}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::InvalidInput);
}

TEST(FindProgram, OnlyAbsoluteEntriesAndExecutableFiles) {
    ScriptDir dir;
    dir.script("tool", "true\n");
    std::ofstream(dir.path() / "plain") << "not executable";
    fs::create_directory(dir.path() / "folder");
    std::string abs = dir.path().string();
    // A relative entry naming the same directory must not count.
    std::string rel = fs::relative(dir.path(), fs::current_path()).string();
    struct Case {
        std::string name;
        std::string path;
        bool found;
    } cases[] = {
        {"tool", abs, true},
        {"tool", "/nonexistent::" + abs, true},
        {"tool", rel, false},
        {"tool", ":" + rel + ":", false},
        {"plain", abs, false},
        {"folder", abs, false},
        {"missing", abs, false},
        {abs + "/tool", abs, false},
        {"", abs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.path);
        auto found = find_program(c.name, c.path);
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(*found, dir.path() / c.name);
        }
    }
}

}  // namespace
}  // namespace nembra::platform
