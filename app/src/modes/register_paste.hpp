#pragma once
// The paste commands: p and P from a register, and from the system clipboard (the + register,
// the clipboard-paste actions, and p on an empty unnamed register). A repeated change pastes
// the clipboard text recorded when it was first pasted, never what the clipboard holds now.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

inline constexpr std::string_view kClipboardPasteContext = "clipboard paste failed";
inline constexpr std::string_view kClipboardRepeatMissing =
    "cannot repeat clipboard paste because its original text was not recorded";

// Pastes the clipboard (or, when `replaying`, the recorded text) count times. A fresh text
// that changed the buffer becomes `last_clipboard_paste`. Failures are logged and shown.
void paste_from_clipboard(ClipboardAccess& clipboard, bool replaying, std::optional<std::string>& last_clipboard_paste,
                          core::Buffer& buffer, core::Cursor& cursor, bool before, std::optional<uint64_t> count,
                          std::optional<std::string>& status_message);

// p and P: the pending operator is dropped and the count and register taken. Without a chosen
// register an empty unnamed register pastes the system clipboard instead; a chosen register
// that is empty pastes nothing.
void paste_from_register(ClipboardAccess& clipboard, bool replaying,
                         std::optional<std::string>& last_clipboard_paste, core::Buffer& buffer,
                         core::Cursor& cursor, core::Registers& registers, NormalPendingState& pending,
                         bool before, std::optional<std::string>& status_message);

}  // namespace nembra::app
