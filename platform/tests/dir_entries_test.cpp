// Calls relative to an open directory: they act on the directory the handle holds, wherever its
// path has gone, never replace what a name holds, and say what is wrong in a kind callers branch on.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/tests/scratch_folder.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::ScratchFolder;

// Lists the directory that the handle holds and returns the names as a set, so order plays no part
// in the comparisons. A failed open or read fails the running test without stopping it, and the
// names gathered so far are returned.
std::set<std::string> names_in(NativeHandle dir) {
    std::set<std::string> names;
    auto stream = DirectoryNames::open(dir);
    // gtest evaluates the streamed text only when the check fails, so error() is not read from a
    // result that holds a stream.
    EXPECT_TRUE(stream) << stream.error().text();
    if (!stream) return names;
    for (;;) {
        auto name = stream->next();
        EXPECT_TRUE(name);
        // There are two layers here: the outer value is absent after a read error, the inner one
        // at the end of the listing. Both must end the loop.
        if (!name || !*name) return names;
        names.insert(**name);
    }
}

TEST(DirEntries, CallsFollowTheDirectoryNotItsOldPath) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "before");
    auto dir = open_directory_nofollow(scratch / "before");
    ASSERT_TRUE(dir) << dir.error().text();
    // The rename comes while the handle is open. From here on, a call that went back to the old
    // path would find nothing there.
    fs::rename(scratch / "before", scratch / "after");

    auto file = create_file_at(dir->get(), "made", 0644);
    ASSERT_TRUE(file) << file.error().text();
    ASSERT_TRUE(write_all_at(file->get(), "hello world", 0));
    // Offset 6 is the "w" of "hello world", so one byte is overwritten in place and the length
    // stays 11, which the size check further down relies on.
    ASSERT_TRUE(write_all_at(file->get(), "W", 6));
    file->reset();
    ASSERT_TRUE(make_directory_at(dir->get(), "sub", 0755));
    ASSERT_TRUE(create_file_at(dir->get(), "naïve ✓", 0600));  // names are UTF-8 both ways
    EXPECT_EQ(read_file(scratch / "after" / "made"), "hello World");
    EXPECT_TRUE(fs::is_directory(scratch / "after" / "sub"));
    EXPECT_FALSE(fs::exists(scratch / "before"));
    const std::set<std::string> names{"made", "naïve ✓", "sub"};
    EXPECT_EQ(names_in(dir->get()), names);
    // The same handle is listed again: a read position left at the end by the first pass would
    // make this set empty.
    EXPECT_EQ(names_in(dir->get()), names) << "each listing starts at the start";
    EXPECT_TRUE(status_at_nofollow(dir->get(), "naïve ✓"));

    // Reads at an offset leave the handle's own place alone.
    auto read = open_file_for_read_at(dir->get(), "made");
    ASSERT_TRUE(read) << read.error().text();
    char buffer[5];
    // Bytes 6 to 10 of "hello World" fill the five-byte buffer exactly. Nothing terminates it, so
    // the strings are built from the returned count.
    auto got = read_some_at(read->get(), buffer, 6);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(buffer, *got), "World");
    // This read goes by the handle's own position. Had the read at offset 6 moved it to 11,
    // nothing would be left to read; "hello" shows it is still 0.
    got = read_some(read->get(), buffer);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(buffer, *got), "hello");
    // Offset 100 lies beyond the 11 bytes. That is a success with a count of zero, not an error.
    got = read_some_at(read->get(), buffer, 100);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 0u) << "past the end";

    auto by_name = status_at_nofollow(dir->get(), "made");
    auto by_handle = status_of_fd(read->get());
    ASSERT_TRUE(by_name) << by_name.error().text();
    ASSERT_TRUE(by_handle) << by_handle.error().text();
    EXPECT_TRUE(by_name->is_regular());
    EXPECT_EQ(by_name->size, 11u);
    // An inode number identifies a file only within its device, so both have to match before the
    // name and the handle count as one file.
    EXPECT_EQ(by_name->inode, by_handle->inode);
    EXPECT_EQ(by_name->device, by_handle->device);
    auto sub = status_at_nofollow(dir->get(), "sub");
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->is_directory());
    EXPECT_NE(sub->inode, by_name->inode);
}

TEST(DirEntries, NamesAreNeverTakenOver) {
    ScratchFolder scratch;
    scratch.write("a", "A");
    scratch.write("b", "B");
    fs::create_directory(scratch / "into");
    auto dir = open_directory_nofollow(scratch.path());
    auto into = open_directory_nofollow(scratch / "into");
    ASSERT_TRUE(dir && into);

    auto taken = create_file_at(dir->get(), "a", 0644);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().kind, IoErrorKind::AlreadyExists);
    // The name belongs to a regular file here: a name is taken whatever kind of entry holds it.
    auto taken_dir = make_directory_at(dir->get(), "b", 0755);
    ASSERT_FALSE(taken_dir);
    EXPECT_EQ(taken_dir.error().kind, IoErrorKind::AlreadyExists);

    // Source and target both exist with different contents, so the two reads below show that a
    // refusal leaves each of them as it was.
    auto refused = rename_at_no_replace(dir->get(), "a", dir->get(), "b");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_file(scratch / "a"), "A");
    EXPECT_EQ(read_file(scratch / "b"), "B");

    ASSERT_TRUE(rename_at_no_replace(dir->get(), "a", into->get(), "moved"));
    EXPECT_FALSE(fs::exists(scratch / "a"));
    EXPECT_EQ(read_file(scratch / "into" / "moved"), "A");
    // By now "a" lives in the other directory and "c" is free, so the absent source is the one
    // reason left to fail.
    auto gone = rename_at_no_replace(dir->get(), "a", dir->get(), "c");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, IoErrorKind::NotFound);
}

TEST(DirEntries, RemovalTakesOnlyWhatTheCallerNamed) {
    ScratchFolder scratch;
    scratch.write("file", "x");
    fs::create_directories(scratch / "full" / "inner");
    fs::create_directory(scratch / "empty");
    auto dir = open_directory_nofollow(scratch.path());
    ASSERT_TRUE(dir);

    struct Case {
        const char* name;
        bool directory;
        bool removed;
    };
    // The order matters: the refused cases run first, while their entries still exist, and the
    // last two rows then remove "file" and "empty" with the right kind given.
    for (const Case& c : {Case{"file", true, false}, Case{"empty", false, false}, Case{"full", true, false},
                          Case{"missing", false, false}, Case{"file", false, true}, Case{"empty", true, true}}) {
        auto removed = remove_at(dir->get(), c.name, c.directory);
        EXPECT_EQ(removed.has_value(), c.removed) << c.name << " as " << (c.directory ? "directory" : "file");
        // A refused entry must still be there and a removed one must not: "file" as a directory
        // expects true, "file" as a file expects false. "missing" is refused too but never
        // existed, hence the exception.
        EXPECT_EQ(fs::exists(scratch / c.name), !c.removed && std::string(c.name) != "missing") << c.name;
    }
    EXPECT_EQ(remove_at(dir->get(), "missing", false).error().kind, IoErrorKind::NotFound);
    // "full" is still present because the loop's attempt to remove it was refused for its
    // contents; this time the wrong kind is the reason.
    EXPECT_EQ(remove_at(dir->get(), "full", false).error().kind, IoErrorKind::IsADirectory);
}

TEST(DirEntries, OpeningsThatMustFail) {
    ScratchFolder scratch;
    scratch.write("file", "x");
    EXPECT_EQ(open_directory_nofollow(scratch / "file").error().kind, IoErrorKind::NotADirectory);
    EXPECT_EQ(open_directory_nofollow(scratch / "missing").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(canonical_directory_path(scratch / "file").error().kind, IoErrorKind::NotADirectory);
    auto dir = open_directory(scratch.path());
    ASSERT_TRUE(dir);
    EXPECT_EQ(open_directory_at(dir->get(), "file").error().kind, IoErrorKind::NotADirectory);
    EXPECT_EQ(open_directory_at(dir->get(), "missing").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(open_file_for_read_at(dir->get(), "missing").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(status_at_nofollow(dir->get(), "missing").error().kind, IoErrorKind::NotFound);

    auto canonical = canonical_directory_path(scratch.path());
    ASSERT_TRUE(canonical) << canonical.error().text();
    // Equality holds only while scratch.path() is itself in canonical form; a link among its
    // parents would make the two differ.
    EXPECT_EQ(*canonical, scratch.path());
    auto here = current_directory();
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->is_absolute());
}

TEST(DirectoryList, TypesOfEntriesAndOpeningOneRelatively) {
    ScratchFolder scratch;
    scratch.write("file", "x");
    fs::create_directories(scratch / "sub" / "deeper");
    auto listing = list_directory(scratch.path());
    ASSERT_TRUE(listing);
    // A listing can be returned and still carry an error beside its entries, so success of the
    // call and absence of that error are checked separately.
    EXPECT_FALSE(listing->error);
    std::map<std::string, EntryType> types;
    for (const auto& e : listing->entries) {
        ASSERT_TRUE(e.type) << e.name;
        types[e.name] = *e.type;
    }
    // The whole map is compared, so "deeper" turning up here, or an entry for the directory itself
    // or its parent, would fail the test: the listing covers one level.
    EXPECT_EQ(types, (std::map<std::string, EntryType>{{"file", EntryType::Regular}, {"sub", EntryType::Directory}}));

    auto dir = open_directory(scratch.path());
    ASSERT_TRUE(dir);
    auto sub = open_directory_at(dir->get(), "sub");
    ASSERT_TRUE(sub) << sub.error().text();
    auto inner = list_open_directory(sub->get());
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->entries.size(), 1u);
    EXPECT_EQ(inner->entries[0].name, "deeper");
    EXPECT_EQ(inner->entries[0].type, EntryType::Directory);
    EXPECT_EQ(directory_entry_type(dir->get(), "file", std::nullopt), EntryType::Regular);
    // The entry is a regular file, so Other can come back only if a type the caller already knows
    // is returned without a lookup. The nullopt above is what asks for one.
    EXPECT_EQ(directory_entry_type(dir->get(), "file", EntryType::Other), EntryType::Other) << "the listing's word";
}

}  // namespace
}  // namespace nembra::platform
