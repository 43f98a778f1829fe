#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/src/picker/file_preview.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::core {
namespace {

using Lines = std::vector<std::string>;

FilePreview preview_of(const testing::TempDir& dir, std::string_view bytes) {
    return load_file_preview(dir.write("f", bytes));
}

TEST(FilePreview, Lines) {
    testing::TempDir dir;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\rc\r\n", {"a", "b\rc"}},
        {"x\xffy\n", {"x\xEF\xBF\xBDy"}},           // invalid UTF-8 is not binary
        {"\xe2\x82", {"\xEF\xBF\xBD"}},             // a cut character is one U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(preview_of(dir, c.bytes), FilePreview(PreviewLines{c.lines})) << c.bytes;
}

TEST(FilePreview, OnlyTheFirst64KiBAreRead) {
    testing::TempDir dir;
    std::string big(100 * 1024, 'a');
    for (size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
    auto lines = std::get<PreviewLines>(preview_of(dir, big)).lines;
    EXPECT_EQ(lines.size(), 656u);            // 655 whole lines and a partial one
    EXPECT_EQ(lines.back(), std::string(36, 'a'));

    std::string nul_in(kFilePreviewLimit, 'a');
    nul_in[kFilePreviewLimit - 1] = '\0';
    EXPECT_EQ(preview_of(dir, nul_in), FilePreview(PreviewBinary{}));
    std::string nul_out(kFilePreviewLimit + 1, 'a');
    nul_out[kFilePreviewLimit] = '\0';
    EXPECT_TRUE(std::holds_alternative<PreviewLines>(preview_of(dir, nul_out)));

    std::string cut(kFilePreviewLimit - 1, 'a');
    cut += "\xc3\xa9";  // 'é' across the limit
    EXPECT_EQ(std::get<PreviewLines>(preview_of(dir, cut)).lines.back().substr(kFilePreviewLimit - 1), "\xEF\xBF\xBD");
}

TEST(FilePreview, ErrorsAndTheWorker) {
    testing::TempDir dir;
    auto directory = load_file_preview(dir.path());
    ASSERT_TRUE(std::holds_alternative<platform::IoError>(directory));
    EXPECT_EQ(std::get<platform::IoError>(directory).kind, platform::IoErrorKind::IsADirectory);
    EXPECT_TRUE(std::holds_alternative<platform::IoError>(load_file_preview(dir / "missing")));

    auto rx = spawn_file_preview_worker(dir.write("g", "one\ntwo\n"));
    auto first = rx.recv();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, FilePreview(PreviewLines{{"one", "two"}}));
    EXPECT_EQ(rx.recv().error(), platform::RecvError::Disconnected);
}

}  // namespace
}  // namespace nembra::core
