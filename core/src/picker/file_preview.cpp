#include "core/src/picker/file_preview.hpp"

#include <memory>

#include "core/src/picker/preview_highlight.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

FilePreview load_file_preview(const std::filesystem::path& path, std::shared_ptr<const LanguageHighlight> highlight) {
    auto bytes = platform::read_file_prefix(path, kFilePreviewLimit);
    if (!bytes) return bytes.error();
    if (bytes->find('\0') != std::string::npos) return PreviewBinary{};
    const std::string text = utf8_lossy(*bytes);
    PreviewLines out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        out.lines.emplace_back(line);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    if (highlight) {
        out.spans = highlight_preview_lines(out.lines, *highlight);
        out.highlight = std::move(highlight);
    }
    return out;
}

platform::Receiver<FilePreview> spawn_file_preview_worker(std::filesystem::path path,
                                                          std::shared_ptr<const LanguageHighlight> highlight) {
    auto [tx, rx] = platform::make_channel<FilePreview>();
    auto shared_tx = std::make_shared<platform::Sender<FilePreview>>(std::move(tx));
    auto started = platform::spawn_detached_thread([path = std::move(path), highlight = std::move(highlight), shared_tx] {
        (void)shared_tx->send(load_file_preview(path, highlight));
    });
    if (!started) (void)shared_tx->send(started.error());
    return std::move(rx);
}

}  // namespace nembra::core
