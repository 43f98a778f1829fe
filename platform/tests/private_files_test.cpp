/*
 * The tests run the small-file readers, the appender, the private temporary file and the in-memory
 * file against real files and check content, error kinds and cleanup. The cases that touch the
 * disk work under a fixture directory of their own. Failures are told apart by error kind, with
 * the text used for test messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/src/file_identity.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/memory_file.hpp"
#include "platform/src/private_temp_file.hpp"
#include "platform/src/small_files.hpp"
#include "platform/tests/file_fixture.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using test::content_of;
using test::Dir;

TEST(SmallFiles, ReadsWholeOrRefusesByKind) {
    Dir d;
    d.put("small", "hello");
    fs::create_directory(d.path / "dir");
    // `small` holds 5 bytes, so a limit of 5 passes and 4 is refused: the bound is inclusive. An
    // empty `error` means the read must succeed.
    const struct {
        const char* name;
        size_t max;
        std::optional<IoErrorKind> error;
    } cases[] = {
        {"small", 5, std::nullopt},
        {"small", 4, IoErrorKind::FileTooLarge},
        {"dir", 5, IoErrorKind::IsADirectory},
        {"missing", 5, IoErrorKind::NotFound},
    };
    for (const auto& c : cases) {
        auto read = read_small_file(d.path / c.name, c.max);
        EXPECT_EQ(read ? std::nullopt : std::optional(read.error().kind), c.error) << c.name << " " << c.max;
        // On a refused read the fallback equals the expected text, so this checks content just for
        // the row that succeeds.
        EXPECT_EQ(read.value_or("hello"), "hello");
        auto opened = open_regular_for_read(d.path / c.name);
        // Opening takes no size limit, so the row that is too large to read must still open.
        EXPECT_EQ(opened ? std::nullopt : std::optional(opened.error().kind),
                  c.error == IoErrorKind::FileTooLarge ? std::nullopt : c.error)
            << c.name;
    }
    EXPECT_EQ(read_file_prefix(d.path / "small", 3), "hel");
    auto fd = open_regular_for_read(d.path / "small");
    ASSERT_TRUE(fd);
    // Both reads share the descriptor's position: the first takes "he", and the second asks for
    // 100 bytes but gets the 3 that are left.
    EXPECT_EQ(read_at_most(fd->get(), 2), "he");
    EXPECT_EQ(read_at_most(fd->get(), 100), "llo");
}

TEST(SmallFiles, LinesLoseTheirEndingsAndLongOnesAreMarked) {
    Dir d;
    // One line ends in CR LF, one in LF, one has 50 characters against a limit of 10, and the last
    // has no line end.
    d.put("lines", "one\r\ntwo\n" + std::string(50, 'x') + "\nlast");
    std::vector<std::pair<std::string, bool>> seen;
    ASSERT_TRUE(read_file_lines(d.path / "lines", 10, [&](std::string_view line, bool overlong) {
        seen.emplace_back(std::string(line), overlong);
    }));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::pair(std::string("one"), false));
    EXPECT_EQ(seen[1], std::pair(std::string("two"), false));
    EXPECT_TRUE(seen[2].second);
    EXPECT_TRUE(seen[2].first.starts_with(std::string(10, 'x')));
    EXPECT_EQ(seen[3], std::pair(std::string("last"), false));
    EXPECT_EQ(read_file_lines(d.path / "missing", 10, [](std::string_view, bool) {}).error().kind,
              IoErrorKind::NotFound);
}

TEST(SmallFiles, AppendsMakeTheirDirectoriesAndFollowARemovedFile) {
    Dir d;
    const fs::path log = d.path / "state" / "deeper" / "log.txt";
    ASSERT_TRUE(append_private_file(log, "a"));
    ASSERT_TRUE(append_private_file(log, "b"));
    EXPECT_EQ(content_of(log), "ab");
    // `log` is a regular file by now, so no directory can be made in its place.
    EXPECT_EQ(create_private_dirs(log).error().kind, IoErrorKind::NotADirectory);

    PrivateAppender appender(d.path / "kept-open.txt");
    ASSERT_TRUE(appender.append("1"));
    ASSERT_TRUE(appender.append("2"));
    EXPECT_EQ(content_of(appender.path()), "12");
    // The appender is still in use when its file goes. The next append must make a new file at the
    // same path, so "3" is expected and not "123".
    fs::remove(appender.path());
    if (test::under_wine())
        GTEST_SKIP() << "Wine removes an open file's name only once its last handle closes, and shows no pending delete";
    ASSERT_TRUE(appender.append("3"));
    EXPECT_EQ(content_of(appender.path()), "3");
}

TEST(PrivateTemporaryFile, NamedAsAskedAndGoneWithItsDirectory) {
    Dir d;
    // Declared outside the block so the paths can still be checked after the file object is
    // destroyed.
    fs::path dir, path;
    {
        auto file = PrivateTemporaryFile::create("nembra-test-", ".docx", d.path);
        ASSERT_TRUE(file) << file.error().text();
        dir = file->directory();
        path = file->path();
        EXPECT_EQ(dir.parent_path(), d.path);
        EXPECT_EQ(path.parent_path(), dir);
        const std::string name = path.filename().string();
        EXPECT_TRUE(name.starts_with("nembra-test-") && name.ends_with(".docx")) << name;
        EXPECT_GT(name.size(), std::string("nembra-test-.docx").size());
        ASSERT_TRUE(write_all(file->fd(), "content"));
        EXPECT_EQ(content_of(path), "content");
        // This makes the directory non-empty with a file its owner knows nothing of, so cleanup
        // has to remove more than its own file.
        std::ofstream(dir / "left-by-another-program") << "x";
        auto moved = std::move(*file);
        EXPECT_EQ(moved.path(), path);
    }
    EXPECT_FALSE(fs::exists(dir));
    auto second = PrivateTemporaryFile::create("nembra-test-", "", d.path);
    ASSERT_TRUE(second);
    EXPECT_NE(second->directory(), dir);
    EXPECT_TRUE(system_temporary_directory().is_absolute());
}

TEST(MemoryFile, ItsNameOpensTheSameBytesEachTime) {
    // The NUL before "end" catches code that treats the content as a C string and would lose the
    // last 4 of 100014 bytes.
    const std::string bytes = std::string("SET UTF-8\n") + std::string(100000, 'w') + '\0' + "end";
    auto file = MemoryFile::create("nembra-test-words", bytes);
    ASSERT_TRUE(file) << file.error().text();
    // If the second open shared the first one's read position, it would start at the end and yield
    // nothing.
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(file->path(), std::ios::binary);
        ASSERT_TRUE(in) << file->path();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
    }
    auto moved = std::move(*file);
    std::ifstream again(moved.path(), std::ios::binary);
    EXPECT_TRUE(again);
}

}  // namespace
}  // namespace nembra::platform
