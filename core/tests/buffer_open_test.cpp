/*
 * Opens real files in a temporary directory and checks the resulting buffer or the refusal. An
 * open returns either a buffer or an error with a kind and a message, so the successful cases
 * print that message when they fail. The tests keep two things apart: path, the name the buffer
 * goes by, and disk_path with disk_identity, which tell what was read from disk and are empty for
 * a file that does not exist yet. Links and FIFOs are made through NEMBRA_ASSERT_OR_SKIP before an
 * assertion relies on them.
 */
#include <gtest/gtest.h>

#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_query.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using platform::IoErrorKind;
using testing::TempDir;

TEST(OpenBuffer, LoadsTheFileWithItsLineEndingPathsAndIdentity) {
    TempDir dir;
    auto file = dir.write("crlf.txt", "one\r\ntwo\r\n");
    auto buffer = open_or_create_buffer(file);
    ASSERT_TRUE(buffer) << buffer.error().message;
    EXPECT_EQ(fmt_buffer_text(*buffer), "one\r\ntwo\r\n");  // CR bytes kept
    EXPECT_EQ(buffer->line_ending, LineEnding::Crlf);
    EXPECT_EQ(buffer->path, file);
    EXPECT_EQ(buffer->disk_path, file);
    ASSERT_TRUE(buffer->disk_identity);
    // Looks the file up a second time by its path, so the inode stored by the open is compared
    // with an independent answer.
    const auto object = platform::file_object_at(file);
    ASSERT_TRUE(object);
    EXPECT_EQ(buffer->disk_identity->inode, object->inode);
    EXPECT_FALSE(buffer->is_new_file);

    // A second open is a second buffer; spotting that the file is already open is the caller's.
    auto again = open_startup_file(file);
    ASSERT_TRUE(again);
    EXPECT_NE(again->id(), buffer->id());
}

TEST(OpenBuffer, LinkNamedByTheUserOpensItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    auto target = dir.write("dotfiles/bashrc", "export A=1\n");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(target, dir / ".bashrc"));
    auto buffer = open_or_create_buffer(dir / ".bashrc");
    ASSERT_TRUE(buffer) << buffer.error().message;
    // The link's own name stays the buffer's path, and disk_path holds the file that the link
    // leads to.
    EXPECT_EQ(buffer->path, dir / ".bashrc");
    EXPECT_EQ(buffer->disk_path, target);
    EXPECT_EQ(fmt_buffer_text(*buffer), "export A=1\n");
}

TEST(OpenBuffer, MissingFileBecomesANewFileBuffer) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "real", dir / "via", true));
    auto buffer = open_or_create_buffer(dir / "via" / "new.txt");
    ASSERT_TRUE(buffer) << buffer.error().message;
    EXPECT_TRUE(buffer->is_new_file);
    // For a new file the directory link is resolved, so via/new.txt is known as real/new.txt. That
    // differs from an existing file opened through a link, which keeps the name it was given.
    EXPECT_EQ(buffer->path, dir / "real" / "new.txt");
    EXPECT_FALSE(buffer->disk_path);
    EXPECT_FALSE(buffer->disk_identity);
    // Making the empty buffer counts as no change, so versions start from 0.
    EXPECT_EQ(buffer->version(), 0u);
    EXPECT_EQ(buffer->line_ending, LineEnding::Lf);  // new files default to LF here
    EXPECT_EQ(fmt_buffer_text(*buffer), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "real" / "new.txt"));  // nothing written
}

TEST(OpenBuffer, RefusalsCarryTheirKindAndText) {
    TempDir dir;
    // E9 opens a three-byte UTF-8 sequence, but "s" cannot continue it. One byte is therefore
    // invalid, at index 3 after "caf".
    dir.write("latin1", "caf\xE9s");
    // E2 82 is a correct start of a three-byte character that the end of the file cuts short,
    // hence "incomplete" and not "invalid", again from index 3.
    dir.write("cut", "ok \xE2\x82");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_fifo(dir / "fifo"));

    std::filesystem::create_directory(dir / "sub");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "nowhere", dir / "dangling"));
    struct Case {
        std::filesystem::path path;
        IoErrorKind kind;
        std::string message;
    };
    // Only the last part of a path may be missing: no-dir/new.txt fails with NotFound because its
    // directory is absent. The dangling link is refused as Unsupported and does not become a new
    // file, since an entry of that name does exist.
    const Case cases[] = {
        {dir / "latin1", IoErrorKind::InvalidData, "invalid utf-8 sequence of 1 bytes from index 3"},
        {dir / "cut", IoErrorKind::InvalidData, "incomplete utf-8 byte sequence from index 3"},
        {dir / "fifo", IoErrorKind::Unsupported, "only non-symlink regular disk files are supported"},
        {dir / "sub", IoErrorKind::Unsupported, "only non-symlink regular disk files are supported"},
        {dir / "dangling", IoErrorKind::Unsupported, "only non-symlink regular disk files are supported"},
        {dir / "no-dir" / "new.txt", IoErrorKind::NotFound, "worktree path does not exist"},
    };
    for (const auto& c : cases) {
        auto buffer = open_or_create_buffer(c.path);
        ASSERT_FALSE(buffer) << c.path;
        EXPECT_EQ(buffer.error().kind, c.kind) << c.path << ": " << buffer.error().message;
        EXPECT_EQ(buffer.error().message, c.message) << c.path;
    }
    // The load alone reports a missing file as canonicalisation found it.
    auto missing = load_buffer_from_path(dir / "missing");
    // open_or_create_buffer turns a missing file in an existing directory into a new-file buffer,
    // while load_buffer_from_path hands the error back.
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
}

TEST(OpenBuffer, RepositoryFileMustStayInsideTheRoot) {
    TempDir dir;
    std::filesystem::create_directory(dir / "repo");
    auto inside = dir.write("repo/a.txt", "a\n");
    auto outside = dir.write("outside.txt", "x\n");
    // The link repo/up leads to the directory above repo. The path repo/up/outside.txt thus looks
    // as if it were inside the root, and only resolving it shows that it is not.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir.path(), dir / "repo" / "up", true));

    auto buffer = open_path_in_new_buffer(inside, dir / "repo");
    ASSERT_TRUE(buffer) << buffer.error().message;
    EXPECT_EQ(buffer->path, inside);
    EXPECT_EQ(buffer->disk_path, inside);

    auto escaped = open_path_in_new_buffer(dir / "repo" / "up" / "outside.txt", dir / "repo");
    ASSERT_FALSE(escaped);
    EXPECT_EQ(escaped.error().kind, IoErrorKind::PermissionDenied);
    // The message names the resolved file, not the path through the link that was passed in.
    EXPECT_EQ(escaped.error().message, "resolved path " + outside.string() + " escapes repository root " +
                                           (dir / "repo").string());
}

}  // namespace
}  // namespace nembra::core
