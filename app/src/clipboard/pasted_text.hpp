#pragma once
// Pasted text is repaired into UTF-8 by the core's one repair function.

#include "core/src/utf8_repair.hpp"

namespace nembra::app {

using core::valid_utf8_or_replaced;

}  // namespace nembra::app
