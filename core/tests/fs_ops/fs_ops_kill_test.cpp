// File operations killed between any two of their steps: the names the user sees hold the whole
// old or the whole new entries, and once the directory has been settled (as the next start and
// the next operation there do) nothing private is left and nothing was lost.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"

namespace nembra::core {
namespace {

using namespace testing;

// What the user sees in a directory: every entry but our private ones.
std::map<std::string, std::string> shown(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& [name, what] : tree_of(dir))
        if (!name.starts_with(".nembra-") && name.find("/.nembra-") == std::string::npos) out[name] = what;
    return out;
}

// Runs `request` in a child that kills itself after the `occurrence`-th `step`; whether it died there.
bool killed_at(const FsOpRequest& request, const std::string& step, int occurrence, bool refuse_exchange) {
    pid_t child = ::fork();
    if (child == 0) {
        DirectContext direct(fs_op_request_kind(request));
        direct.context.standing_decision = StandingDecision::ReplaceAll;
        direct.context.faults.refuse_exchange = refuse_exchange;
        int seen = 0;
        direct.context.faults.after_step = [&](std::string_view at) {
            if (at == step && ++seen == occurrence) ::raise(SIGKILL);
        };
        (void)execute_fs_operation(direct.context, request);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

struct Path {
    const char* what;
    bool refuse_exchange;
    std::vector<std::string> steps;
    // The directory before, the request, the directory after it.
    std::map<std::string, std::string> before;
    std::function<FsOpRequest(const fs::path& dir)> request;
    std::map<std::string, std::string> after;
    // The name the operation writes, which must never stand empty (where the file system swaps).
    std::string destination;
};

const std::map<std::string, std::string> kTree{{"a", "file:A"}, {"t", "dir"}, {"t/x", "file:X"}, {"t/y", "file:Y"}};

std::vector<Path> paths() {
    const auto rename_a = [](const fs::path& dir) -> FsOpRequest { return FsOpRename{dir / "a", "b"}; };
    const auto copy_in = [](const fs::path& dir) -> FsOpRequest {
        return FsOpCopy{{dir / "in" / "t"}, dir, std::nullopt};
    };
    std::map<std::string, std::string> with_b{{"a", "file:A"}, {"b", "dir"}, {"b/old", "file:OLD"}};
    std::map<std::string, std::string> copy_before{{"in", "dir"}, {"in/t", "dir"}, {"in/t/new", "file:NEW"}};
    std::map<std::string, std::string> copy_over = copy_before;
    copy_over["t"] = "file:OLD";  // a file: a directory copied onto a directory merges into it
    std::map<std::string, std::string> copied = copy_before;
    copied["t"] = "dir";
    copied["t/new"] = "file:NEW";
    return {
        {"rename", false, {"recorded", "source hidden", "renamed"}, {{"a", "file:A"}}, rename_a, {{"b", "file:A"}}, ""},
        {"rename over a directory",
         false,
         {"recorded", "source hidden", "exchanged", "replaced entry removed"},
         with_b,
         rename_a,
         {{"b", "file:A"}},
         "b"},
        {"rename over a directory, no swap",
         true,
         {"recorded", "source hidden", "destination hidden", "renamed"},
         with_b,
         rename_a,
         {{"b", "file:A"}},
         ""},
        {"copy", false, {"staged", "committed"}, copy_before, copy_in, copied, ""},
        {"copy over a file", false, {"staged", "exchanged", "replaced entry removed"}, copy_over, copy_in, copied,
         "t"},
        {"copy over a file, no swap",
         true,
         {"staged", "destination hidden", "committed"},
         copy_over,
         copy_in,
         copied,
         ""},
    };
}

void make(const fs::path& dir, const std::map<std::string, std::string>& entries) {
    for (const auto& [name, what] : entries) {
        if (what == "dir")
            fs::create_directories(dir / name);
        else
            make_tree(dir, {{name, what.substr(5)}});
    }
}

std::map<std::string, std::string> under(const std::map<std::string, std::string>& tree, const std::string& name) {
    std::map<std::string, std::string> out;
    for (const auto& [path, what] : tree)
        if (path == name || path.starts_with(name + "/")) out[path] = what;
    return out;
}

TEST(FsOpsKilled, BetweenEveryTwoStepsTheNamesAreWholeAndSettlingLeavesNothing) {
    for (const Path& path : paths()) {
        for (const std::string& step : path.steps) {
            const std::string context = std::string(path.what) + ", killed after " + step;
            TempDir dir;
            make(dir.path(), path.before);
            ASSERT_TRUE(killed_at(path.request(dir.path()), step, 1, path.refuse_exchange)) << context;
            const auto now = shown(dir.path());
            if (!path.destination.empty()) {
                const auto at = under(now, path.destination);
                EXPECT_TRUE(at == under(path.before, path.destination) || at == under(path.after, path.destination))
                    << context << ": the destination name is never empty or partial";
            }

            EXPECT_EQ(recover_private_leftovers(dir.path()), std::vector<std::string>{}) << context;
            const auto settled = shown(dir.path());
            EXPECT_TRUE(settled == path.before || settled == path.after) << context;
            EXPECT_FALSE(has_private_leftovers(dir.path())) << context;
        }
    }
}

TEST(FsOpsKilled, ADeleteLeavesWholeEntriesAndItsPrivateDirectoriesGo) {
    for (const char* step : {"entry hidden", "entry removed"}) {
        TempDir dir;
        make(dir.path(), {{"t", "dir"}, {"t/x", "file:X"}, {"t/y", "file:Y"}, {"t/sub", "dir"}, {"t/sub/z", "file:Z"}});
        ASSERT_TRUE(killed_at(FsOpDelete{{dir / "t"}}, step, 2, false)) << step;
        for (const auto& [name, what] : shown(dir.path())) {
            if (what == "dir") continue;
            EXPECT_EQ(what, "file:" + std::string(1, static_cast<char>(std::toupper(name.back())))) << name;
        }
        // The private directory sits inside the half-deleted folder it worked in.
        for (const fs::path& in : {dir.path(), dir / "t", dir / "t" / "sub"}) {
            if (!fs::exists(in)) continue;
            EXPECT_EQ(recover_private_leftovers(in), std::vector<std::string>{}) << step;
        }
        EXPECT_FALSE(has_private_leftovers(dir.path())) << step;
    }
}

TEST(FsOpsLeftovers, OnlyOurOwnOfGoneProcessesAreTouched) {
    TempDir dir;
    make(dir.path(), {{"a", "file:A"}});
    // A live process's rename in progress, names that only look like ours, and a hidden source
    // whose name is taken again meanwhile.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    ASSERT_TRUE(killed_at(FsOpRename{dir / "a", "b"}, "source hidden", 1, false));
    make(dir.path(), {{"a", "file:NEW A"}});
    const std::string live = ".nembra-fs-op-" + std::to_string(::getppid()) + "-1";
    fs::create_directories(dir / live / "payload");
    fs::create_directories(dir / (".nembra-fs-op-" + std::to_string(gone) + "-x"));
    make(dir.path(), {{".nembra-rename-" + std::to_string(gone) + "-3", "file:ORPHAN"}});

    auto notices = recover_private_leftovers(dir.path());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("because " + (dir / "a").string() + " is taken"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("its name before is not known"), std::string::npos) << notices[1];
    EXPECT_EQ(shown(dir.path()), (std::map<std::string, std::string>{{"a", "file:NEW A"}}));
    EXPECT_TRUE(fs::exists(dir / live / "payload"));
    EXPECT_TRUE(fs::exists(dir / (".nembra-fs-op-" + std::to_string(gone) + "-x")));
    // Named again until the user frees the name; then the original goes back.
    EXPECT_EQ(recover_private_leftovers(dir.path()), notices);
    fs::rename(dir / "a", dir / "a2");
    EXPECT_EQ(recover_private_leftovers(dir.path()).size(), 1u);
    EXPECT_EQ(read_file(dir / "a"), "A");
}

}  // namespace
}  // namespace nembra::core
