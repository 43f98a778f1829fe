#pragma once
// The first 64 KiB of a file as lines for a preview pane, read on a short-lived thread. A
// request has no generation and no cancel: the caller drops the receiver of one it no longer
// wants, and the thread finds nobody to send to.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/src/highlight_span.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

struct LanguageHighlight;

inline constexpr size_t kFilePreviewLimit = 65536;

struct PreviewLines {
    std::vector<std::string> lines;  // without line endings; none for an empty file
    // With a highlight configuration: the spans of each line (offsets within it), and the
    // configuration their capture names point into.
    std::vector<std::vector<HighlightSpan>> spans;
    std::shared_ptr<const LanguageHighlight> highlight;
    std::uint64_t first_line = 0;  // the file's line (from 0) that `lines` starts with
    bool reaches_end = true;       // the last line is the file's last
    friend bool operator==(const PreviewLines& a, const PreviewLines& b) {
        return a.lines == b.lines && a.spans == b.spans && a.first_line == b.first_line &&
               a.reaches_end == b.reaches_end;
    }
};
// Whether the preview shows the file's line `line` (from 0), or the file ends before it.
bool preview_shows_line(const PreviewLines& preview, std::uint64_t line);
struct PreviewBinary {
    friend bool operator==(const PreviewBinary&, const PreviewBinary&) = default;
};
using FilePreview = std::variant<PreviewLines, PreviewBinary, platform::IoError>;

// At most 64 KiB of the file: its start when line `around_line` (from 0) ends there, otherwise
// from a line start a little before that line. A NUL among the bytes read makes the file
// binary; otherwise ill-formed UTF-8 (a character cut at the limit too) shows as U+FFFD and the
// text is cut at LF, one CR before it dropped. With `highlight`, the lines also get their
// syntax colours.
FilePreview load_file_preview(const std::filesystem::path& path,
                              std::shared_ptr<const LanguageHighlight> highlight = nullptr,
                              std::uint64_t around_line = 0);

// Exactly one message arrives, then the channel is disconnected. A thread that cannot start
// answers with its error.
platform::Receiver<FilePreview> spawn_file_preview_worker(std::filesystem::path path,
                                                          std::shared_ptr<const LanguageHighlight> highlight = nullptr,
                                                          std::uint64_t around_line = 0);

}  // namespace nembra::core
