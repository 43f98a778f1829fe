/*
 * Reads a window of a file around a wanted line and turns it into lines for display. The window is
 * chosen on raw bytes, then checked for NUL, repaired to UTF-8, split, and coloured if asked. The
 * worker runs the same load on its own thread and sends the one result through a channel.
 */
#include "core/src/picker/file_preview.hpp"

#include <algorithm>
#include <deque>
#include <memory>

#include "core/src/picker/preview_highlight.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {
namespace {

// Lines kept above the wanted one, within half the limit, for the rows over it.
constexpr std::size_t kPreviewLinesBefore = 64;

// `bytes` starts at the beginning of line `first_line`, counted from 0, so line numbers can be
// worked out from the split text.
struct PreviewWindow {
    std::string bytes;
    std::uint64_t first_line = 0;
    bool reaches_end = false;
};

std::expected<PreviewWindow, platform::IoError> read_preview_window(const std::filesystem::path& path,
                                                                    std::uint64_t around_line) {
    auto fd = platform::open_regular_for_read(path);
    if (!fd) return std::unexpected(fd.error());
    auto head = platform::read_at_most(fd->get(), kFilePreviewLimit);
    if (!head) return std::unexpected(head.error());
    if (head->size() < kFilePreviewLimit ||
        static_cast<std::uint64_t>(std::count(head->begin(), head->end(), '\n')) > around_line) {
        const bool reaches_end = head->size() < kFilePreviewLimit;
        return PreviewWindow{std::move(*head), 0, reaches_end};
    }

    // The line lies past the start: walk to it, remembering where the last lines began.
    struct LineStart {
        std::uint64_t offset = 0;
        std::uint64_t line = 0;
    };
    std::deque<LineStart> starts{{0, 0}};
    std::uint64_t line = 0;
    std::uint64_t offset = 0;
    std::string block = std::move(*head);
    while (!block.empty()) {
        // Counting stops at the wanted line, which leaves its start at the back of the queue.
        for (std::size_t at = 0; line < around_line;) {
            const std::size_t nl = block.find('\n', at);
            if (nl == std::string::npos) break;
            ++line;
            starts.push_back({offset + nl + 1, line});
            if (starts.size() > kPreviewLinesBefore + 1) starts.pop_front();
            at = nl + 1;
        }
        // LF positions are relative to the block; `offset` makes them file offsets, so it moves on
        // only after the block is searched.
        offset += block.size();
        if (line == around_line) break;
        auto next = platform::read_at_most(fd->get(), kFilePreviewLimit);
        if (!next) return std::unexpected(next.error());
        block = std::move(*next);
    }
    // The wanted line's start, or the end of a file that has fewer lines.
    const std::uint64_t anchor = line == around_line ? starts.back().offset : offset;
    LineStart from = starts.back();
    // Takes the oldest start within 32768 bytes of the anchor. With the anchor at 100000, a start
    // at 60000 is too far and one at 70000 is taken, leaving 35536 bytes of the window from the
    // anchor on. If none is near enough, as when a short file ends in a very long line, the newest
    // start stands.
    for (const LineStart& s : starts)
        if (anchor - s.offset <= kFilePreviewLimit / 2) {
            from = s;
            break;
        }
    // The walk has read past the window, so the descriptor goes back before the final read.
    if (auto sought = platform::seek_to(fd->get(), from.offset); !sought) return std::unexpected(sought.error());
    auto bytes = platform::read_at_most(fd->get(), kFilePreviewLimit);
    if (!bytes) return std::unexpected(bytes.error());
    // A short read is the end; a file that ended before the line ends within the window too.
    const bool reaches_end = line < around_line || bytes->size() < kFilePreviewLimit;
    return PreviewWindow{std::move(*bytes), from.line, reaches_end};
}

}  // namespace

bool preview_shows_line(const PreviewLines& preview, std::uint64_t line) {
    if (line < preview.first_line) return false;
    // The check above keeps this subtraction from wrapping below zero.
    return preview.reaches_end || line - preview.first_line < preview.lines.size();
}

FilePreview load_file_preview(const std::filesystem::path& path, std::shared_ptr<const LanguageHighlight> highlight,
                              std::uint64_t around_line) {
    auto window = read_preview_window(path, around_line);
    if (!window) return window.error();
    const std::string& bytes = window->bytes;
    if (bytes.find('\0') != std::string::npos) return PreviewBinary{};
    const std::string text = utf8_lossy(bytes);
    PreviewLines out;
    out.first_line = window->first_line;
    out.reaches_end = window->reaches_end;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A CR with no LF after it, as at the window's end, stays in the line.
        if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        out.lines.emplace_back(line);
        // A final LF adds no empty line: "a\n" gives one line, "a\n\n" gives two.
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    if (highlight) {
        // The spans are made first, because the move below empties the pointer.
        out.spans = highlight_preview_lines(out.lines, *highlight);
        out.highlight = std::move(highlight);
    }
    return out;
}

platform::Receiver<FilePreview> spawn_file_preview_worker(std::filesystem::path path,
                                                          std::shared_ptr<const LanguageHighlight> highlight,
                                                          std::uint64_t around_line) {
    auto [tx, rx] = platform::make_channel<FilePreview>();
    // Shared between the thread's body and the failure path below, which needs a sender when the
    // body never runs.
    auto shared_tx = std::make_shared<platform::Sender<FilePreview>>(std::move(tx));
    auto started = platform::spawn_detached_thread([path = std::move(path), highlight = std::move(highlight), around_line,
                                                    shared_tx] {
        (void)shared_tx->send(load_file_preview(path, highlight, around_line));
    });
    if (!started) (void)shared_tx->send(started.error());
    return std::move(rx);
}

}  // namespace nembra::core
