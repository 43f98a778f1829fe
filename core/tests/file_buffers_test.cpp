/*
 * Checks that an open file is matched to its buffer by what the path leads to and not by how it is
 * spelled, both when looking up and when opening. It also covers which buffer wins when two hold
 * the same file, and that a failed open leaves the list as it was.
 */
#include <gtest/gtest.h>

#include "core/src/buffer_open.hpp"
#include "core/src/file_buffers.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Every spelling of an open file finds its buffer; another file, or a missing one, does not.
TEST(FileBuffers, EverySpellingOfAFileFindsItsOneBuffer) {
    TempDir dir;
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    fs::create_directory(dir / "sub");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "a.txt", dir / "link"));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "sub", dir / "sublink"));
    fs::create_hard_link(dir / "a.txt", dir / "hard");
    std::vector<Buffer> buffers;
    // Opened first so that a.txt does not land at index 0, where a lookup that just gave the first
    // buffer would pass.
    ASSERT_TRUE(find_or_open_buffer(buffers, dir / "b.txt"));
    auto a = find_or_open_buffer(buffers, dir / "a.txt");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->loaded);
    // Not yet on disk: found by its path, however it is spelled.
    auto fresh = find_or_open_buffer(buffers, dir / "sub" / "new.txt", BufferOpening{true, std::nullopt});
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(buffers[fresh->index].is_new_file);

    const fs::path relative = fs::relative(dir / "a.txt", fs::current_path());
    struct Case {
        fs::path path;
        std::optional<std::size_t> found;
    };
    // The hard link shares no path with a.txt, so only the identity of the file can match it.
    // new.txt has no identity yet, so "sublink/new.txt" must be matched through its directory,
    // which resolves to sub.
    const Case cases[] = {
        {dir / "a.txt", a->index},
        {dir / "./sub/../a.txt", a->index},
        {dir / "link", a->index},
        {dir / "hard", a->index},
        {relative, a->index},
        {dir / "sublink" / "new.txt", fresh->index},
        {dir / "sub" / "." / "new.txt", fresh->index},
        {dir / "sub" / "other.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(find_buffer_for_file(buffers, c.path), c.found) << c.path;

    auto again = find_or_open_buffer(buffers, dir / "link");
    ASSERT_TRUE(again);
    // False says that an existing buffer was reused; the list still holds just b.txt, a.txt and
    // new.txt.
    EXPECT_FALSE(again->loaded);
    EXPECT_EQ(again->index, a->index);
    EXPECT_EQ(buffers.size(), 3u);
}

TEST(FileBuffers, AnUnsavedCopyWinsAndAFailedReadAddsNothing) {
    TempDir dir;
    const fs::path file = dir.write("a.txt", "a");
    std::vector<Buffer> buffers;
    // Pushed directly, because find_or_open_buffer would not add a second buffer for the same
    // file.
    buffers.push_back(*load_buffer_from_path(file));
    buffers.push_back(*load_buffer_from_path(file));
    // The edit makes the second buffer differ from the disk, so it is preferred over the first
    // match in the list.
    buffers[1].replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    EXPECT_EQ(find_buffer_for_file(buffers, file), 1u);

    EXPECT_FALSE(find_or_open_buffer(buffers, dir / "missing.txt"));
    // The byte E9 opens a three-byte UTF-8 sequence, and "t" cannot continue it, so the text is
    // invalid.
    dir.write("bad.txt", "\xE9t");
    auto bad = find_or_open_buffer(buffers, dir / "bad.txt");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, platform::IoErrorKind::InvalidData);
    EXPECT_EQ(buffers.size(), 2u);
}

}  // namespace
}  // namespace nembra::core
