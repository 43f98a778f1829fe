/*
 * Checks what the preview of a file holds: its lines, the window of the file they come from, and
 * the highlight spans that go with them. A load gives lines, a binary mark or an I/O error, and
 * the tests compare that result directly or receive it from the worker's channel. Line numbers are
 * zero-based throughout, while the numbers written into the sample files start at 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/src/highlight.hpp"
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
    // A newline ends a line rather than starting another, so "a\nb" and "a\nb\n" give the same two
    // lines, while an empty file gives none. A carriage return is dropped only directly before a
    // newline; the lone one in "b\rc" stays.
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
    for (const auto& c : cases) EXPECT_EQ(preview_of(dir, c.bytes), FilePreview(PreviewLines{c.lines, {}, nullptr})) << c.bytes;
}

TEST(FilePreview, OnlyTheFirst64KiBAreRead) {
    testing::TempDir dir;
    std::string big(100 * 1024, 'a');
    // Each line takes 100 bytes with its newline, so the 65,536 bytes read hold 655 lines and 36
    // bytes of the next.
    for (size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
    auto lines = std::get<PreviewLines>(preview_of(dir, big)).lines;
    EXPECT_EQ(lines.size(), 656u);            // 655 whole lines and a partial one
    EXPECT_EQ(lines.back(), std::string(36, 'a'));

    // The NUL is the last byte within the limit and makes the file binary; the one placed just
    // past the limit further down is not seen.
    std::string nul_in(kFilePreviewLimit, 'a');
    nul_in[kFilePreviewLimit - 1] = '\0';
    EXPECT_EQ(preview_of(dir, nul_in), FilePreview(PreviewBinary{}));
    std::string nul_out(kFilePreviewLimit + 1, 'a');
    nul_out[kFilePreviewLimit] = '\0';
    EXPECT_TRUE(std::holds_alternative<PreviewLines>(preview_of(dir, nul_out)));

    // The first byte of the character is the last one read, so half of it arrives and becomes a
    // single U+FFFD.
    std::string cut(kFilePreviewLimit - 1, 'a');
    cut += "\xc3\xa9";  // 'é' across the limit
    EXPECT_EQ(std::get<PreviewLines>(preview_of(dir, cut)).lines.back().substr(kFilePreviewLimit - 1), "\xEF\xBF\xBD");
}

TEST(FilePreview, ALineFarInIsLoadedWithTheLinesBeforeIt) {
    testing::TempDir dir;
    // Each line is its own one-based number padded with zeros, so a loaded line tells where in the
    // file it came from. The width must not be less than the number of digits, or the subtraction
    // wraps around.
    const auto numbered = [](std::size_t count, std::size_t width) {
        std::string text;
        for (std::size_t i = 1; i <= count; ++i) {
            std::string n = std::to_string(i);
            text += std::string(width - n.size(), '0') + n + "\n";
        }
        return text;
    };
    const auto short_lines = dir.write("short", numbered(20'000, 10));  // 11 bytes a line
    const auto long_lines = dir.write("long", numbered(200, 999));      // 1000 bytes a line
    // The window starts 64 lines before the wanted one: 8,000 gives 7,936. Past the end it counts
    // from the end of the file: 20,000 lines give 19,936. For lines of 1,000 bytes, 64 of them
    // would not fit in half the limit, 32,768 bytes, so only 32 go before it and 150 gives 118.
    const struct {
        const char* what;
        std::filesystem::path path;
        std::uint64_t around;
        std::uint64_t first_line;
        bool reaches_end;
    } cases[] = {
        {"a line in the first 64 KiB", short_lines, 100, 0, false},
        {"past 64 KiB: 64 lines before it", short_lines, 8'000, 7'936, false},
        {"the last line", short_lines, 19'999, 19'935, true},
        {"beyond the end", short_lines, 25'000, 19'936, true},
        {"long lines: half the limit before it", long_lines, 150, 118, false},
    };
    for (const auto& c : cases) {
        auto loaded = load_file_preview(c.path, nullptr, c.around);
        ASSERT_TRUE(std::holds_alternative<PreviewLines>(loaded)) << c.what;
        const auto& preview = std::get<PreviewLines>(loaded);
        EXPECT_EQ(preview.first_line, c.first_line) << c.what;
        EXPECT_EQ(preview.reaches_end, c.reaches_end) << c.what;
        EXPECT_TRUE(preview_shows_line(preview, c.around)) << c.what;
        // A request past the end is held to the last loaded line: for 25,000 the window starts at
        // 19,936 and has 64 lines, so index 63 is checked and must read 20,000.
        const std::uint64_t shown = std::min<std::uint64_t>(c.around - preview.first_line, preview.lines.size() - 1);
        const std::string& line = preview.lines[shown];
        EXPECT_EQ(std::stoull(line), preview.first_line + shown + 1) << c.what << ": the line is the file's own";
    }
    // Neither window covers the other's line: one starts at 7,936, and the default one holds
    // 65,536 / 11, about 5,957 lines.
    EXPECT_FALSE(preview_shows_line(std::get<PreviewLines>(load_file_preview(short_lines, nullptr, 8'000)), 100));
    EXPECT_FALSE(preview_shows_line(std::get<PreviewLines>(load_file_preview(short_lines)), 8'000));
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
    EXPECT_EQ(*first, FilePreview(PreviewLines{{"one", "two"}, {}, nullptr}));
    // The worker sends one result and then lets go of the channel, so a second receive ends
    // instead of blocking.
    EXPECT_EQ(rx.recv().error(), platform::RecvError::Disconnected);
}

TEST(FilePreview, HighlightedLinesCarrySpansOfTheirOwnBytes) {
    auto config = highlight_config_for_language(Language::Json);
    if (!config) GTEST_SKIP() << "the JSON grammar is not linked";
    auto shared = std::make_shared<const LanguageHighlight>(std::move(*config));
    testing::TempDir dir;
    // The string value runs over a line end and the file uses CRLF, so offsets into the whole file
    // do not fit the split lines; spans must be counted from the start of their own line.
    auto rx = spawn_file_preview_worker(dir.write("a.json", "{\r\n  \"key\": \"two\nlines\"\r\n}\n"), shared);
    auto preview = rx.recv();
    ASSERT_TRUE(preview);
    const auto& lines = std::get<PreviewLines>(*preview);
    ASSERT_EQ(lines.lines.size(), 4u);
    ASSERT_EQ(lines.spans.size(), 4u);
    bool key_found = false;
    for (const HighlightSpan& s : lines.spans[1]) {
        // The stored line has lost its carriage return, so a span reaching over it would end past
        // the text.
        EXPECT_LE(s.end, lines.lines[1].size());
        if (lines.lines[1].substr(s.start, s.end - s.start) == "\"key\"") key_found = true;
    }
    EXPECT_TRUE(key_found);
    for (const auto& line_spans : lines.spans)
        for (const HighlightSpan& s : line_spans) EXPECT_LT(s.start, s.end);
    EXPECT_EQ(lines.highlight, shared);  // the capture names stay valid with the result
}

}  // namespace
}  // namespace nembra::core
