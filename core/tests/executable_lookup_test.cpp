/*
 * Checks how a command turns into the path of a program, both through a direct call and through
 * the probe, which delivers the same result over a channel to be polled. Bare names go through
 * PATH, while a command with a directory part is taken as a path and PATH is not consulted for it.
 * The fixture builds files with and without run permission in a temporary tree, and PathVariable
 * swaps PATH for one scope. PATH and the working directory belong to the whole process, so these
 * tests must not run side by side on threads of one process.
 */
#include "core/src/executable_lookup.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/src/text_escape.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/file_modes.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

// PATH (or its absence) for the length of a test.
class PathVariable {
public:
    explicit PathVariable(const char* value) {
        // The old value is copied into a string at once, because the pointer getenv returns may
        // stop being valid as soon as the environment is changed below.
        if (const char* old = std::getenv("PATH")) saved_ = old;
        if (value) platform::test_support::set_environment_variable("PATH", value);
        else platform::test_support::remove_environment_variable("PATH");
    }
    ~PathVariable() {
        if (saved_) platform::test_support::set_environment_variable("PATH", *saved_);
        else platform::test_support::remove_environment_variable("PATH");

    }

private:
    // Empty means PATH was not set at all, which differs from a PATH set to an empty string: the
    // destructor then removes the variable instead of writing an empty one.
    std::optional<std::string> saved_;
};

struct ExecutableLookupTree : ::testing::Test {
    TempDir dir;
    fs::path file(std::string_view name, bool executable) {
        // The name may carry directories, as in "a/rg", so the parents have to exist before the
        // file is written.
        fs::create_directories((dir / name).parent_path());
        auto p = dir.write(name, "#!/bin/sh\n");
        // Without run permission the file keeps read and write for its owner, so a refusal can
        // only come from the missing permission and not from an unreadable file.
        fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return p;
    }
    std::string not_runnable(std::string_view command, const fs::path& found) {
        return quoted(command) + " resolves to " + platform::path_text(found) +
               ", which cannot be launched directly; set its run permission or configure an executable command path";
    }
};

TEST_F(ExecutableLookupTree, BareNamesAreSearchedInAbsolutePathEntries) {
    if (!platform::test_support::run_permission_makes_programs())
        GTEST_SKIP() << "a program here is a file with an extension of PATHEXT's, whose search the platform's tests cover";
    const fs::path a = dir / "a", b = dir / "b";
    // The unrunnable rg sits in the earlier entry, so with PATH "a:b" the search has to pass over
    // a/rg and go on to b/rg.
    const fs::path refused = file("a/rg", false);
    const fs::path runnable = file("b/rg", true);
    fs::create_directories(dir / "a/tool");  // a directory of the name is passed over
    file("b/tool", true);
    file("c/only", false);
    const std::string both = a.string() + ":" + b.string();
    // A refused file matters only if nothing runnable turns up later. With PATH "a:b", rg gives
    // b/rg; with "a" alone, the error names a/rg. With "c:b", b holds no "only", so the refused
    // c/only is what gets reported rather than a plain "not found".
    struct Case {
        std::string path;
        std::string_view command;
        ExecutableLookup want;
    } cases[] = {
        {both, "rg", runnable},
        {both, "tool", dir / "b/tool"},
        {a.string(), "rg", std::unexpected(not_runnable("rg", refused))},
        {(dir / "c").string() + ":" + b.string(), "only", std::unexpected(not_runnable("only", dir / "c/only"))},
        {both, "nothing", std::unexpected("\"nothing\" was not found on PATH; install it or configure an absolute command path")},
        {"", "rg", std::unexpected("\"rg\" was not found on PATH; install it or configure an absolute command path")},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so PATH is put back before the next case sets its own.
        PathVariable path(c.path.c_str());
        EXPECT_EQ(find_executable_on_path(c.command), c.want) << c.path << " " << c.command;
    }
}

TEST_F(ExecutableLookupTree, TheWorkingDirectoryNeverSuppliesAProgram) {
    file("rg", true);
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    // An empty PATH entry traditionally stands for the working directory, so "" and "::" would
    // find the runnable rg here just as "." would. Relative entries are passed over as well.
    for (const char* path : {".", "", "::", "relative/bin"}) {
        PathVariable p(path);
        EXPECT_FALSE(find_executable_on_path("rg")) << "PATH=" << path;
    }
    // Restored before the fixture removes its directory, since some systems refuse to delete a
    // directory a process is working in. The checks above are EXPECTs, so a failure still reaches
    // this line.
    fs::current_path(before);
}

TEST_F(ExecutableLookupTree, PathNotSet) {
    PathVariable path(nullptr);
    // The quote inside the command comes out escaped in the message.
    EXPECT_EQ(find_executable_on_path("a\"b").error(), "\"a\\\"b\" was not found because PATH is not set");
}

TEST_F(ExecutableLookupTree, CommandsWithADirectoryPartAreTakenWhereTheyPoint) {
    // Named as a program on every system: with run permission, and with Windows' extension.
    const fs::path runnable = file("bin/x.exe", true);
    const fs::path plain = file("bin/plain", false);
    const std::string bin = platform::path_text(dir / "bin");
    EXPECT_EQ(find_executable_on_path(platform::path_text(runnable)), runnable);
    EXPECT_EQ(find_executable_on_path(platform::path_text(plain)).error(), not_runnable(platform::path_text(plain), plain));
    // The path exists but names a directory, and it gets the same message as a missing path.
    EXPECT_EQ(find_executable_on_path(bin + "/").error(),
              "configured command path `" + bin + "/` does not exist or is not executable");
    // The backslash stands in this message as typed, between backticks, unlike the escaped form
    // that the PATH messages use.
    EXPECT_EQ(find_executable_on_path("missing/x\\y").error(),
              "configured command path `missing/x\\y` does not exist or is not executable");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_EQ(find_executable_on_path("bin/x.exe"), runnable);  // made absolute: that is what runs
    // The comparison is made on the normalised path, so a "./" left in the middle of the absolute
    // result does not matter.
    EXPECT_EQ(find_executable_on_path("./bin/x.exe").value().lexically_normal(), runnable);
    fs::current_path(before);
}

TEST_F(ExecutableLookupTree, ProbeReportsOnceThenCloses) {
    const fs::path runnable = file("bin/x.exe", true);
    auto wakeup = platform::Wakeup::create().value();
    ExecutableProbeEntry entry = start_executable_probe(platform::path_text(runnable), wakeup);
    ASSERT_TRUE(entry.probe);
    // Bounds the polling, so a result that never arrives shows as a failed check rather than a
    // hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!poll_executable_probe(entry) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(entry.status, ExecutableProbeStatus(ProbeResolved{runnable}));
    // Once the result is taken the channel is dropped, which is why the second poll below has
    // nothing to report and returns false.
    EXPECT_FALSE(entry.probe);
    // The worker has signalled the wakeup it was given, so an event loop waiting on it would have
    // woken to poll.
    EXPECT_TRUE(wakeup->drain());
    EXPECT_FALSE(poll_executable_probe(entry));

    // A probe whose owner went away ends quietly.
    (void)spawn_executable_probe("nembra-no-such-program");
}

TEST(ExecutableProbe, StatusFromWhatTheChannelHolds) {
    {
        // A channel made by hand stands in for the worker, so each state can be set up without
        // threads or timing.
        auto [tx, rx] = platform::make_channel<ExecutableLookup>();
        ExecutableProbeEntry entry{ProbePending{}, std::move(rx)};
        // With the sender alive and nothing sent, the poll reports no change and keeps the channel
        // for the next try.
        EXPECT_FALSE(poll_executable_probe(entry));
        EXPECT_TRUE(entry.probe);
        (void)tx.send(std::unexpected(std::string("no such thing")));
        EXPECT_TRUE(poll_executable_probe(entry));
        EXPECT_EQ(entry.status, ExecutableProbeStatus(ProbeFailed{"no such thing"}));
        EXPECT_FALSE(entry.probe);
    }
    {
        auto [tx, rx] = platform::make_channel<ExecutableLookup>();
        ExecutableProbeEntry entry{ProbePending{}, std::move(rx)};
        { auto gone = std::move(tx); }
        // A sender that went away without a result counts as a change too. Otherwise the entry
        // would stay pending for good.
        EXPECT_TRUE(poll_executable_probe(entry));
        EXPECT_EQ(entry.status,
                  ExecutableProbeStatus(ProbeFailed{"executable probe worker stopped before reporting a result"}));
    }
}

}  // namespace
}  // namespace nembra::core
