/*
 * Pastes by loading text into a temporary register and running the ordinary put on it, with the
 * text supplied by the caller or read from the clipboard.
 */
#include "app/src/clipboard/clipboard_paste.hpp"

#include "app/src/clipboard/pasted_text.hpp"
#include "core/src/operator.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

std::expected<bool, std::string> paste_text_as_register(core::Buffer& buffer, core::Cursor& cursor,
                                                        std::string_view text, bool before,
                                                        std::optional<uint64_t> count) {
    std::string converted = convert_line_endings(text, buffer.line_ending);
    // Empty text is a successful paste that changes nothing, so the put is never attempted.
    if (converted.empty()) return false;
    core::Registers scratch;
    core::write_register(scratch, std::nullopt, false, core::RegisterContent{std::move(converted), false});
    // A put can succeed without an edit, so the version before and after decides the result.
    const uint64_t version = buffer.version();
    auto put = before ? core::put_register_before(buffer, cursor, scratch, std::nullopt, count)
                      : core::put_register_after(buffer, cursor, scratch, std::nullopt, count);
    if (!put) return std::unexpected(put.error());
    return buffer.version() != version;
}

std::expected<std::optional<std::string>, std::string> paste_clipboard_text(
    ClipboardAccess& clipboard, core::Buffer& buffer, core::Cursor& cursor,
    std::optional<std::string_view> text, bool before, std::optional<uint64_t> count) {
    if (text) {
        auto pasted = paste_text_as_register(buffer, cursor, *text, before, count);
        if (!pasted) return std::unexpected(pasted.error());
        // The caller already holds the supplied text, so none is returned even when the buffer
        // changed.
        return std::nullopt;
    }
    auto read = read_system_clipboard(clipboard);
    if (!read) return std::unexpected(read.error());
    // Whatever another program left there, only UTF-8 reaches the buffer.
    std::string read_text = valid_utf8_or_replaced(*read);
    auto pasted = paste_text_as_register(buffer, cursor, read_text, before, count);
    if (!pasted) return std::unexpected(pasted.error());
    if (!*pasted) return std::nullopt;
    // This is the text before line-ending conversion; passing it back as `text` converts it for
    // the buffer it is then pasted into.
    return read_text;
}

}  // namespace nembra::app
