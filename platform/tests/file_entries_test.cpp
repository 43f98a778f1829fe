/*
 * Exercises the calls that create, link, remove, inspect and search for files by path, and those
 * that carry mode, owner and extended attributes from one file to another. Each test works in its
 * own Dir, whose path is canonical from the start, so results can be compared with paths built
 * from it. Most changes are made through one route and checked through another, such as a mode set
 * by path and read back through an open handle. Cases that need symbolic links stand at the end of
 * their test, because skipping leaves the test at that point.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/src/file_attributes.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_identity.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_query.hpp"
#include "platform/tests/file_fixture.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using test::content_of;
using test::Dir;
using test::open_path;

TEST(FileCreate, NewNamesNeverReplaceAndLinksAreNotFollowed) {
    Dir d;
    auto made = create_new_file(d.path / "new");
    ASSERT_TRUE(made) << made.error().text();
    ASSERT_TRUE(write_all(made->get(), "first"));
    made->reset();
    EXPECT_EQ(create_new_file(d.path / "new").error().kind, IoErrorKind::AlreadyExists);
    // The new text is shorter than the old: without truncation, "2nd" over "first" would read back
    // as "2ndst".
    ASSERT_TRUE(write_file_truncating(d.path / "new", "2nd"));
    EXPECT_EQ(content_of(d.path / "new"), "2nd");

    EXPECT_EQ(link_no_replace(d.path / "new", d.path / "new").error().kind, IoErrorKind::AlreadyExists);
    ASSERT_TRUE(link_no_replace(d.path / "new", d.path / "second"));
    // The second name is a hard link, so both names give one file object, and removing one below
    // leaves the other in place.
    EXPECT_EQ(file_object_at(d.path / "second"), file_object_at(d.path / "new"));
    ASSERT_TRUE(remove_file(d.path / "second"));
    EXPECT_EQ(remove_file(d.path / "second").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(inspect_path_entry(d.path / "second"), PathEntry::Missing);
    // Other stands for an entry that exists and is not a link, here a regular file.
    EXPECT_EQ(inspect_path_entry(d.path / "new"), PathEntry::Other);
    {
        // Removal ignores the mode, as on POSIX systems.
        UniqueHandle read_only = open_path(d.put("read-only", "x"), OpenAccess::ReadWrite);
        // The owner is read and handed straight back, so the mode is all that changes. The handle
        // closes with this block, before the file is removed.
        ASSERT_TRUE(set_owner_and_mode(read_only.get(), query_file_owner(read_only.get()).value(), 0444));
    }
    auto removed = remove_file(d.path / "read-only");
    EXPECT_TRUE(removed) << removed.error().text();
    EXPECT_EQ(inspect_path_entry(d.path / "read-only"), PathEntry::Missing);

    EXPECT_TRUE(process_exists(current_process_id()));
    EXPECT_FALSE(process_exists(test::dead_process_id()));

    // GTEST_SKIP returns from the test, so whatever needs no link has to come before this line.
    if (!test::make_link(d.path / "new", d.path / "link", false)) GTEST_SKIP() << "the link cases: " << test::no_links;
    EXPECT_EQ(inspect_path_entry(d.path / "link"), PathEntry::Link);
    EXPECT_EQ(read_link_text(d.path / "link"), d.path / "new");
    auto through = write_file_truncating(d.path / "link", "never");
    ASSERT_FALSE(through);
    EXPECT_EQ(content_of(d.path / "new"), "2nd");
    EXPECT_EQ(create_new_file(d.path / "link").error().kind, IoErrorKind::AlreadyExists);
    // With its target gone, a create that followed the link would find "new" free and make it. The
    // link's own name still counts as taken.
    fs::remove(d.path / "new");
    EXPECT_EQ(create_new_file(d.path / "link").error().kind, IoErrorKind::AlreadyExists);  // dangling
}

TEST(FileAttributes, ModeAndAttachedStateCarryOver) {
    Dir d;
    UniqueHandle fd = open_path(d.put("file", "x"), OpenAccess::ReadWrite);
    auto owner = query_file_owner(fd.get());
    ASSERT_TRUE(owner) << owner.error().text();
    EXPECT_EQ(owner->uid, current_user_id());
    // Kept so that the original mode can be put back later and compared.
    auto mode = query_file_identity(fd.get())->mode;
    // Read-only and back, which each system can say.
    ASSERT_TRUE(set_owner_and_mode(fd.get(), *owner, 0444));
    EXPECT_EQ(query_file_identity(fd.get())->mode, 0444u);
    UniqueHandle other = open_path(d.put("other", "y"), OpenAccess::ReadWrite);
    ASSERT_TRUE(copy_permission_bits(d.path / "file", d.path / "other"));
    // The mode was copied by path but is read through a handle opened earlier, so the change
    // reached the existing file.
    EXPECT_EQ(query_file_identity(other.get())->mode, 0444u);
    EXPECT_EQ(copy_permission_bits(d.path / "missing", d.path / "other").error().kind, IoErrorKind::NotFound);
    ASSERT_TRUE(set_owner_and_mode(fd.get(), *owner, mode));
    EXPECT_EQ(query_file_identity(fd.get())->mode, mode);
#ifdef _WIN32
    // Windows says only whether a file may be written, and another owner takes a privilege.
    EXPECT_EQ(set_owner_and_mode(fd.get(), *owner, 0644).error().kind, IoErrorKind::PermissionDenied);
    FileOwner stranger = *owner;
    stranger.uid += 1;
    EXPECT_EQ(set_owner_and_mode(fd.get(), stranger, mode).error().kind, IoErrorKind::PermissionDenied);
#endif

    // The test attaches no attributes of its own, so copying and comparing must also succeed when
    // there are none.
    auto copied = copy_extended_attributes(fd.get(), other.get());
    ASSERT_TRUE(copied) << copied.error().text();
    EXPECT_EQ(same_extended_attributes(fd.get(), other.get()), true);
}

TEST(PathQuery, CanonicalFormsAndObjects) {
    Dir d;
    d.put("file", "x");
    fs::create_directory(d.path / "sub");
    EXPECT_EQ(canonical_path(d.path / "sub" / ".." / "file"), d.path / "file");
    EXPECT_EQ(canonical_path(d.path / "missing").error().kind, IoErrorKind::NotFound);
    fs::create_hard_link(d.path / "file", d.path / "hard");
    // Same bytes as "file" but a separate file: the comparisons below are about the object, not
    // its contents.
    d.put("copy", "x");
    ASSERT_TRUE(file_object_at(d.path / "file"));
    EXPECT_EQ(file_object_at(d.path / "hard"), file_object_at(d.path / "file"));
    EXPECT_NE(file_object_at(d.path / "copy"), file_object_at(d.path / "file"));
    EXPECT_FALSE(file_object_at(d.path / "missing"));
    EXPECT_TRUE(names_regular_file(d.path / "file"));
    EXPECT_FALSE(names_regular_file(d.path / "sub"));
    EXPECT_FALSE(names_regular_file(d.path / "missing"));
}

// What makes a file a program: the execute bit, or on Windows an extension of PATHEXT's.
#ifdef _WIN32
constexpr char separator = ';';
constexpr const char* program_suffix = ".cmd";
#else
constexpr char separator = ':';
constexpr const char* program_suffix = "";
#endif

// Writes a small file that the system will or will not take for a program. `runs` decides through
// the suffix on Windows and through the mode elsewhere, and the returned path includes any suffix.
fs::path make_program(const fs::path& dir, const std::string& name, bool runs) {
    fs::create_directories(dir);
    const fs::path path = dir / (name + (runs ? program_suffix : ""));
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode is set.
    std::ofstream(path) << "x";
#ifndef _WIN32
    ::chmod(path.c_str(), runs ? 0755 : 0644);
#endif
    return path;
}

TEST(PathQuery, SearchTakesAbsoluteEntriesInOrderAndRemembersWhatCannotRun) {
    Dir d;
    const fs::path plain = make_program(d.path / "first", "tool", false);
    const fs::path program = make_program(d.path / "second", "tool", true);
    make_program(d.path / "third", "tool", true);
    EXPECT_TRUE(names_executable_file(program));
    EXPECT_FALSE(names_executable_file(plain));
    // The entries are "relative", an empty one, then first, second and third. The leading two are
    // not absolute and are passed over.
    std::string variable = std::string("relative") + separator + separator + (d.path / "first").string() + separator +
                           (d.path / "second").string() + separator + (d.path / "third").string();
    auto search = search_path("tool", variable);
    // first/tool exists but cannot run, so it is remembered as refused and the search goes on.
    // second/tool ends it, which leaves the equally runnable third/tool unused.
    EXPECT_EQ(search.found, program);
    EXPECT_EQ(search.refused, plain);
    EXPECT_FALSE(search_path("missing", variable).found);
    EXPECT_FALSE(search_path((d.path / "second" / "tool").string(), variable).found);  // a name, not a path
}

}  // namespace
}  // namespace nembra::platform
