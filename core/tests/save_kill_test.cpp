// A save killed between any two of its steps, or at a random moment, leaves every name of the
// file holding its whole old or its whole new bytes, with its attributes; after the next
// start has settled the journal nothing is left behind, except, for a file rewritten in place
// and cut half way through, the backup of its old bytes, which is named and kept.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "core/src/save_backup.hpp"
#include "core/src/verified_overwrite.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/extended_attributes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
namespace os = platform::test_support;
using testing::read_file;

using testing::TempDir;

struct Journal {
    TempDir dir;
    Journal() { set_save_backup_journal(dir.path()); }
    ~Journal() { set_save_backup_journal(std::nullopt); }
};

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(platform::path_text(e.path().filename()));
    std::ranges::sort(names);
    return names;
}

// Overwrites the bytes of every name at once (the same file object), as the fixture resets.
void rewrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Saves `replacement` over the file in a child, which kills itself at `kill_at` (never when
// empty); the child's pid.
std::expected<os::TestChild, platform::IoError> start_save(const fs::path& file, const std::string& replacement,
                                                           const std::string& kill_at) {
    return os::start_child([&] {
        auto snap = read_worktree_file_snapshot(file);
        if (!snap) return 2;
        OverwriteHooks hooks;
        hooks.at_step = [&](std::string_view step) {
            if (step == kill_at) os::kill_this_process();
        };
        const ByteTally tally = tally_of(snap->bytes);
        auto done = verified_overwrite(file, snap->final_path, snap->identity, tally.length, tally.digest, replacement, &hooks);
        return done ? 0 : 1;
    });
}

struct Path {
    const char* what;
    bool hard_link;  // rewritten in place behind a backup; otherwise through a temporary
    std::vector<std::string> steps;
};

const Path kPaths[] = {
    {"extended attribute", false, {"temporary written", "attributes copied", "exchanged"}},
    {"second hard link", true, {"backup written", "replacement written", "backup removed"}},
};

struct Fixture {
    Journal journal;
    TempDir dir;
    fs::path file;
    std::vector<std::string> names;
    std::string old_bytes, new_bytes;

    Fixture(const Path& path, std::size_t size) {
        for (std::size_t i = 0; old_bytes.size() < size; ++i) old_bytes += "old line " + std::to_string(i) + "\n";
        for (std::size_t i = 0; new_bytes.size() < size + 1000; ++i) new_bytes += "new text " + std::to_string(i) + "\n";
        file = dir.write("f", old_bytes);
        (void)os::set_extended_attribute(file, "user.origin", "kept");
        if (path.hard_link) fs::create_hard_link(file, dir / "alias");
        names = names_in(dir.path());
    }

    // Every name whole, old or new, and the same through each; the attribute on the file.
    void expect_whole(const std::string& context) const {
        const std::string now = read_file(file);
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << context << ": " << now.size() << " bytes";
        if (fs::exists(dir / "alias")) {
            EXPECT_EQ(read_file(dir / "alias"), now) << context;
        }
        EXPECT_EQ(os::read_extended_attribute(file, "user.origin", 16).value_or(""), "kept") << context;
    }

    void expect_nothing_left(const std::string& context) const {
        EXPECT_EQ(names_in(dir.path()), names) << context;
        EXPECT_TRUE(fs::is_empty(journal.dir.path())) << context;
    }
};

TEST(SaveKilled, BetweenEveryTwoStepsEachNameIsWholeAndTheNextStartLeavesNothing) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    for (const Path& path : kPaths) {
        for (const std::string& step : path.steps) {
            const std::string context = std::string(path.what) + ", killed after " + step;
            Fixture f(path, 64 * 1024);
            auto child = start_save(f.file, f.new_bytes, step);
            ASSERT_TRUE(child) << context;
            auto end = child->wait();
            ASSERT_TRUE(end) << context;
            ASSERT_TRUE(end->signalled()) << context << ": the save never reached the step";
            f.expect_whole(context);
            EXPECT_EQ(recover_interrupted_saves(f.journal.dir.path()), std::vector<std::string>{}) << context;
            f.expect_whole(context);
            f.expect_nothing_left(context);
        }
    }
}

// Cut at any moment, the file rewritten in place may hold part of each; its old bytes are then
// in the backup, which the next start names and keeps until the user removes it.
TEST(SaveKilled, AtRandomMomentsNothingIsLost) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    for (const Path& path : kPaths) {
        Fixture f(path, 4 << 20);
        const auto started = std::chrono::steady_clock::now();
        auto child = start_save(f.file, f.new_bytes, "");
        ASSERT_TRUE(child);
        ASSERT_TRUE(child->wait());
        const auto whole =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        ASSERT_EQ(read_file(f.file), f.new_bytes) << path.what;

        const unsigned seed = std::random_device{}();
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> moment(0, whole.count());
        int torn = 0;
        for (int run = 0; run < 16; ++run) {
            const std::string context = fmt::format("{}, seed {}, run {}", path.what, seed, run);
            rewrite(f.file, f.old_bytes);
            child = start_save(f.file, f.new_bytes, "");
            ASSERT_TRUE(child) << context;
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            (void)child->kill_and_wait();

            auto notices = recover_interrupted_saves(f.journal.dir.path());
            const std::string now = read_file(f.file);
            if (now != f.old_bytes && now != f.new_bytes) {
                ++torn;
                ASSERT_TRUE(path.hard_link) << context << ": a file replaced through a temporary was torn";
                ASSERT_EQ(notices.size(), 1u) << context;
                const auto names = names_in(f.dir.path());
                auto kept = std::ranges::find_if(names, [](const std::string& n) { return n.starts_with(".f.nembra-backup-"); });
                ASSERT_NE(kept, names.end()) << context;
                EXPECT_EQ(read_file(f.dir / *kept), f.old_bytes) << context;
                EXPECT_NE(notices[0].find((f.dir / *kept).string()), std::string::npos) << notices[0];
                // Named again at the next start; gone once the user has removed it.
                EXPECT_EQ(recover_interrupted_saves(f.journal.dir.path()), notices) << context;
                fs::remove(f.dir / *kept);
                EXPECT_EQ(recover_interrupted_saves(f.journal.dir.path()), std::vector<std::string>{}) << context;
            } else {
                EXPECT_EQ(notices, std::vector<std::string>{}) << context;
                f.expect_whole(context);
            }
            f.expect_nothing_left(context);
        }
        RecordProperty(std::string(path.what) + " torn", torn);
    }
}

// A record reads back as it was written; a process id no process can have is a record that is
// not ours, not a wrapped-around negative one.
TEST(SaveBackups, RecordsReadBackAsWrittenAndRefuseAnImpossibleWriter) {
    const SaveJournalRecord record{SaveRecord::Kind::Save, 4321, "/a/b", "/a/.b.nembra-backup-4321-1", {3, {}}, {4, {}}};
    const std::string bytes = encode_save_journal_record(record);
    EXPECT_EQ(decode_save_journal_record(bytes), record);
    std::string huge = bytes;
    huge.replace(huge.find("4321"), 4, "9999999999999999999");
    EXPECT_EQ(decode_save_journal_record(huge), std::nullopt);
    EXPECT_EQ(decode_save_journal_record(bytes.substr(0, bytes.size() - 1)), std::nullopt);
}

TEST(SaveBackups, OnlyWritersThatAreGoneAreSettled) {
    Journal journal;
    TempDir dir;
    auto file = dir.write("f", "old");
    fs::create_hard_link(file, dir / "alias");
    // This process is alive: a backup it holds stays, and so does its record.
    auto snap = read_worktree_file_snapshot(file);
    ASSERT_TRUE(snap);
    auto handle = open_worktree_file_for_mutation(file, snap->identity, HardLinks::Allowed);
    ASSERT_TRUE(handle) << handle.error().text();
    auto backup = SaveBackup::keep(*handle, tally_of("old"), tally_of("new"));
    ASSERT_TRUE(backup) << backup.error();
    rewrite(file, "half");
    EXPECT_EQ(recover_interrupted_saves(journal.dir.path()), std::vector<std::string>{});
    EXPECT_EQ(read_file(backup->path()), "old");
    EXPECT_FALSE(fs::is_empty(journal.dir.path()));
    backup->discard();
    EXPECT_FALSE(fs::exists(backup->path()));
    EXPECT_TRUE(fs::is_empty(journal.dir.path()));
}

}  // namespace
}  // namespace nembra::core
