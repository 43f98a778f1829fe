#pragma once
// The text escapes live in core, which the language-server client shares them with.

#include "core/src/text_escape.hpp"

namespace nembra::app {

using core::escape_for_terminal;
using core::escape_log_text;
using core::is_valid_utf8;
using core::quoted;
using core::unescape_log_text;

}  // namespace nembra::app
