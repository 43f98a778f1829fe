#pragma once
// Pasting clipboard text: converted to the buffer's line ending and put characterwise through
// a register store of its own, so the user's registers never see it.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/clipboard/clipboard.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"

namespace nembra::app {

// Whether the buffer changed; an error when the put was refused (the text would grow too large).
std::expected<bool, std::string> paste_text_as_register(core::Buffer& buffer, core::Cursor& cursor,
                                                        std::string_view text, bool before,
                                                        std::optional<uint64_t> count);

// Pastes `text`, or what the clipboard holds when none is given (bytes that are not UTF-8
// replaced). On success, the clipboard text as pasted when reading it changed the buffer (to
// record for repeating), else none.
std::expected<std::optional<std::string>, std::string> paste_clipboard_text(
    ClipboardAccess& clipboard, core::Buffer& buffer, core::Cursor& cursor,
    std::optional<std::string_view> text, bool before, std::optional<uint64_t> count);

}  // namespace nembra::app
