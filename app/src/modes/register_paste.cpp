/*
 * Pastes text from a register or the system clipboard and turns failures into a status message.
 * paste_from_register empties the pending command first and then picks the source, handing over to
 * paste_from_clipboard when no register was named and the unnamed one is empty. A repeat through
 * the clipboard path works from `last_clipboard_paste`, which an earlier paste must have filled.
 */
#include "app/src/modes/register_paste.hpp"

#include "app/src/clipboard/clipboard_paste.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/operator.hpp"

namespace nembra::app {

void paste_from_clipboard(ClipboardAccess& clipboard, bool replaying, std::optional<std::string>& last_clipboard_paste,
                          core::Buffer& buffer, core::Cursor& cursor, bool before, std::optional<uint64_t> count,
                          std::optional<std::string>& status_message) {
    auto fail = [&](std::string_view error) {
        std::string status;
        report_clipboard_error(kClipboardPasteContext, error, status);
        status_message = std::move(status);
    };
    // Has to come before the dereference below, which needs a recorded text. The buffer is left
    // alone in this case.
    if (replaying && !last_clipboard_paste) {
        log_error("clipboard", kClipboardRepeatMissing);
        status_message = "E: " + std::string(kClipboardRepeatMissing);
        return;
    }
    // A repeat pastes what the repeated change pasted, without reading the clipboard again.
    std::optional<std::string_view> repeated;
    // This view points into `last_clipboard_paste`, so that string must not change until
    // paste_clipboard_text has returned.
    if (replaying) repeated = *last_clipboard_paste;
    auto pasted = paste_clipboard_text(clipboard, buffer, cursor, repeated, before, count);
    if (!pasted) return fail(pasted.error());
    // The outer result says whether the paste failed; the inner optional holds a text to record.
    // When it is empty the earlier record stays.
    if (*pasted) last_clipboard_paste = std::move(**pasted);
}

void paste_from_register(ClipboardAccess& clipboard, bool replaying,
                         std::optional<std::string>& last_clipboard_paste, core::Buffer& buffer,
                         core::Cursor& cursor, core::Registers& registers, NormalPendingState& pending,
                         bool before, std::optional<std::string>& status_message) {
    pending.pending_operator.reset();
    pending.operator_count.reset();
    std::optional<uint64_t> count = pending.count;
    pending.count.reset();
    std::optional<RegisterChoice> choice = pending.selected_register;
    pending.selected_register.reset();
    core::RegisterName name = choice ? core::RegisterName{choice->name} : std::nullopt;
    if (!name && core::read_register(registers, std::nullopt).text.empty()) {
        paste_from_clipboard(clipboard, replaying, last_clipboard_paste, buffer, cursor, before, count,
                             status_message);
        return;
    }
    auto put = before ? core::put_register_before(buffer, cursor, registers, name, count)
                      : core::put_register_after(buffer, cursor, registers, name, count);
    if (!put) status_message = "E: " + put.error();
}

}  // namespace nembra::app
