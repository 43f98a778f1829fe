/*
 * Reports that there is no system clipboard: the query is false, and reading and writing both fail
 * with the same Unsupported error.
 */
#include "platform/src/system_clipboard.hpp"

namespace nembra::platform {

namespace {

IoError no_clipboard() {
    return IoError::custom(IoErrorKind::Unsupported, "the system has no clipboard of its own here");
}

}  // namespace

bool has_system_clipboard() { return false; }

std::expected<std::string, IoError> read_clipboard_text() { return std::unexpected(no_clipboard()); }

std::expected<void, IoError> write_clipboard_text(std::string_view) { return std::unexpected(no_clipboard()); }

}  // namespace nembra::platform
