#pragma once
// The language-server indicator of the status line: whether the focused file's server is off,
// missing, starting, busy, ready or broken.

#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

// Judged by the language of the buffer's path, not by a language the user set for the buffer:
// only the path says which server the file gets.
IndicatorState language_server_indicator(const core::LspManager& manager, const core::Buffer& buffer);

}  // namespace nembra::app
