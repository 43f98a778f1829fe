// What the relative calls do where Windows differs: the read-only bit as the mode, no swap of two
// names, private files and links taken as themselves.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/tests/scratch_folder.hpp"
#include "platform/tests/windows/system_checks.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::ScratchFolder;

// Takes one open file through the modes 0444, 0600 and 0400 and compares the attribute with the
// mode reported back: the owner's write bit is the one that survives.
TEST(RelativeFiles, TheOwnersWriteBitIsTheReadOnlyAttribute) {
    ScratchFolder scratch;
    auto dir = open_directory_nofollow(scratch.path());
    ASSERT_TRUE(dir);
    auto file = create_file_at(dir->get(), "kept", 0644);
    ASSERT_TRUE(file);
    ASSERT_TRUE(write_all_at(file->get(), "text", 0));
    ASSERT_TRUE(set_mode_of_fd(file->get(), 0444));
    EXPECT_NE(::GetFileAttributesW((scratch / "kept").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(status_at_nofollow(dir->get(), "kept")->mode & 0777, 0444u);
    // 0600 has the owner's write bit, so the attribute is cleared and the status reads 0666: write
    // for the owner comes back as write for everyone.
    ASSERT_TRUE(set_mode_of_fd(file->get(), 0600));
    EXPECT_EQ(status_of_fd(file->get())->mode & 0777, 0666u);
    // Makes the file read-only once more, so that the removal below has to deal with the
    // attribute.
    ASSERT_TRUE(set_mode_of_fd(file->get(), 0400));
    file->reset();
    // A read-only file is removed as on POSIX systems, where only the folder's bits count.
    auto removed = remove_at(dir->get(), "kept", false);
    ASSERT_TRUE(removed) << removed.error().text();
    EXPECT_FALSE(fs::exists(scratch / "kept"));
    EXPECT_EQ(process_umask(), 022u);
}

TEST(RelativeFiles, NoSwapOfTwoNamesAndNothingMoves) {
    ScratchFolder scratch;
    scratch.write("a", "A");
    scratch.write("b", "B");
    auto dir = open_directory_nofollow(scratch.path());
    ASSERT_TRUE(dir);
    auto swapped = exchange_at(dir->get(), "a", dir->get(), "b");
    ASSERT_FALSE(swapped);
    EXPECT_EQ(swapped.error().kind, IoErrorKind::Unsupported);
    // Read in this order, an exchange that took effect would give "BA".
    EXPECT_EQ(read_file(scratch / "a") + read_file(scratch / "b"), "AB");
    auto in = open_file_for_read_at(dir->get(), "a");
    auto out = create_file_at(dir->get(), "c", 0644);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(copy_some_at(in->get(), 0, out->get(), 0, 1), std::nullopt) << "copied through a buffer";
}

TEST(RelativeFiles, ADirectoryHeldOpenCanStillBeRenamedAndListedAnew) {
    // Shared for deletion and renaming, as POSIX systems never stop either for an open directory.
    ScratchFolder scratch;
    fs::create_directory(scratch / "held");
    auto held = open_directory_nofollow(scratch / "held");
    ASSERT_TRUE(held);
    std::error_code ec;
    // Renames by path while `held` is open. The error_code overload keeps a refusal from throwing,
    // so it shows as a failed check.
    fs::rename(scratch / "held", scratch / "moved", ec);
    EXPECT_FALSE(ec) << ec.message();
    // Lists through the handle, as the folder no longer exists under its old name.
    auto listing = list_open_directory(held->get());
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->entries.empty());
}

TEST(RelativeFiles, LinksAreTakenAsThemselves) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "target");
    scratch.write("target/inside", "x");
    if (!testing::make_symbolic_link(scratch / "link", scratch / "target", true))
        GTEST_SKIP() << testing::no_links_here;
    auto dir = open_directory_nofollow(scratch.path());
    ASSERT_TRUE(dir);
    EXPECT_FALSE(open_directory_nofollow(scratch / "link"));
    EXPECT_FALSE(open_directory_at(dir->get(), "link"));
    EXPECT_FALSE(open_file_for_read_at(dir->get(), "link"));
    // Two views of one name: the nofollow status sees the link, the status by path follows it to
    // the directory.
    EXPECT_TRUE(status_at_nofollow(dir->get(), "link")->is_symlink());
    EXPECT_TRUE(status_of_path(scratch / "link")->is_directory());
    // The link was made with a path through the scratch folder, so just the last part is compared.
    EXPECT_EQ(read_link_at(dir->get(), "link")->filename(), "target");
    auto listing = list_open_directory(dir->get());
    ASSERT_TRUE(listing);
    for (const auto& e : listing->entries)
        if (e.name == "link") {
            EXPECT_EQ(e.type, EntryType::Symlink);
        }
    // With `true` a directory is to be removed, and a link to one does not count as such; with
    // `false` the link itself goes.
    EXPECT_EQ(remove_at(dir->get(), "link", true).error().kind, IoErrorKind::NotADirectory);
    ASSERT_TRUE(remove_at(dir->get(), "link", false));
    EXPECT_TRUE(fs::exists(scratch / "target" / "inside")) << "the link went, not what it led to";
    ASSERT_TRUE(make_symlink_at("target", dir->get(), "again"));
    EXPECT_TRUE(status_at_nofollow(dir->get(), "again")->is_symlink());
}

}  // namespace
}  // namespace nembra::platform
