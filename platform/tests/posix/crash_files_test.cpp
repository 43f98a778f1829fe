// The crash path's file writes: whole under the new name or not there, never over another file,
// no temporary left behind, and never through a link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/temp_dir.hpp"
#include "platform/src/crash_files.hpp"
#include "platform/tests/crash_pieces.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

using nembra::testing::read_file;
using nembra::testing::TempDir;

using test::three_pieces;

// Follows one folder through its whole use: an existing one is tightened, a new one is made
// private, then one write succeeds and one meets a taken name.
TEST(CrashFiles, TheTextArrivesWholeUnderItsNameOrNotAtAll) {
    TempDir dir;
    const std::string folder = (dir.path() / "recovery").native();
    const std::string made = folder + "/.made";
    fs::create_directory(folder);
    // Starts at 0750, so the check for 0700 below can pass only if make_crash_folder took the
    // group bits away.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(make_crash_folder(folder.c_str(), true));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << "tightened";
    ASSERT_TRUE(make_crash_folder(made.c_str(), false));
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << "made private";
    // Removed so that the entry count at the end sees nothing but files.
    fs::remove(made);

    ASSERT_TRUE(write_crash_file(folder.c_str(), ".copy.tmp", "copy", three_pieces, nullptr));
    // The pieces are joined in order with nothing between them, and the non-ASCII bytes come
    // through unchanged.
    EXPECT_EQ(read_file(fs::path(folder) / "copy"), "one\ntwö\nthree\n");
    EXPECT_EQ(fs::status(fs::path(folder) / "copy").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A taken name keeps its file, and the temporary goes.
    std::ofstream(fs::path(folder) / "taken") << "theirs";
    EXPECT_FALSE(write_crash_file(folder.c_str(), ".taken.tmp", "taken", three_pieces, nullptr));
    EXPECT_EQ(read_file(fs::path(folder) / "taken"), "theirs");
    EXPECT_FALSE(fs::exists(fs::path(folder) / ".taken.tmp"));
    // The two entries are "copy" and "taken", so neither the successful nor the refused write left
    // its temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST(CrashFiles, ALinkInThePlaceOfTheFolderIsRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    // The group-read bit is a marker: had the mode been changed through the link, the last check
    // would find it gone.
    fs::permissions(dir.path() / "elsewhere", fs::perms::owner_all | fs::perms::group_read);
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "recovery");
    const std::string link = (dir.path() / "recovery").native();
    EXPECT_FALSE(make_crash_folder(link.c_str(), true));
    // The write refuses the link by itself and does not depend on the caller having heeded
    // make_crash_folder.
    EXPECT_FALSE(write_crash_file(link.c_str(), ".copy.tmp", "copy", three_pieces, nullptr));
    EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
    EXPECT_EQ(fs::status(dir.path() / "elsewhere").permissions(), fs::perms::owner_all | fs::perms::group_read);
}

}  // namespace
}  // namespace nembra::platform
