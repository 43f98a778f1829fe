/*
 * Exercises hard links and the making and removing of single directories on the real file system.
 * Each refusal is checked twice: by its error kind where that matters, and by looking at the disk
 * to see that nothing was replaced, created or lost. The fixture hands each test a directory that
 * is emptied before the body runs and removed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/src/directory_paths.hpp"
#include "platform/src/hard_link.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory of its own under the system's temporary directory.
struct Names : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("nembra-names-") + test->name());
        // Clears what an interrupted earlier run may have left; an old "b" or "d" would make the
        // first call fail with AlreadyExists.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(Names, AHardLinkIsASecondNameThatNeverReplaces) {
    write(dir / "a", "one");
    write(dir / "taken", "other");
    ASSERT_TRUE(make_hard_link(dir / "a", dir / "b"));
    EXPECT_TRUE(fs::equivalent(dir / "a", dir / "b"));
    // Appending through the new name must show under the old one: 3 bytes of "one" and 5 of "
    // more" give 8.
    std::ofstream(dir / "b", std::ios::binary | std::ios::app) << " more";
    EXPECT_EQ(fs::file_size(dir / "a"), 8u);  // one file under both names

    auto taken = make_hard_link(dir / "a", dir / "taken");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_FALSE(is_hard_link_unsupported(taken.error()));
    // Still the 5 bytes of "other", so the refused link left the file alone.
    EXPECT_EQ(fs::file_size(dir / "taken"), 5u);

    auto missing = make_hard_link(dir / "none", dir / "c");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, IoErrorKind::NotFound);
    EXPECT_FALSE(fs::exists(dir / "c"));
}

TEST_F(Names, ADirectoryIsMadeOnceAndRemovedOnlyWhenEmpty) {
    ASSERT_TRUE(make_directory(dir / "d", 0700));
    EXPECT_TRUE(fs::is_directory(dir / "d"));
    auto again = make_directory(dir / "d", 0700);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, IoErrorKind::AlreadyExists);
    // Missing parents are not created along the way.
    EXPECT_FALSE(make_directory(dir / "no" / "parent", 0700));

    write(dir / "d" / "f", "x");
    EXPECT_FALSE(remove_empty_directory(dir / "d"));
    EXPECT_TRUE(fs::exists(dir / "d" / "f"));
    EXPECT_FALSE(remove_empty_directory(dir / "d" / "f"));  // a file is no directory
    EXPECT_TRUE(fs::exists(dir / "d" / "f"));
    fs::remove(dir / "d" / "f");
    ASSERT_TRUE(remove_empty_directory(dir / "d"));
    EXPECT_FALSE(fs::exists(dir / "d"));
    auto gone = remove_empty_directory(dir / "d");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace nembra::platform
