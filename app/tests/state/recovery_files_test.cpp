// Recovery files: private, exact copies of unsaved text that never take another file's place,
// found again at the next start with the file each belongs to.

#include "app/src/state/recovery_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app::state {
namespace {

using nembra::testing::read_file;
using nembra::testing::TempDir;
namespace fs = std::filesystem;

unsigned mode_of(const fs::path& path) {
    const auto mode = platform::test_support::entry_permission_bits(path);
    EXPECT_TRUE(mode) << path;
    return mode.value_or(0);
}

TEST(RecoveryFiles, CopiesAreExactPrivateAndFoundWithTheirFiles) {
    TempDir state;
    // A folder someone left readable is made private before anything goes in.
    fs::create_directories(recovery_directory(state.path()));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::set_permission_bits(recovery_directory(state.path()), 0755));


    const std::string long_name(300, 'n');
    const RecoveryText texts[] = {
        {fs::path("/work/notes.txt"), core::Rope("caf\xC3\xA9\r\nline two\r\n")},
        {std::nullopt, core::Rope("scratch text")},
        {fs::path("/work") / long_name, core::Rope(std::string(5000, 'x'))},  // several chunks
    };
    const RecoveryWrite written = write_recovery_files(state.path(), texts);
    ASSERT_TRUE(written.failures.empty()) << written.failures.front();
    ASSERT_EQ(written.written.size(), 3u);
    EXPECT_EQ(mode_of(recovery_directory(state.path())), 0700u);
    for (std::size_t i = 0; i < 3; ++i) {
        const RecoveryFile& file = written.written[i];
        EXPECT_EQ(file.copy.parent_path(), recovery_directory(state.path()));
        EXPECT_EQ(read_file(file.copy), texts[i].text.to_string());
        EXPECT_EQ(mode_of(file.copy), 0600u);
        EXPECT_EQ(file.origin, texts[i].origin);
    }
    // The copy keeps the file's name, so it opens as the same kind of file.
    EXPECT_TRUE(written.written[0].copy.filename().string().ends_with("-notes.txt"));
    EXPECT_TRUE(written.written[1].copy.filename().string().ends_with("-unnamed"));
    EXPECT_LT(written.written[2].copy.filename().string().size(), 200u);

    // A writer killed before its rename leaves a hidden temporary: never taken for a copy.
    std::ofstream(recovery_directory(state.path()) / ".x.nembra-recovery-1-1.tmp") << "half";
    auto found = find_recovery_files(state.path());
    ASSERT_TRUE(found) << found.error().text();
    std::vector<RecoveryFile> expected = written.written;
    std::ranges::sort(expected, {}, &RecoveryFile::copy);
    EXPECT_EQ(*found, expected);

    const std::string notice = recovery_notice(*found, state.path()).value_or("");
    EXPECT_TRUE(notice.starts_with("Recovered unsaved text: ")) << notice;
    EXPECT_NE(notice.find("/work/notes.txt in " + written.written[0].copy.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("a buffer without a file in " + written.written[1].copy.string()), std::string::npos);
    EXPECT_TRUE(notice.ends_with("; each copy stays until you delete it")) << notice;

    // A copy the user deleted is gone from the notice, and so is its note.
    fs::remove(written.written[0].copy);
    found = find_recovery_files(state.path());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 2u);
    EXPECT_FALSE(fs::exists(recovery_directory(state.path()) / ".origins" / written.written[0].copy.filename()));
    EXPECT_TRUE(fs::exists(recovery_directory(state.path()) / ".origins" / written.written[2].copy.filename()));
}

TEST(RecoveryFiles, NothingToFindWithoutCopiesAndManyAreCounted) {
    TempDir state;
    auto none = find_recovery_files(state.path());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(recovery_notice(*none, state.path()));

    std::vector<RecoveryText> texts(7, RecoveryText{fs::path("/w/a.txt"), core::Rope("a")});
    ASSERT_EQ(write_recovery_files(state.path(), texts).written.size(), 7u);
    auto found = find_recovery_files(state.path());
    ASSERT_TRUE(found);
    const std::string notice = recovery_notice(*found, state.path()).value_or("");
    EXPECT_NE(notice.find("; 2 more in " + recovery_directory(state.path()).string()), std::string::npos) << notice;
}

// The recovery folder made a link to the user's own folder: nothing is written through it.
TEST(RecoveryFiles, ALinkInPlaceOfTheFolderIsRefused) {
    TempDir state, user;
    user.write("notes.txt", "the user's own file\n");
    NEMBRA_ASSERT_OR_SKIP(
        platform::test_support::make_symbolic_link(user.path(), recovery_directory(state.path()), true));
    const RecoveryText text{user / "notes.txt", core::Rope("unsaved")};
    const RecoveryWrite written = write_recovery_files(state.path(), std::span(&text, 1));
    EXPECT_TRUE(written.written.empty());
    ASSERT_EQ(written.failures.size(), 1u);
    EXPECT_TRUE(written.failures[0].starts_with("could not keep the unsaved text of " + platform::path_text(user / "notes.txt")))
        << written.failures[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(user.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(read_file(user / "notes.txt"), "the user's own file\n");
}

}  // namespace
}  // namespace nembra::app::state
