/*
 * Exercises reading a worktree file as a snapshot, checking later that the file still matches it,
 * and resolving the path for a file yet to be created. A snapshot joins the bytes, the final path
 * and an identity, and the unchanged check takes those three back as its arguments. Each test on
 * disk builds its files in its own TempDir. Failures are compared by error kind, and where the
 * system cannot make a link, a fifo or an unreadable file, the test is skipped.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/src/worktree_file.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/path_query.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"
#include "platform/testing/wine.hpp"

namespace nembra::core {
namespace {

namespace os = platform::test_support;
using testing::read_file;
using testing::TempDir;
using Kind = WorktreeFileError::Kind;

// The size of 12 is 5 + 2 + 5 bytes, so CR LF must come through unconverted. The link count of 2
// comes from the alias.
TEST(WorktreeSnapshot, ReadsBytesFinalPathAndIdentityUnderOneDescriptor) {
    TempDir dir;
    auto file = dir.write("a.txt", "hello\r\nworld");
    std::filesystem::create_hard_link(file, dir / "alias");  // hard links are fine for reading

    auto snap = read_worktree_file_snapshot(file);
    ASSERT_TRUE(snap) << fmt_worktree_file_error(snap.error());
    EXPECT_EQ(snap->bytes, "hello\r\nworld");
    EXPECT_EQ(snap->final_path, file);
    EXPECT_EQ(snap->identity.size, 12u);
    EXPECT_EQ(snap->identity.link_count, 2u);
    // Looks the file up by path on its own, so the snapshot's inode is compared with an
    // independent answer.
    const auto object = platform::file_object_at(file);
    ASSERT_TRUE(object);
    EXPECT_EQ(snap->identity.inode, object->inode);

    // A relative path with dot segments resolves to the same final path (the absolute one where
    // no relative path leads there: on Windows, from another drive).
    const auto from_here = dir.path().lexically_relative(std::filesystem::current_path());
    auto relative = (from_here.empty() ? dir.path() : from_here) / "." / "a.txt";
    auto again = read_worktree_file_snapshot(relative);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->final_path, file);
    // Two reads with no change between them must give equal identities, even when the path is
    // spelled differently.
    EXPECT_EQ(again->identity, snap->identity);

    // An empty file is a successful read with no bytes, not an error.
    auto empty = read_worktree_file_snapshot(dir.write("empty", ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bytes, "");
    EXPECT_EQ(empty->identity.size, 0u);
}

// Reading and capturing the identity must refuse each path with the same kind. A link is judged as
// itself: one to a readable file is Unsupported, and so is a dangling one, because the link exists
// even though its target does not. A path below a plain file counts as NotFound.
TEST(WorktreeSnapshot, RefusesWhatIsNotARegularFileWithoutReadingIt) {
    TempDir dir;
    auto target = dir.write("target", "secret");
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link(target, dir / "link"));
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link(dir / "nowhere", dir / "dangling"));
    NEMBRA_ASSERT_OR_SKIP(os::make_fifo(dir / "fifo"));  // opening it must not wait for a writer
    std::filesystem::create_directory(dir / "sub");
    dir.write("plain", "x");

    struct Case {
        std::filesystem::path path;
        Kind kind;
    };
    const Case cases[] = {
        {dir / "link", Kind::Unsupported},
        {dir / "dangling", Kind::Unsupported},
        {dir / "fifo", Kind::Unsupported},
        {dir / "sub", Kind::Unsupported},
        {"/dev/null", Kind::Unsupported},
        {dir / "missing", Kind::NotFound},
        {dir / "plain" / "below-a-file", Kind::NotFound},
    };
    for (const auto& c : cases) {
        auto snap = read_worktree_file_snapshot(c.path);
        ASSERT_FALSE(snap) << c.path;
        EXPECT_EQ(snap.error().kind, c.kind) << c.path;
        auto capture = capture_worktree_file_identity(c.path);
        ASSERT_FALSE(capture) << c.path;
        EXPECT_EQ(capture.error().kind, c.kind) << c.path;
    }
    EXPECT_EQ(fmt_worktree_file_error({Kind::Unsupported, {}}), "only non-symlink regular disk files are supported");
    EXPECT_EQ(fmt_worktree_file_error({Kind::NotFound, {}}), "worktree path does not exist");
    EXPECT_EQ(read_file(target), "secret");
}

// The hook changes the file after it is opened and before it is read. The rename brings in the
// same ten bytes and the chmod leaves the content alone, so comparing bytes would not reveal
// either; both must still end as Changed.
TEST(WorktreeSnapshot, ChangeBetweenOpenAndReadIsChanged) {
    TempDir dir;
    // Set from inside the hook when the rename fails, and looked at once the read has returned.
    std::optional<platform::IoError> refused;  // a rename over the open file, where the system makes none
    std::string skipped;
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
    };
    const Case cases[] = {
        {"shrinks", [](const auto& p) { std::filesystem::resize_file(p, 2); }},
        {"grows", [](const auto& p) { std::ofstream(p, std::ios::app) << "more"; }},
        {"replaced by rename",
         [&](const auto& p) {
             auto other = dir.write("other", "same bytes");
             if (auto moved = platform::move_replace_durable(other, p); !moved) refused = moved.error();
         }},
        {"unlinked", [](const auto& p) { std::filesystem::remove(p); }},
        {"chmod", [](const auto& p) { std::filesystem::permissions(p, std::filesystem::perms::owner_read); }},
    };
    // Each round writes "f" anew, because the change before it may have cut, replaced or removed
    // the file. The chmod case stands last since it leaves the file read-only, which could make a
    // further write fail.
    for (const auto& c : cases) {
        auto file = dir.write("f", "same bytes");
        SnapshotHooks hooks{[&] { c.change(file); }};
        auto snap = read_worktree_file_snapshot(file, &hooks);
        if (refused) {
            skipped += fmt::format("{}: this system renames nothing over a file held open ({}); ", c.what, refused->message);
            // Without the reset, the cases after the rename would be skipped as well.
            refused.reset();
            continue;
        }
        if (c.what == std::string_view("unlinked") && os::running_under_wine()) {
            skipped += "unlinked: Wine keeps a removed name until its last handle closes; ";
            continue;
        }
        ASSERT_FALSE(snap) << c.what;
        EXPECT_EQ(snap.error().kind, Kind::Changed) << c.what;
        EXPECT_EQ(to_io_error(snap.error()).kind, platform::IoErrorKind::Interrupted);
        EXPECT_EQ(to_io_error(snap.error()).message, "worktree path changed while it was being read");
    }
    // Skipping waits until the loop is done, so the cases this system can perform are still
    // checked.
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// Path, identity and bytes must all match; a difference in one of them is enough for false.
TEST(WorktreeUnchanged, TrueOnlyForTheSameFileWithTheSameBytes) {
    TempDir dir;
    auto file = dir.write("f", "abc");
    auto snap = read_worktree_file_snapshot(file);
    ASSERT_TRUE(snap);
    // Captures snap by reference, so after the snapshot is taken again below, the same lambda
    // compares against the new one.
    auto check = [&] { return check_worktree_file_unchanged(file, snap->final_path, snap->identity, snap->bytes); };
    EXPECT_EQ(check(), true);
    EXPECT_EQ(check_worktree_file_unchanged(file, dir / "elsewhere", snap->identity, snap->bytes), false);

    // Same bytes in another file renamed over the path.
    std::filesystem::rename(dir.write("g", "abc"), file);
    // The bytes are still "abc", so only the identity can tell that another file now has the name.
    EXPECT_EQ(check(), false);
    // Same file, one byte different.
    snap = read_worktree_file_snapshot(file);
    ASSERT_TRUE(snap);
    // "abd" is as long as "abc", so the size alone would not show the change.
    dir.write("f", "abd");
    EXPECT_EQ(check(), false);
    std::filesystem::remove(file);
    // A missing file answers false rather than giving an error.
    EXPECT_EQ(check(), false);
}

// The file itself does not exist yet, so links are resolved in its parent and the last component
// is added to the result: via/new.txt becomes real/new.txt.
TEST(WorktreeResolve, NewFilePathThroughTheCanonicalParent) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link(dir / "real", dir / "via", true));
    dir.write("exists", "");
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link(dir / "nowhere", dir / "dangling"));

    EXPECT_EQ(resolve_worktree_file_path(dir / "new.txt"), dir / "new.txt");
    EXPECT_EQ(resolve_worktree_file_path(dir / "via" / "new.txt"), dir / "real" / "new.txt");
    EXPECT_EQ(resolve_worktree_file_path(dir / "via" / ".." / "new.txt"), dir / "new.txt");

    struct Case {
        std::filesystem::path path;
        Kind kind;
    };
    // A missing parent is NotFound, while a name already taken is Changed, since the path was
    // meant to be free. "/" and a trailing ".." give no name for a new file and are Unsupported.
    const Case cases[] = {
        {dir / "missing" / "new.txt", Kind::NotFound},
        {dir / "exists", Kind::Changed},
        {dir / "dangling", Kind::Unsupported},  // creating it would write through the link
        {"/", Kind::Unsupported},
        {dir / "real" / "..", Kind::Unsupported},
        {dir / "exists" / "new.txt", Kind::Unsupported},  // parent is a file
    };
    for (const auto& c : cases) {
        auto got = resolve_worktree_file_path(c.path);
        ASSERT_FALSE(got) << c.path;
        EXPECT_EQ(got.error().kind, c.kind) << c.path;
    }
}

TEST(WorktreeSnapshot, UnreadableFileIsAnIoErrorWithTheSystemText) {
    // Root reads everything, so the check runs in a child that gave up its privileges.
    TempDir dir;
    auto file = dir.write("private", "x");
    NEMBRA_ASSERT_OR_SKIP(os::make_unreadable(file));
    (void)os::set_permission_bits(dir.path(), 0755);
    // The child reports through its exit code alone: 0 for the expected error, 1 for another
    // outcome, 2 if it could not give up its privileges. The directory is opened to 0755 first so
    // that the child can still reach the file, and the refusal comes from the file's own mode.
    auto end = os::run_child([&] {
        if (!os::become_nobody()) return 2;
        auto snap = read_worktree_file_snapshot(file);
        bool ok = !snap && snap.error().kind == Kind::Io &&
                  snap.error().message == "Permission denied (os error 13)";
        return ok ? 0 : 1;
    });
    NEMBRA_ASSERT_OR_SKIP(end);
    // The exit code is compared only once the child is known to have exited.
    ASSERT_TRUE(end->exited);
    EXPECT_EQ(end->exit_code, 0);

}

// A doubled slash makes no difference, but letter case does. A path starts with itself, and
// "/repository" does not start with "/repo", because whole components are compared and not
// characters.
TEST(WorktreePaths, CompareComponentWise) {
    EXPECT_TRUE(same_path("/a/b", "/a//b"));
    EXPECT_FALSE(same_path("/a/B", "/a/b"));
    EXPECT_TRUE(path_starts_with("/repo/src/x", "/repo"));
    EXPECT_TRUE(path_starts_with("/repo", "/repo"));
    EXPECT_FALSE(path_starts_with("/repository/x", "/repo"));
    EXPECT_FALSE(path_starts_with("/re", "/repo"));
}

}  // namespace
}  // namespace nembra::core
