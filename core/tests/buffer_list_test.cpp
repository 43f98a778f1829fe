/*
 * Checks how a set of open buffers becomes a list of paths, picker labels or file-name matches,
 * and how window positions outlast a reload. The buffer tests fill a small vector through named()
 * and compare whole result vectors, so the order of the results counts as well as their content.
 * The last test takes three windows of one layout through saving, reloading and restoring. That
 * order is needed, because lines and columns have to be read while the old text is still in the
 * buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/src/buffer_list.hpp"
#include "core/src/layout.hpp"
#include "core/src/window_positions.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

// A null path leaves Buffer::path unset, which is the "[No Name]" case of the tests. The name goes
// through text_path, so it may hold bytes that are not UTF-8.
Buffer named(const char* path, bool modified = false) {
    Buffer b("x\n");
    if (path) b.path = platform::text_path(path);
    b.modified = modified;
    return b;
}

TEST(BufferList, PathsAndPickerEntries) {
    std::vector<Buffer> buffers;
    buffers.push_back(named(nullptr, true));
    buffers.push_back(named("/src/app/main.rs"));
    buffers.push_back(named("/src/bad\xFFname.txt", true));
    // Indexes into buffers, in the order the results must take: 2, 0, 1. The path list skips
    // buffer 0, which has no path, and so has two entries, while the picker keeps all three.
    const std::vector<std::size_t> order{2, 0, 1};

    EXPECT_EQ(collect_buffer_paths(order, buffers),
              (std::vector<std::filesystem::path>{platform::text_path("/src/bad\xFFname.txt"), "/src/app/main.rs"}));

    const std::vector<OpenBufferEntry> entries = open_buffer_file_entries(order, buffers);
    ASSERT_EQ(entries.size(), 3u);
    // The byte FF cannot stand in UTF-8 text, so the label shows U+FFFD (EF BF BD) for it. The
    // path list above still carries the raw byte, as the path must go on naming the same file.
    EXPECT_EQ(entries[0].label, "bad\xEF\xBF\xBDname.txt [+]  /src/bad\xEF\xBF\xBDname.txt");
    EXPECT_EQ(entries[1].label, "[No Name] [+]");
    EXPECT_EQ(entries[1].path, std::filesystem::path{});
    EXPECT_EQ(entries[1].buffer_id, buffers[0].id());
    EXPECT_EQ(entries[2].label, "main.rs  /src/app/main.rs");
    EXPECT_EQ(entries[2].path, "/src/app/main.rs");
}

TEST(BufferList, ModifiedPathsPreferTheDiskPath) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nembra_buffer_list";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "real.txt") << "x";
    std::error_code ec;
    // Clears a link left behind by a run that stopped before remove_all, so that the link below is
    // made anew.
    std::filesystem::remove(dir / "link.txt", ec);
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "real.txt", dir / "link.txt"));

    std::vector<Buffer> buffers;
    buffers.push_back(named("/somewhere/a.txt", true));
    // With an identity and a disk path set, the answer is /disk/a.txt and not /somewhere/a.txt.
    // Neither file is created here.
    buffers.back().disk_identity = WorktreeFileIdentity{};
    buffers.back().disk_path = "/disk/a.txt";
    buffers.push_back(named(platform::path_text(dir / "link.txt").c_str(), true));  // resolved through the link
    buffers.push_back(named("/does/not/exist.txt", true));       // kept as given
    buffers.push_back(named("/clean.txt"));                      // not modified
    buffers.push_back(named(nullptr, true));                     // no path
    // canonical() is needed on the expected side too, since the temporary directory may itself lie
    // behind a link.
    EXPECT_EQ(modified_buffer_paths(buffers),
              (std::vector<std::filesystem::path>{"/disk/a.txt",
                                                  std::filesystem::canonical(dir / "real.txt"),
                                                  "/does/not/exist.txt"}));
    std::filesystem::remove_all(dir);
}

TEST(BufferList, BuffersByFileName) {
    std::vector<Buffer> buffers;
    buffers.push_back(named("/a/main.rs"));
    buffers.push_back(named(nullptr));
    buffers.push_back(named("/b/main.rs"));
    buffers.push_back(named("/b/lib.rs"));
    buffers.push_back(named("/"));  // no file name
    EXPECT_EQ(buffers_with_file_name(buffers, std::filesystem::path("main.rs")),
              (std::vector<std::size_t>{0, 2}));
    // nullopt asks for buffers without a file name: 1 has no path at all, and 4 has the path "/",
    // whose filename() is empty.
    EXPECT_EQ(buffers_with_file_name(buffers, std::nullopt), (std::vector<std::size_t>{1, 4}));
    EXPECT_TRUE(buffers_with_file_name(buffers, std::filesystem::path("MAIN.rs")).empty());
}

TEST(WindowPositions, TakenPerWindowOfTheBufferAndPutBackAfterAReload) {
    std::string text;
    for (int k = 0; k < 50; ++k) text += "line number " + std::to_string(k) + "\n";
    Buffer buffer(text);

    std::vector<Layout> children;
    Buffer other("other\n");
    children.push_back(Layout::leaf(make_window(buffer.id())));
    children.push_back(Layout::leaf(make_window(buffer.id())));
    children.push_back(Layout::leaf(make_window(other.id())));
    Layout layout = Layout::split(SplitDirection::Vertical, std::move(children), {1, 1, 1});
    // These are pointers into layout, so a and b show what restore_window_positions writes later.
    auto leaves = layout_leaves(layout);
    Window& a = *leaves[0];
    Window& b = *leaves[1];
    a.cursor.byte = buffer.line_col_to_byte(LineIndex{40}, GraphemeColumn{7});
    a.viewport_scroll_top = LineIndex{35};
    a.viewport_scroll_top_visual_row = 2;
    a.viewport_scroll_left = 9;
    b.cursor.byte = buffer.line_col_to_byte(LineIndex{3}, GraphemeColumn{12});

    const WindowPositions saved = window_positions_for_buffer(layout, buffer);
    ASSERT_EQ(saved.size(), 2u);
    // A saved position is cursor line, cursor column and top line. The visual row and the left
    // scroll are not part of it.
    EXPECT_EQ(saved.at(a.id), (SavedWindowPosition{LineIndex{40}, GraphemeColumn{7}, LineIndex{35}}));
    EXPECT_EQ(saved.at(b.id), (SavedWindowPosition{LineIndex{3}, GraphemeColumn{12}, LineIndex{0}}));
    EXPECT_EQ(window_positions_for_buffer(layout, other).size(), 1u);

    // Ten lines, the fourth shorter than b's column.
    std::string shorter;
    for (int k = 0; k < 9; ++k) shorter += k == 3 ? "abc\n" : "0123456789ab\n";
    shorter += "last line";
    ASSERT_TRUE(buffer.reload_with_text(shorter));
    const Buffer& reloaded = buffer;
    restore_window_positions(layout, reloaded, saved);
    EXPECT_EQ(reloaded.byte_to_line_col(a.cursor.byte), std::pair(LineIndex{9}, GraphemeColumn{7}));
    EXPECT_EQ(a.cursor.desired_col, GraphemeColumn{7});
    EXPECT_EQ(a.viewport_scroll_top, LineIndex{9});
    // The visual row counted wrapped rows of the old top line and starts at 0 again, while the
    // left scroll of 9 stays.
    EXPECT_EQ(a.viewport_scroll_top_visual_row, 0u);
    EXPECT_EQ(a.viewport_scroll_left, 9u);
    EXPECT_EQ(reloaded.byte_to_line_col(b.cursor.byte), std::pair(LineIndex{3}, GraphemeColumn{2}));
    EXPECT_EQ(leaves[2]->cursor.byte.value(), 0u);  // another buffer's window is untouched
}

}  // namespace
}  // namespace nembra::core
